// Layer planes. The chips have none: any layer is described as a single-buffered twin of the main plane.
#pragma once

#include <windows.h>

// Rewrites `pfd` to describe a layer other than 0.
bool describeLayerAsPixelFormat(HDC hdc, int pixelFormat, int layer, PIXELFORMATDESCRIPTOR* pfd);
