// The installable client driver as the runtime knows it: a library and its exports.
#pragma once

#include <windows.h>

namespace zelhost {

using SetProcTable = void(WINAPI*)(const void* table);

// A context's handle is the one that the driver gave it.
struct Driver {
  BOOL(WINAPI* main)(HINSTANCE module, DWORD reason, LPVOID reserved);
  BOOL(WINAPI* validateVersion)(ULONG version);
  HGLRC(WINAPI* createContext)(HDC dc);
  HGLRC(WINAPI* createLayerContext)(HDC dc, int layer);
  BOOL(WINAPI* deleteContext)(HGLRC context);
  const void*(WINAPI* setContext)(HDC dc, HGLRC context, SetProcTable callback);
  BOOL(WINAPI* releaseContext)(HGLRC context);
  BOOL(WINAPI* copyContext)(HGLRC source, HGLRC destination, UINT mask);
  BOOL(WINAPI* shareLists)(HGLRC owner, HGLRC sharer);
  PROC(WINAPI* getProcAddress)(LPCSTR name);
};

// Loads the driver if need be, and readies the calling thread to call it. Null, with the last error set,
// if it cannot be loaded.
const Driver* enterDriver();

// The calling thread is ending.
void detachThreadFromDriver();

// The driver is going away under the calling thread's current context.
void forgetCurrentContext();

}  // namespace zelhost
