// From a pixel format to the visual that the core knows, and to a GL context for that visual.
#pragma once

#include <windows.h>

struct GlContextModes;
struct WglContext;

void __wglFormatGLModes(GlContextModes* modes, const PIXELFORMATDESCRIPTOR* pfd);

// Fills in the record's `modes` and `gc` from its `pfd`.
bool __wglCreateHWContext(WglContext* context);
bool __wglDestroyHWContext(WglContext* context);
