// Modules. The one library stands in for all the system's DLLs, so they share a handle and their exports.
#include "kernel/module.h"

#include <dlfcn.h>
#include <strings.h>

#include <filesystem>

#include "kernel/machine.h"

using namespace zelhost;

namespace {

const auto kProgramModule = reinterpret_cast<HMODULE>(0x00400000);
const auto kSystemModule = reinterpret_cast<HMODULE>(0x77000000);

struct OwnLibrary {
  OwnLibrary() {
    Dl_info info;
    dladdr(reinterpret_cast<void*>(&libraryFolder), &info);
    handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    folder = std::filesystem::absolute(info.dli_fname).remove_filename();
  }

  void* handle;
  std::string folder;
};

// The library's name may be relative to a working folder that the program goes on to change.
[[gnu::constructor]] void findOwnLibrary() { theOne<OwnLibrary>(); }

bool isSystemLibrary(const char* name) {
  for (const std::string stem : {"kernel32", "user32", "gdi32", "advapi32", "ddraw", "opengl32"}) {
    if (strcasecmp(name, stem.c_str()) == 0 || strcasecmp(name, (stem + ".dll").c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

const std::string& zelhost::libraryFolder() { return theOne<OwnLibrary>().folder; }

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  if (!name) return kProgramModule;
  return isSystemLibrary(name) ? kSystemModule : failWith<HMODULE>(ERROR_MOD_NOT_FOUND);
}

// A planned failure stands for a library that cannot be mapped for want of memory.
HMODULE WINAPI LoadLibraryA(LPCSTR name) {
  if (plannedToFail(Call::kLoadLibrary)) return failWith<HMODULE>(ERROR_NOT_ENOUGH_MEMORY);
  return name ? GetModuleHandleA(name) : failWith<HMODULE>(ERROR_INVALID_PARAMETER);
}

BOOL WINAPI FreeLibrary(HMODULE module) { return module == kSystemModule || failWith(ERROR_INVALID_HANDLE); }

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  const bool refused = plannedToFail(Call::kGetProcAddress) || module != kSystemModule || !name;
  void* address = refused ? nullptr : dlsym(theOne<OwnLibrary>().handle, name);
  return address ? reinterpret_cast<FARPROC>(address) : failWith<FARPROC>(ERROR_PROC_NOT_FOUND);
}
