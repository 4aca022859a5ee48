/* Calling conventions, scalar types, handles and result codes that all of Win32 shares. */
#pragma once

#include <stddef.h>
#include <string.h>

#ifndef __i386__
#error "The stand-in is a 32-bit x86 platform: compile with -m32."
#endif

/* Maps the Win32 vocabulary onto GCC-style 32-bit x86: calling conventions, scalar types, handles,
   packing macros and result codes. The other headers here include it first, since their
   declarations are built from these names. With stdcall the called function pops its arguments, so
   a callback declared without it would unbalance the stack. */
#define WINAPI __attribute__((stdcall))
#define CALLBACK WINAPI
#define STDMETHODCALLTYPE WINAPI
#ifndef APIENTRY
#define APIENTRY WINAPI
#endif

#ifdef __cplusplus
/* C linkage keeps C++ from mangling the names, so C and C++ callers reach the same symbols. */
#define WINBASEAPI extern "C" __attribute__((visibility("default")))
#else
#define WINBASEAPI __attribute__((visibility("default")))
#endif

#define FALSE 0
#define TRUE 1
#define VOID void
#define CONST const

typedef char CHAR;
typedef unsigned char BYTE, *LPBYTE;
typedef short SHORT;
typedef unsigned short WORD, USHORT, ATOM;
/* BOOL is a full int, so compare with FALSE rather than TRUE: other nonzero values also mean
   success. */
typedef int INT, BOOL, INT_PTR, *LPBOOL;
typedef unsigned int UINT, UINT_PTR, WPARAM;
/* long and pointers are both 32 bits here, so an LPARAM or LONG can carry a pointer. */
typedef long LONG, LONG_PTR, LPARAM, LRESULT, HRESULT, *LPLONG;
typedef unsigned long DWORD, ULONG, DWORD_PTR, ULONG_PTR, SIZE_T, COLORREF, *PDWORD, *LPDWORD;
typedef float FLOAT;
/* As void*, HANDLE and HGDIOBJ accept the typed handles below without a cast. */
typedef void *PVOID, *LPVOID, *HANDLE, *HGLOBAL, *HGDIOBJ;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;

/* Makes a distinct pointer type per handle, so the compiler rejects an HWND where an HDC is
   expected. The structure is just a tag. */
#define DECLARE_HANDLE(name) \
  struct name##__ {          \
    int unused;              \
  };                         \
  typedef struct name##__* name

DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HHOOK);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HWND);
typedef HICON HCURSOR;
/* The same type as HINSTANCE, so either may be passed for the other. */
typedef HINSTANCE HMODULE;

typedef int(WINAPI* FARPROC)();
typedef int(WINAPI* PROC)();

typedef struct tagPOINT {
  LONG x, y;
} POINT, *LPPOINT;

typedef struct tagRECT {
  /* Right and bottom lie just outside the rectangle, so width is right - left. */
  LONG left, top, right, bottom;
} RECT, *LPRECT;

typedef struct _GUID {
  unsigned long Data1;
  unsigned short Data2, Data3;
  unsigned char Data4[8];
} GUID, IID;

#define LOWORD(value) ((WORD)(0xFFFF & (DWORD_PTR)(value)))
#define HIWORD(value) ((WORD)((DWORD_PTR)(value) >> 16))
/* The WORD casts drop high bits before joining: MAKELONG(0x5678, 0x1234) is 0x12345678, and a low
   half of -1 doesn't spill into the high half. */
#define MAKELONG(low, high) ((LONG)((DWORD)(WORD)(low) | (DWORD)(WORD)(high) << 16))
#define MAKELPARAM(low, high) ((LPARAM)MAKELONG(low, high))
#define ZeroMemory(block, size) memset((block), 0, (size))

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_GEN_FAILURE 31L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_BUSY 170L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_MORE_DATA 234L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_DLL_INIT_FAILED 1114L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_HOOK_HANDLE 1404L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_INVALID_PIXEL_FORMAT 2000L

#define S_OK ((HRESULT)0)
/* The cast to a signed HRESULT makes this negative, which is what FAILED tests. */
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
/* Tests the sign alone, so positive codes count as success too. */
#define SUCCEEDED(result) ((HRESULT)(result) >= 0)
#define FAILED(result) ((HRESULT)(result) < 0)
