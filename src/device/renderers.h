// The renderers, which write vertices into the DMA buffer, and the tables that validation picks them from.
#pragma once

#include <array>

#include "core/context.h"

template <class Renderer>
struct GlZelPipeChoice {
  zel64::Pipe pipe;
  Renderer renderer;
};

// Indexed by GlZelPipeIndex bits.
extern const std::array<GlZelPipeChoice<GlTriangleProc>, kPipeIndexCount> vexaTriPipeLookup;
extern const std::array<GlZelPipeChoice<GlLineProc>, kPipeIndexCount> vexaLinePipeLookup;

// The same, without kPipeIndexNull.
extern const std::array<GlDrawVertexesProc, 2 * kPipeIndexOffset> LineStripsLookup;

// For filled, smooth-shaded triangles without polygon offset; the second is textured.
void __glZelRenderTriStripSmoothGZB(GlContext* gc, GLint first, GLint count, const GLint* indices);
void __glZelRenderTriStripSmoothTGZB(GlContext* gc, GLint first, GLint count, const GLint* indices);
