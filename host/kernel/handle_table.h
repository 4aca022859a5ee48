// Owns objects on behalf of their handles. As on Windows, a freed handle is soon given out again, so a
// stale one may name somebody else's object. Each table has a range of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelhost {

template <class Object, uintptr_t kFirstHandle>
class HandleTable {
 public:
  void* add(std::unique_ptr<Object> object) {
    const size_t index = std::find(slots_.begin(), slots_.end(), nullptr) - slots_.begin();
    if (index == slots_.size()) slots_.emplace_back();
    slots_[index] = std::move(object);
    return handleAt(index);
  }

  Object* find(const void* handle) const {
    const size_t index = indexOf(handle);
    return index < slots_.size() && handleAt(index) == handle ? slots_[index].get() : nullptr;
  }

  bool remove(const void* handle) {
    if (!find(handle)) return false;
    slots_[indexOf(handle)].reset();
    return true;
  }

  std::vector<void*> handles() const {
    std::vector<void*> live;
    for (size_t index = 0; index < slots_.size(); ++index) {
      if (slots_[index]) live.push_back(handleAt(index));
    }
    return live;
  }

  void clear() { slots_.clear(); }

 private:
  static constexpr uintptr_t kStep = 4;

  static void* handleAt(size_t index) { return reinterpret_cast<void*>(kFirstHandle + index * kStep); }
  static size_t indexOf(const void* handle) {
    return (reinterpret_cast<uintptr_t>(handle) - kFirstHandle) / kStep;
  }

  std::vector<std::unique_ptr<Object>> slots_;
};

}  // namespace zelhost
