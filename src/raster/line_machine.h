// The working state of the software line rasterizer: the place in the stipple pattern, and the run of
// pixels that is passing through the line pipeline.
#pragma once

#include <GL/gl.h>

#include <cstdint>

struct GlVertex;

// Steps along a line's major axis. The minor coordinate keeps a 31-bit fraction, whose carry into the
// sign bit chooses the big step.
struct GlLineWalker {
  GLint x, y;  // Biased window coordinates.
  GLuint fraction;
  GLint increment;  // Negative when the minor coordinate decreases.
  GLint xLittle, yLittle;
  GLint xBig, yBig;
};

// A pixel's place relative to an antialiased line's start, in pixels.
struct GlLineDistance {
  GLfloat along, across;
};

struct GlSmoothLine {
  GLfloat length;
  GLfloat ux, uy;              // The unit direction.
  GlLineDistance start;        // Of the run's first pixel.
  GlLineDistance little, big;  // What the walker's two steps add.
  GLfloat stippleBase;         // The start vertex's place in the pattern, in pixels.
};

enum class GlMajorAxis : uint8_t { kX, kY };

struct GlLineMachine {
  GLint stippleBit;     // The pattern bit that the next pixel uses.
  GLint stippleCount;   // Pixels already drawn with that bit.
  bool stippleStarted;  // Primitive assembly clears this to restart the pattern.

  const GlVertex* startVertex;
  const GlVertex* endVertex;
  GlMajorAxis axis;
  GLint pixelCount;
  GLint width;          // The number of parallel runs.
  GLfloat majorLength;  // The line's extent along its major axis.
  GLfloat startOffset;  // Along that axis, from the start vertex to the first pixel's sample point.
  GlLineWalker walker;  // At the first pixel of the run.
  GlSmoothLine smooth;
};
