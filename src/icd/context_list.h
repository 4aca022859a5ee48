// The record behind each context handle, the list of them, and the stand-by context.
// The list and its records belong to whoever holds the process lock.
#pragma once

#include <windows.h>

#include "core/modes.h"
#include "icd/entries.h"

struct GlContext;
struct WglDrawablePrivate;

// Nobody calls into a context when its window changes. They leave a mark, under the drawable's lock,
// and the context finds it when it next takes that lock.
enum WglContextMarks : unsigned {
  kMarkSizeChanged = 0x01,
  kMarkWindowDestroyed = 0x02,
  kMarkSwapped = 0x04,
  kMarkBinding = 0x10,  // Being made current or released: a size change must wait.
};

struct WglContext {
  WglContext* prev;
  WglContext* next;
  WglHandle handle;

  GlContext* gc;
  GlContextModes modes;
  int pixelFormat;
  PIXELFORMATDESCRIPTOR pfd;
  HWND homeWindow;  // The window that it was created for; null for a memory device context.
  HDC hdc;          // Its own: that window's, or a compatible memory device context.
  WglSetProcTable setProcTable;

  // These have a meaning only while it is current.
  WglDrawablePrivate* drawable;
  WglContext* nextOnDrawable;
  HWND hwnd;
  unsigned flags;  // WglContextMarks

  bool isCurrent() const { return drawable != nullptr; }
};

// Current on every thread that has no context of its own. All its commands do nothing.
extern GlContext* __wglInvalidGC;

bool __wglInitializeContextList();

// Unbinds and frees every record. Their GL contexts are left: other threads may have died inside them.
void __wglFreeContextList();

void __wglAddContext(WglContext* context);
void __wglRemoveContext(WglContext* context);

// Null for a handle that names no context, such as 0.
WglContext* __wglFindWGLContext(WglHandle handle);

// The next context after `previous`, or the first one, that is bound to the window.
WglContext* __wglFindWGLWindow(HWND window, WglContext* previous);

// Gives back the record's device context and frees the record.
void freeContextRecord(WglContext* context);
