// What all DirectDraw objects share: a reference count, a line in the ledger, and a place in the list
// from which a restart discards them. They are made and destroyed under the machine lock.
#pragma once

#include <ddraw.h>

#include <set>

#include "kernel/machine.h"

namespace zelhost {

class LiveObject {
 public:
  // `creator` is the DirectDraw object, which must outlive what it makes.
  LiveObject(std::string_view kind, const LiveObject* creator) : creator_(creator), entry_(kind) {
    all().insert(this);
  }
  virtual ~LiveObject() { all().erase(this); }

  static std::set<LiveObject*>& all() { return theOne<std::set<LiveObject*>>(); }
  const LiveObject* creator() const { return creator_; }

 private:
  const LiveObject* creator_;
  LedgerEntry entry_;
};

template <class Interface>
class ComObject : public Interface, public LiveObject {
 public:
  using LiveObject::LiveObject;

  STDMETHOD(QueryInterface)(REFIID, LPVOID* object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }

  ULONG STDMETHODCALLTYPE AddRef() override {
    const MachineLock lock;
    return ++references_;
  }

  ULONG STDMETHODCALLTYPE Release() override {
    const MachineLock lock;
    if (--references_ > 0) return references_;
    releaseHoldings();
    delete this;
    return 0;
  }

 private:
  // Runs when the last reference goes. A restart skips it, since it discards every object anyway.
  virtual void releaseHoldings() {}

  ULONG references_ = 1;
};

}  // namespace zelhost
