// The loader: maps libzelgl.so from the stand-in's own folder and sends its DllMain the four reasons.
#include "runtime/driver.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "gdi/screenshot.h"
#include "kernel/machine.h"
#include "kernel/module.h"
#include "kernel/thread.h"

namespace zelhost {
namespace {

// Loads the driver library on first need, collects its exports in a Driver and tells its DllMain
// as the process and its threads come and go. enterDriver is the usual way in: it loads the
// library if necessary, announces a thread that is newer than the load, and returns the exports.
// One Loader holds this state, and its lock is held while the library is loaded, notified or
// unloaded.
constexpr ULONG kInterfaceVersion = 1;

class Loader {
 public:
  // Held across every call of DllMain, as the loader lock is on Windows.
  std::recursive_mutex lock;

  bool load() {
    if (library_) return true;
    // The loading thread must have its id before firstNewThread_ is read. If it is 0x100, the mark
    // becomes 0x101, so this thread gets no DLL_THREAD_ATTACH on top of the process attach.
    currentThread();
    if (!map()) return failWith<bool>(ERROR_MOD_NOT_FOUND);
    firstNewThread_ = nextThreadId();
    if (!notify(DLL_PROCESS_ATTACH) || !driver_.validateVersion(kInterfaceVersion)) {
      // A refusal still sends DLL_PROCESS_DETACH before the library closes. The error is set
      // afterwards, so nothing done in unload can replace it.
      unload();
      return failWith<bool>(ERROR_DLL_INIT_FAILED);
    }
    [[maybe_unused]] static const int registered = std::atexit([] { theOne<Loader>().exitProcess(); });
    return true;
  }

  void unload() {
    if (!library_) return;
    notify(DLL_PROCESS_DETACH);
    // This thread's gl* table came from the driver, so it is dropped while the library is still
    // mapped.
    forgetCurrentContext();
    dlclose(library_);
    library_ = nullptr;
  }

  // A thread counts as created when the stand-in first meets it.
  void attachThread() {
    Thread& thread = currentThread();
    if (thread.id < firstNewThread_ || thread.announcedToDriver) return;
    // Set before the call, so a DllMain that enters the loader again does not cause a second
    // attach.
    thread.announcedToDriver = true;
    notify(DLL_THREAD_ATTACH);
  }

  void detachThread() {
    if (library_) notify(DLL_THREAD_DETACH);
  }

  const Driver& driver() const { return driver_; }
  void* find(const char* name) const { return dlsym(library_, name); }

 private:
  template <class Procedure>
  bool bind(Procedure& procedure, const char* name) {
    procedure = reinterpret_cast<Procedure>(find(name));
    return procedure != nullptr;
  }

  bool map() {
    library_ = dlopen((libraryFolder() + "libzelgl.so").c_str(), RTLD_NOW);
    // The chain stops at the first missing export, so dlerror below describes that one.
    if (library_ && bind(driver_.main, "DllMain") && bind(driver_.validateVersion, "DrvValidateVersion") &&
        bind(driver_.createContext, "DrvCreateContext") &&
        bind(driver_.createLayerContext, "DrvCreateLayerContext") &&
        bind(driver_.deleteContext, "DrvDeleteContext") && bind(driver_.setContext, "DrvSetContext") &&
        bind(driver_.releaseContext, "DrvReleaseContext") && bind(driver_.copyContext, "DrvCopyContext") &&
        bind(driver_.shareLists, "DrvShareLists") && bind(driver_.getProcAddress, "DrvGetProcAddress")) {
      return true;
    }
    std::fprintf(stderr, "zelhost: cannot load the driver: %s\n", dlerror());
    if (library_) dlclose(library_);
    library_ = nullptr;
    return false;
  }

  bool notify(DWORD reason) { return driver_.main(static_cast<HINSTANCE>(library_), reason, nullptr); }

  // The library stays mapped, so that a sanitizer's last report can still name its functions.
  void exitProcess() {
    takeScreenshotIfDue();
    const std::lock_guard guard(lock);
    if (!library_) return;
    currentThread();
    notify(DLL_PROCESS_DETACH);
    forgetCurrentContext();
    // Cleared although the library stays mapped, so a thread that ends later sends no
    // DLL_THREAD_DETACH after the process detach.
    library_ = nullptr;
  }

  void* library_ = nullptr;
  Driver driver_ = {};
  DWORD firstNewThread_ = 0;
};

}  // namespace

const Driver* enterDriver() {
  Loader& loader = theOne<Loader>();
  const std::lock_guard guard(loader.lock);
  if (!loader.load()) return nullptr;
  loader.attachThread();
  return &loader.driver();
}

void detachThreadFromDriver() {
  Loader& loader = theOne<Loader>();
  const std::lock_guard guard(loader.lock);
  loader.detachThread();
}

bool loadDriver() { return enterDriver() != nullptr; }

void unloadDriver() {
  Loader& loader = theOne<Loader>();
  const std::lock_guard guard(loader.lock);
  // Makes sure that FS addresses a block before DllMain runs on this thread.
  currentThread();
  loader.unload();
}

void* driverExport(const char* name) { return enterDriver() ? theOne<Loader>().find(name) : nullptr; }

}  // namespace zelhost
