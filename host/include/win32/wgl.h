/* Pixel formats, layer planes and the calls that tie OpenGL contexts to device contexts. */
#pragma once

#include "types.h"

/* Declares the pixel format and layer plane descriptors, their flags, and the calls that bind
   OpenGL to a device context. A program chooses a format, sets it on the context, creates a
   rendering context from that, makes it current, and swaps buffers after drawing. */
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_GENERIC_ACCELERATED 0x00001000
/* The DONTCARE bits belong in a request to ChoosePixelFormat, not in a description of an offered
   format. */
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

typedef struct tagPIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  /* Each colour channel is a width and a shift from the low bit: 5-6-5 green is 6 and 5. */
  BYTE cRedBits, cRedShift;
  BYTE cGreenBits, cGreenShift;
  BYTE cBlueBits, cBlueShift;
  BYTE cAlphaBits, cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

/* These share their values with the PFD flags of the same names, though they go in a different
   structure. */
#define LPD_DOUBLEBUFFER 0x00000001
#define LPD_STEREO 0x00000002
#define LPD_SUPPORT_GDI 0x00000010
#define LPD_SUPPORT_OPENGL 0x00000020
#define WGL_SWAP_MAIN_PLANE 0x00000001

typedef struct tagLAYERPLANEDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits, cRedShift;
  BYTE cGreenBits, cGreenShift;
  BYTE cBlueBits, cBlueShift;
  BYTE cAlphaBits, cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  /* Sits where the other descriptor has iLayerType; up to here the two layouts match. */
  BYTE iLayerPlane;
  BYTE bReserved;
  COLORREF crTransparent;
} LAYERPLANEDESCRIPTOR, *LPLAYERPLANEDESCRIPTOR;

/* Formats are numbered from 1, so 0 means failure. */
WINBASEAPI int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* wanted);
WINBASEAPI int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR description);
WINBASEAPI BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* description);
WINBASEAPI int WINAPI GetPixelFormat(HDC dc);
WINBASEAPI BOOL WINAPI SwapBuffers(HDC dc);

/* The device context needs its pixel format set before this call. */
WINBASEAPI HGLRC WINAPI wglCreateContext(HDC dc);
WINBASEAPI HGLRC WINAPI wglCreateLayerContext(HDC dc, int layer);
WINBASEAPI BOOL WINAPI wglDeleteContext(HGLRC context);
/* Binds the context to the calling thread; a null context releases the current one. */
WINBASEAPI BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
WINBASEAPI HGLRC WINAPI wglGetCurrentContext(void);
WINBASEAPI HDC WINAPI wglGetCurrentDC(void);
/* Call it before the second context has lists of its own. */
WINBASEAPI BOOL WINAPI wglShareLists(HGLRC owner, HGLRC sharer);
WINBASEAPI BOOL WINAPI wglCopyContext(HGLRC source, HGLRC destination, UINT mask);
/* Ask while a context is current, and cast the result to the function's real type. */
WINBASEAPI PROC WINAPI wglGetProcAddress(LPCSTR name);
