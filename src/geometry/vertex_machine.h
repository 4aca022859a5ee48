// What primitive assembly remembers between two vertices: the records of the open primitive, and which of
// them later points, lines and triangles still need.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

struct GlVertexMachine {
  static constexpr int kSlotCount = 16;

  GlVertex slots[kSlotCount];
  GlVertex* next;  // The slot that the next glVertex fills.

  // The vertices that a strip, fan or loop keeps, newest first.
  GlVertex* v1;
  GlVertex* v2;
  GlVertex* v3;

  // The vertex whose colour a flat-shaded primitive takes, whichever way the primitive came in.
  GlVertex* provoking;
};
