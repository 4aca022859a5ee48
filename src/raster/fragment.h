// One fragment on its way to the framebuffer outside the span pipeline: a pixel of a point, of a
// bitmap or of a pixel rectangle.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

struct GlFragment {
  GLint x, y;     // Biased window coordinates.
  GLuint z;       // Depth-buffer units.
  GlColor color;  // Colour-buffer units; in index mode the index is in `r`.
};
