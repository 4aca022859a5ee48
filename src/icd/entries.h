// The library's exports: what the loader and the system's OpenGL runtime call.
// An entry that fails returns 0; most also log why and set the thread's last error.
#pragma once

#include <windows.h>

#include "base/abi.h"

struct GlDispatchTable;

// Handles count up from 1 and are never reused.
using WglHandle = ULONG;

using WglSetProcTable = void(WINAPI*)(const GlDispatchTable* table);

extern "C" {

ZEL_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
ZEL_EXPORT BOOL WINAPI DrvValidateVersion(ULONG version);

ZEL_EXPORT WglHandle WINAPI DrvCreateContext(HDC hdc);
ZEL_EXPORT WglHandle WINAPI DrvCreateLayerContext(HDC hdc, int layer);
ZEL_EXPORT BOOL WINAPI DrvDeleteContext(WglHandle handle);
ZEL_EXPORT BOOL WINAPI DrvCopyContext(WglHandle source, WglHandle destination, UINT mask);
ZEL_EXPORT BOOL WINAPI DrvShareLists(WglHandle owner, WglHandle sharer);

ZEL_EXPORT GlDispatchTable* WINAPI DrvSetContext(HDC hdc, WglHandle handle, WglSetProcTable setProcTable);
ZEL_EXPORT BOOL WINAPI DrvReleaseContext(WglHandle handle);

ZEL_EXPORT BOOL WINAPI DrvDescribeLayerPlane(HDC hdc, int pixelFormat, int layer, UINT bytes,
                                             LAYERPLANEDESCRIPTOR* descriptor);
ZEL_EXPORT int WINAPI DrvSetLayerPaletteEntries(HDC hdc, int layer, int first, int count,
                                                const COLORREF* colors);
ZEL_EXPORT int WINAPI DrvGetLayerPaletteEntries(HDC hdc, int layer, int first, int count, COLORREF* colors);
ZEL_EXPORT BOOL WINAPI DrvRealizeLayerPalette(HDC hdc, int layer, BOOL realize);
ZEL_EXPORT BOOL WINAPI DrvSwapLayerBuffers(HDC hdc, UINT planes);

ZEL_EXPORT PROC WINAPI DrvGetProcAddress(LPCSTR name);

}  // extern "C"
