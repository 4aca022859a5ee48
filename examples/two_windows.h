/* The ordinary Win32 part of the examples: draws one picture in two windows side by side. The left one is
 * single-buffered, so the software rasterizer draws it. The right one is double-buffered: the chip's. */
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct {
  HWND window;
  HDC dc;
  HGLRC context;
} View;

static const char kClassName[] = "Example";

static void check(BOOL succeeded, const char* step) {
  if (succeeded) return;
  fprintf(stderr, "%s failed with error 0x%lx\n", step, GetLastError());
  exit(EXIT_FAILURE);
}

/* `half` is 0 for the left of the screen and 1 for the right. The view's context is left current. */
static View openView(int half, DWORD buffering) {
  const PIXELFORMATDESCRIPTOR wanted = {
      .nSize = sizeof wanted,
      .nVersion = 1,
      .dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | buffering,
      .iPixelType = PFD_TYPE_RGBA,
      .cColorBits = 24,
      .cDepthBits = 32,
  };
  const int margin = 8;
  const int width = (GetSystemMetrics(SM_CXSCREEN) - 3 * margin) / 2;
  const int height = GetSystemMetrics(SM_CYSCREEN) - 2 * margin;

  View view;
  view.window = CreateWindowExA(0, kClassName, "zelgl", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS,
                                margin + half * (width + margin), margin, width, height, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
  check(view.window != NULL, "CreateWindowEx");
  view.dc = GetDC(view.window);
  check(SetPixelFormat(view.dc, ChoosePixelFormat(view.dc, &wanted), &wanted), "SetPixelFormat");
  view.context = wglCreateContext(view.dc);
  check(view.context != NULL, "wglCreateContext");
  check(wglMakeCurrent(view.dc, view.context), "wglMakeCurrent");
  return view;
}

static void closeView(const View* view) {
  wglDeleteContext(view->context);
  ReleaseDC(view->window, view->dc);
  DestroyWindow(view->window);
}

static int showInTwoWindows(void (*draw)(void)) {
  const WNDCLASSA windowClass = {
      .style = CS_OWNDC,
      .lpfnWndProc = DefWindowProcA,
      .hInstance = GetModuleHandleA(NULL),
      .lpszClassName = kClassName,
  };
  check(RegisterClassA(&windowClass), "RegisterClass");

  const View software = openView(0, 0);
  draw();
  glFinish();

  const View chip = openView(1, PFD_DOUBLEBUFFER);
  draw();
  check(glGetError() == GL_NO_ERROR, "Drawing");
  check(SwapBuffers(chip.dc), "SwapBuffers");

  wglMakeCurrent(NULL, NULL);
  closeView(&software);
  closeView(&chip);
  return EXIT_SUCCESS;
}
