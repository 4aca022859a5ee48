/* Win32 code as most programs write it: in C, with the plain names, which in an ANSI build are the A
 * forms. Each function checks its own answers and returns the line of the first wrong one, or 0. */
#include <windows.h>

#define EXPECT(condition) \
  if (!(condition)) return __LINE__

enum { kOwnerSlot = 0, kCountSlot = sizeof(LONG_PTR), kExtraBytes = 2 * sizeof(LONG_PTR) };
static const char kClassName[] = "PlainNames";

/* Keeps what its creator passed and a running sum of WM_USER's wParam in its extra bytes, and answers
 * each WM_USER with the sum before it. */
static LRESULT CALLBACK addUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const CREATESTRUCT* creation = (const CREATESTRUCT*)lParam;
    SetWindowLongPtr(window, kOwnerSlot, (LONG_PTR)creation->lpCreateParams);
    return 0;
  }
  if (message == WM_USER)
    return SetWindowLong(window, kCountSlot, GetWindowLong(window, kCountSlot) + (LONG)wParam);
  return DefWindowProc(window, message, wParam, lParam);
}

int runWindowCodeWithPlainNames(void) {
  int owner = 0;
  WNDCLASS description;
  ZeroMemory(&description, sizeof description);
  description.lpfnWndProc = addUp;
  description.cbWndExtra = kExtraBytes;
  description.hInstance = GetModuleHandle(NULL);
  description.lpszClassName = kClassName;
  EXPECT(RegisterClass(&description));
  HWND window = CreateWindow(kClassName, "", WS_POPUP, 0, 0, 8, 8, NULL, NULL, description.hInstance, &owner);
  EXPECT(window);
  EXPECT((int*)GetWindowLongPtr(window, kOwnerSlot) == &owner);

  MSG message;
  EXPECT(SendMessage(window, WM_USER, 2, 0) == 0);
  EXPECT(PostMessage(window, WM_USER, 3, 0) && PostMessage(NULL, WM_USER, 100, 0));
  EXPECT(PeekMessage(&message, window, WM_USER, WM_USER, PM_REMOVE) && message.wParam == 3);
  EXPECT(DispatchMessage(&message) == 2);
  EXPECT(CallWindowProc(addUp, window, WM_USER, 1, 0) == 5);
  EXPECT(GetWindowLong(window, kCountSlot) == 6);
  EXPECT(PeekMessage(&message, (HWND)-1, WM_USER, WM_USER, PM_REMOVE) && !message.hwnd &&
         message.wParam == 100);

  char name[sizeof kClassName];
  EXPECT(GetClassName(window, name, sizeof name) == sizeof kClassName - 1 && !strcmp(name, kClassName));
  EXPECT(SetProp(window, "Owner", &owner) && GetProp(window, "Owner") == &owner);
  EXPECT(RemoveProp(window, "Owner") == &owner && !GetProp(window, "Owner"));

  EXPECT(DestroyWindow(window));
  EXPECT(UnregisterClass(kClassName, description.hInstance));
  return 0;
}

/* Expects the value "Answer" of the key "Software\PlainNames" to be 42. */
int runSystemCodeWithPlainNames(void) {
  OSVERSIONINFO version;
  LPOSVERSIONINFO versionPointer = &version;
  version.dwOSVersionInfoSize = sizeof version;
  EXPECT(GetVersionEx(versionPointer));
  EXPECT(version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS || version.dwPlatformId == VER_PLATFORM_WIN32_NT);

  char text[8];
  EXPECT(!GetEnvironmentVariable("PLAIN_NAMES_UNSET", text, sizeof text));
  EXPECT(GetLastError() == ERROR_ENVVAR_NOT_FOUND);
  OutputDebugString("plain names\n");
  BOOL saverActive;
  EXPECT(SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &saverActive, 0));

  HKEY key;
  DWORD answer = 0, size = sizeof answer, type = 0;
  EXPECT(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Unknown", 0, KEY_READ, &key) == ERROR_FILE_NOT_FOUND);
  EXPECT(RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\PlainNames", &key) == ERROR_SUCCESS);
  EXPECT(RegQueryValueEx(key, "Answer", NULL, &type, (LPBYTE)&answer, &size) == ERROR_SUCCESS);
  EXPECT(type == REG_DWORD && size == sizeof answer && answer == 42);
  EXPECT(RegCloseKey(key) == ERROR_SUCCESS);

  EXPECT(CreateFile("", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL) ==
         INVALID_HANDLE_VALUE);
  EXPECT(!LoadLibrary(NULL));

  BITMAPINFO info;
  ZeroMemory(&info, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits;
  HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  BITMAP shape;
  EXPECT(bitmap && GetObject(bitmap, sizeof shape, &shape) == sizeof shape);
  EXPECT(shape.bmWidth == 3 && shape.bmHeight == 2 && shape.bmBits == bits);
  EXPECT(DeleteObject(bitmap));
  return 0;
}
