// The extension commands that applications look up by name.

#include <cstring>

#include "core/dispatch.h"
#include "icd/context_list.h"
#include "icd/entries.h"
#include "icd/log.h"
#include "icd/threads.h"

namespace {

struct ExtensionProc {
  const char* name;
  PROC (*address)();  // A constant expression cannot cast a procedure, but it can name one that does.
};

// Each entry gets its own instantiation, and the address of that function is a constant that the
// table can hold.
template <auto kEntry>
PROC addressOf() {
  return reinterpret_cast<PROC>(reinterpret_cast<void*>(kEntry));
}

// Name and address come from one token, so a row cannot pair a string with the wrong procedure.
#define ZEL_EXTENSION(entry) \
  { #entry, addressOf < entry> }

// Only names listed here can be found. The order of the rows carries no meaning, as the search
// compares them one by one.
constexpr ExtensionProc __wglExtProcs[] = {
    ZEL_EXTENSION(glArrayElementEXT),
    ZEL_EXTENSION(glDrawArraysEXT),
    ZEL_EXTENSION(glVertexPointerEXT),
    ZEL_EXTENSION(glNormalPointerEXT),
    ZEL_EXTENSION(glColorPointerEXT),
    ZEL_EXTENSION(glIndexPointerEXT),
    ZEL_EXTENSION(glTexCoordPointerEXT),
    ZEL_EXTENSION(glEdgeFlagPointerEXT),
    ZEL_EXTENSION(glGetPointervEXT),
    ZEL_EXTENSION(glColorSubTableEXT),
    ZEL_EXTENSION(glColorTableEXT),
    ZEL_EXTENSION(glCopyColorTableEXT),
    ZEL_EXTENSION(glGetColorTableEXT),
    ZEL_EXTENSION(glGetColorTableParameterfvEXT),
    ZEL_EXTENSION(glGetColorTableParameterivEXT),
    ZEL_EXTENSION(glLockArraysEXT),
    ZEL_EXTENSION(glUnlockArraysEXT),
    ZEL_EXTENSION(glAddSwapHintRectWIN),
};

#undef ZEL_EXTENSION

PROC __wglGetProcAddress(const char* name) {
  // This is the one failure that sets an error. A null or unlisted name just gets null.
  if (__wglGetCurrentGC() == __wglInvalidGC) {
    __wglSetSystemError("wglGetProcAddress", WglError::kInvalidHandle);
    return nullptr;
  }
  if (!name) return nullptr;
  for (const ExtensionProc& row : __wglExtProcs) {
    // The match is exact and case-sensitive: "glLockArraysEXT" is found, "glLockArrays" is not.
    // The cast to PROC happens in the call to address().
    if (std::strcmp(row.name, name) == 0) return row.address();
  }
  return nullptr;
}

}  // namespace

PROC WINAPI DrvGetProcAddress(LPCSTR name) { return __wglGetProcAddress(name); }
