// The working state of the software triangle rasterizer: the span that is passing through the span
// pipeline, the two edges being walked, and what the triangle pick derived from the polygon state.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "geometry/vertex.h"

struct GlColorBuffer;

// The most fragments that the pipeline takes at once. Longer rows and lines go through in pieces.
inline constexpr GLint kMaxSpanLength = 2048;
inline constexpr GLint kFragmentsPerMaskWord = 32;
inline constexpr GLint kSpanMaskWords = kMaxSpanLength / kFragmentsPerMaskWord;

// What is interpolated in floating point across a primitive, or the rate at which it changes.
struct GlInterpolants {
  GlColor color;    // Colour-buffer units; in index mode the index is in `r`.
  GLfloat s, t, q;  // Not yet divided by q.
  GLfloat fog;      // The fog factor, or eye z under the fog hint GL_NICEST.
};

// Depth-buffer units in 48.16 fixed point, modulo 2^48 units. Steps keep their fraction, so that z stays
// on the primitive's plane however many fragments and scanlines it is stepped over, and the whole part has
// room for z to run past either end of the range without wrapping back into it.
using GlFixedDepth = uint64_t;
inline constexpr int kFixedDepthFractionBits = 16;
inline constexpr int kFixedDepthWholeBits = 64 - kFixedDepthFractionBits;
inline constexpr uint64_t kFixedDepthWholeUnits = uint64_t{1} << kFixedDepthWholeBits;

// z after `steps` steps, forward or back, in the fixed point's modular arithmetic.
constexpr GlFixedDepth depthAfter(GlFixedDepth z, GlFixedDepth step, GLint steps) {
  return z + static_cast<GlFixedDepth>(steps) * step;
}

// The whole part, limited to [0, maximum]. What lies beyond either end takes the end that is nearer.
constexpr GLuint wholeDepth(GlFixedDepth z, GLuint maximum) {
  const uint64_t whole = z >> kFixedDepthFractionBits;
  if (whole <= maximum) return static_cast<GLuint>(whole);
  return whole - maximum < kFixedDepthWholeUnits - whole ? maximum : 0;
}

// What changes from one span's first fragment to the next one's when the left edge takes a step.
struct GlScanlineStep {
  GlInterpolants values;
  GlFixedDepth z;
  GLuint depthAddress, stencilAddress;  // Bytes.
  GLdouble remainingCount;
};

// Polygon offset can push z out of the depth range, where it no longer fits an integer. The depth
// stages use this record to find the fragments that lie outside, and test a clamp in their place.
struct GlSpanOffset {
  GLuint firstClamp;        // Stands in for z before it enters the range...
  GLuint secondClamp;       // ...and after it has left it.
  GLdouble remainingCount;  // Fragments from the first to where z leaves the range.
  GLdouble fullRangeCount;  // Fragments over which z crosses the whole range.
};

// A row of fragments, or a run of a line's.
struct GlSpanState {
  GLint x, y;  // Of the first fragment, in biased window coordinates.
  GlFixedDepth z;
  GLint length;
  GlInterpolants start;   // At the first fragment.
  GlInterpolants dx, dy;  // Per fragment and per scanline.
  GLdouble dzdx, dzdy;
  GlFixedDepth zStep;  // dzdx.
  GlScanlineStep little, big;
  GlSpanOffset offset;

  // Integers, because a clipped span starts outside its buffers.
  uintptr_t depthAddress, stencilAddress;

  GlColorBuffer* colorBuffer;  // Where the store stage writes.
  bool done;                   // No fragment is left.

  // One bit per fragment, set while it lives, leftmost in the top bit. Valid only once a stage has
  // reported that it removed something.
  GLuint mask[kSpanMaskWords];
  GlColor colors[kMaxSpanLength];
  GlColor savedColors[kMaxSpanLength];  // Between the two passes of GL_FRONT_AND_BACK.
};

// Walks one edge of a triangle, a scanline at a time.
struct GlFillEdge {
  GLint x;
  GLuint fraction;  // Of x, in 31 bits.
  GLint increment;  // Of the fraction; negative for an edge that leans left.
  GLint little;     // The step in x when the fraction does not carry...
  GLint big;        // ...and when it does.
};

// A span is the pixels left.x to right.x - 1.
struct GlFillEdgeState {
  GlFillEdge left, right;
};

// The low four bits of GL_POINT, GL_LINE and GL_FILL.
enum GlPolygonMode : uint8_t { kPolygonPoint, kPolygonLine, kPolygonFill };

inline constexpr GLint kPolygonStippleSize = 32;

struct GlPolygonMachine {
  GlFace faceBySign[2];  // Of a triangle whose area has its sign bit set [0] or clear [1].
  GlFace cullFace;
  GlPolygonMode modeByFace[2];          // Indexed by GlFace.
  GLuint stipple[kPolygonStippleSize];  // Bit 31 - c of a row is its column c.
  GlFillEdgeState edges;
  GlSpanState span;
};
