/* Window classes, windows, their messages and their device contexts.
 * Windows have no frame: whatever the style, the client area is the whole window. */
#pragma once

#include "types.h"

/* Classes */

#define CS_VREDRAW 0x0001
/* Both redraw bits may be set together to repaint on a change of either dimension. */
#define CS_HREDRAW 0x0002
/* Gives each window its own lasting device context, so state set on it survives between GetDC
   calls. */
#define CS_OWNDC 0x0020

/* The calling convention is part of the type; a procedure without CALLBACK needs a cast to fit and
   would then be called wrongly. */
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  /* Extra bytes requested per class, and in the next field per window; SetWindowLongA reaches the
     latter by offsets from 0. */
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, WNDCLASS;

/* Packs a class atom into a string pointer whose high word is zero, which is how a callee tells it
   from a real name. */
#define MAKEINTATOM(atom) ((LPSTR)(ULONG_PTR)(WORD)(atom))

WINBASEAPI ATOM WINAPI RegisterClassA(const WNDCLASSA* description);
/* Fails while windows of the class still exist, so destroy them first. */
WINBASEAPI BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance);
WINBASEAPI int WINAPI GetClassNameA(HWND window, LPSTR name, int size);
#define RegisterClass RegisterClassA
#define UnregisterClass UnregisterClassA
#define GetClassName GetClassNameA

/* Windows */

#define WS_OVERLAPPED 0x00000000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_THICKFRAME 0x00040000L
#define WS_SYSMENU 0x00080000L
#define WS_BORDER 0x00800000L
/* Two bits, one of them WS_BORDER. Compare the masked style with the whole value, or a bare border
   will pass for a caption. */
#define WS_CAPTION 0x00C00000L
/* The sum of caption, system menu, thick frame and both box styles: 0xC00000 + 0x80000 + 0x40000 +
   0x20000 + 0x10000. */
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_VISIBLE 0x10000000L
#define WS_CHILD 0x40000000L
#define WS_POPUP 0x80000000L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_APPWINDOW 0x00040000L
/* The smallest int, chosen from outside the range of useful coordinates. */
#define CW_USEDEFAULT ((int)0x80000000)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

/* The SWP_NO flags switch parts of the call off: with this one the width and height arguments are
   ignored. */
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
/* A null insertAfter therefore means the top of the order, not "leave unchanged"; SWP_NOZORDER
   does that. */
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)

/* Negative, so these indices can't collide with offsets into a window's extra bytes. */
#define GWL_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_USERDATA GWL_USERDATA

typedef struct tagCREATESTRUCTA {
  /* Carries CreateWindowExA's last argument to WM_CREATE, where a procedure can pick up its object
     pointer. */
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  /* Height comes before width and y before x, the reverse of CreateWindowExA's arguments. */
  int cy, cx, y, x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, CREATESTRUCT;

/* WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED pass a pointer to this in lParam. */
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x, y, cx, cy;
  UINT flags;
} WINDOWPOS;

/* The window procedure runs before this returns, so it can't rely on the caller having stored the
   new handle. */
WINBASEAPI HWND WINAPI CreateWindowExA(DWORD extendedStyle, LPCSTR className, LPCSTR title, DWORD style,
                                       int x, int y, int width, int height, HWND parent, HMENU menu,
                                       HINSTANCE instance, LPVOID parameter);
WINBASEAPI BOOL WINAPI DestroyWindow(HWND window);
WINBASEAPI BOOL WINAPI IsWindow(HWND window);
WINBASEAPI HWND WINAPI GetDesktopWindow(void);
WINBASEAPI HWND WINAPI GetParent(HWND window);
WINBASEAPI BOOL WINAPI ShowWindow(HWND window, int command);
WINBASEAPI BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
WINBASEAPI BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                                    UINT flags);
WINBASEAPI BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
WINBASEAPI BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
/* Converts the point in place; a rectangle needs one call per corner. */
WINBASEAPI BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
WINBASEAPI LONG WINAPI GetWindowLongA(HWND window, int index);
/* Returns the previous value, so 0 may be success; clear the last error beforehand to tell the two
   apart. */
WINBASEAPI LONG WINAPI SetWindowLongA(HWND window, int index, LONG value);
WINBASEAPI HANDLE WINAPI GetPropA(HWND window, LPCSTR name);
WINBASEAPI BOOL WINAPI SetPropA(HWND window, LPCSTR name, HANDLE value);
/* Returns the stored value without freeing what it refers to, which stays the caller's job. */
WINBASEAPI HANDLE WINAPI RemovePropA(HWND window, LPCSTR name);
/* Supplies an extended style of 0 and passes the other arguments through. */
#define CreateWindowA(...) CreateWindowExA(0, __VA_ARGS__)
#define CreateWindow CreateWindowA
#define CreateWindowEx CreateWindowExA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
/* Pointers fit in a LONG on this platform, so the pointer-sized names are plain aliases. */
#define GetWindowLongPtrA GetWindowLongA
#define SetWindowLongPtrA SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetProp GetPropA
#define SetProp SetPropA
#define RemoveProp RemovePropA

/* Messages */

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_DISPLAYCHANGE 0x007E
/* The last message a window receives, and so the place to release its per-window data. */
#define WM_NCDESTROY 0x0082
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_PALETTECHANGED 0x0311
/* Programs number their private messages from here up. */
#define WM_USER 0x0400

#define SIZE_RESTORED 0
#define PM_NOREMOVE 0
#define PM_REMOVE 1

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

WINBASEAPI LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/* For subclassing: pass on messages through the procedure that SetWindowLongA returned instead of
   calling it directly. */
WINBASEAPI LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam);
/* Returns after the procedure has handled the message, whereas PostMessageA queues it and returns
   at once. */
WINBASEAPI LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WINBASEAPI BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WINBASEAPI void WINAPI PostQuitMessage(int exitCode);
/* Returns FALSE when no message is waiting instead of blocking; WM_QUIT counts as a message, so
   the loop must check for it. */
WINBASEAPI BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT flags);
WINBASEAPI LRESULT WINAPI DispatchMessageA(const MSG* message);
WINBASEAPI BOOL WINAPI UnhookWindowsHookEx(HHOOK hook);
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA

/* Device contexts */

WINBASEAPI HDC WINAPI GetDC(HWND window);
/* Pairs with GetDC; DeleteDC is for contexts made by CreateCompatibleDC. */
WINBASEAPI int WINAPI ReleaseDC(HWND window, HDC dc);
WINBASEAPI HWND WINAPI WindowFromDC(HDC dc);
WINBASEAPI int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);

/* The desktop */

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SPI_GETSCREENSAVEACTIVE 0x0010
#define SPI_SETSCREENSAVEACTIVE 0x0011

WINBASEAPI int WINAPI GetSystemMetrics(int index);
/* The meaning of value and data depends on the action: the GET action writes through data, while
   the SET action takes its setting from value. */
WINBASEAPI BOOL WINAPI SystemParametersInfoA(UINT action, UINT value, PVOID data, UINT flags);
#define SystemParametersInfo SystemParametersInfoA
