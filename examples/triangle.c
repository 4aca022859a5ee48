/* An ordinary Win32 program: the same smooth triangle in two windows. The single-buffered one is drawn by
 * the software rasterizer, the double-buffered one by the chip. */
#include <windows.h>

#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct {
  HWND window;
  HDC dc;
  HGLRC context;
} View;

static const char kClassName[] = "Triangle";

static void check(BOOL succeeded, const char* step) {
  if (succeeded) return;
  fprintf(stderr, "%s failed with error 0x%lx\n", step, GetLastError());
  exit(EXIT_FAILURE);
}

static View openView(int x, int y, int size, DWORD buffering) {
  const PIXELFORMATDESCRIPTOR wanted = {
      .nSize = sizeof wanted,
      .nVersion = 1,
      .dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | buffering,
      .iPixelType = PFD_TYPE_RGBA,
      .cColorBits = 24,
  };
  View view;
  view.window = CreateWindowExA(0, kClassName, "Triangle", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                                size, size, NULL, NULL, GetModuleHandleA(NULL), NULL);
  check(view.window != NULL, "CreateWindowEx");
  view.dc = GetDC(view.window);
  check(SetPixelFormat(view.dc, ChoosePixelFormat(view.dc, &wanted), &wanted), "SetPixelFormat");
  view.context = wglCreateContext(view.dc);
  check(view.context != NULL, "wglCreateContext");
  return view;
}

static void drawTriangle(const View* view) {
  check(wglMakeCurrent(view->dc, view->context), "wglMakeCurrent");
  glClearColor(0.08f, 0.08f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex2f(-0.8f, -0.7f);
  glColor3f(0, 1, 0);
  glVertex2f(0.8f, -0.7f);
  glColor3f(0, 0, 1);
  glVertex2f(0, 0.7f);
  glEnd();
}

static void closeView(const View* view) {
  wglDeleteContext(view->context);
  ReleaseDC(view->window, view->dc);
  DestroyWindow(view->window);
}

int main(void) {
  const WNDCLASSA windowClass = {
      .style = CS_OWNDC,
      .lpfnWndProc = DefWindowProcA,
      .hInstance = GetModuleHandleA(NULL),
      .lpszClassName = kClassName,
  };
  check(RegisterClassA(&windowClass), "RegisterClass");

  const int size = GetSystemMetrics(SM_CXSCREEN) * 3 / 7;
  const int margin = (GetSystemMetrics(SM_CXSCREEN) - 2 * size) / 3;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - size) / 2;
  const View singleBuffered = openView(margin, top, size, 0);
  const View doubleBuffered = openView(2 * margin + size, top, size, PFD_DOUBLEBUFFER);

  drawTriangle(&singleBuffered);
  glFinish();
  drawTriangle(&doubleBuffered);
  check(SwapBuffers(doubleBuffered.dc), "SwapBuffers");

  wglMakeCurrent(NULL, NULL);
  closeView(&singleBuffered);
  closeView(&doubleBuffered);
  return EXIT_SUCCESS;
}
