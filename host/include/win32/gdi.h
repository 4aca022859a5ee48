/* Memory device contexts, DIB sections, brushes, palettes, regions and display-driver escapes. */
#pragma once

#include "types.h"

/* Declares the C interface to GDI's objects: the colour macros, the structures that describe
   bitmaps, palettes and regions, and the calls that create, select and delete them. Programs fill
   a description structure, receive a handle, and select it into a device context. */
#define RGB(r, g, b) ((COLORREF)((BYTE)(r) | (BYTE)(g) << 8 | (BYTE)(b) << 16))
/* Red is the low byte: RGB(0x12, 0x34, 0x56) is 0x563412, and this cast gives back 0x12. */
#define GetRValue(color) ((BYTE)(color))
#define GetGValue(color) ((BYTE)((color) >> 8))
#define GetBValue(color) ((BYTE)((color) >> 16))
/* RGB leaves the top byte zero, so no colour it builds can equal this. */
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFF

/* Objects and device contexts */

#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

WINBASEAPI DWORD WINAPI GetObjectType(HGDIOBJ object);
WINBASEAPI int WINAPI GetObjectA(HANDLE object, int size, LPVOID description);
WINBASEAPI BOOL WINAPI DeleteObject(HGDIOBJ object);
WINBASEAPI HDC WINAPI CreateCompatibleDC(HDC dc);
WINBASEAPI BOOL WINAPI DeleteDC(HDC dc);
WINBASEAPI HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
WINBASEAPI HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
WINBASEAPI HBRUSH WINAPI CreateSolidBrush(COLORREF color);
WINBASEAPI COLORREF WINAPI GetPixel(HDC dc, int x, int y);
WINBASEAPI BOOL WINAPI GdiFlush(void);
WINBASEAPI int WINAPI ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize,
                                LPSTR output);
#define GetObject GetObjectA

/* Bitmaps */

#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

typedef struct tagRGBQUAD {
  /* Blue comes first in memory, the reverse of a COLORREF, so the two can't be copied into each
     other. */
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  /* A positive height means the bottom row is stored first; a negative one means the top row is. */
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  /* Stands for a table of variable length that follows the 40-byte header, so sizeof covers one
     entry only. */
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP;

typedef struct tagDIBSECTION {
  /* Being first, this member lets the start of a DIBSECTION be read as a plain BITMAP. */
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  /* Red, green and blue masks, in that order. */
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION;

WINBASEAPI HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                           HANDLE section, DWORD offset);

/* Palettes */

typedef struct tagPALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
} PALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  /* The first of palNumEntries entries; allocate room for the rest. */
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE;

WINBASEAPI HPALETTE WINAPI CreatePalette(const LOGPALETTE* description);
WINBASEAPI HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL background);
WINBASEAPI UINT WINAPI RealizePalette(HDC dc);

/* Regions */

#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  /* The rectangles start here, directly after the 32-byte header. */
  char Buffer[1];
} RGNDATA, *LPRGNDATA;
