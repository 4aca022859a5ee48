// The renderers of single triangles and lines: one template for each, with a variant for every
// combination of texturing, shading and polygon offset.

#include "device/renderers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "device/chip_vertex.h"
#include "device/dma.h"

using namespace zel64;

namespace {

using Axis = GLfloat GlCoord::*;

GLfloat depthSlope(const GlCoord& from, const GlCoord& to, Axis axis) {
  const GLfloat run = to.*axis - from.*axis;
  return run == 0 ? 0 : std::fabs((to.z - from.z) / run);
}

// A line has no plane: its slope along each axis stands in for one.
GLfloat steepestDepthSlope(const GlCoord& a, const GlCoord& b) {
  return std::max(depthSlope(a, b, &GlCoord::x), depthSlope(a, b, &GlCoord::y));
}

// The larger of the plane's two gradients. The slope between two vertices is not the plane's: it leans
// with the third vertex, and may be many times the gradient or none of it.
GLfloat steepestDepthSlope(const GlCoord& a, const GlCoord& b, const GlCoord& c) {
  const GLdouble abx = b.x - a.x, aby = b.y - a.y, abz = b.z - a.z;
  const GLdouble acx = c.x - a.x, acy = c.y - a.y, acz = c.z - a.z;
  const GLdouble area = abx * acy - acx * aby;
  if (area == 0) return 0;
  const GLdouble dzdx = (abz * acy - acz * aby) / area, dzdy = (acz * abx - abz * acx) / area;
  return GLfloat(std::min(std::max(std::fabs(dzdx), std::fabs(dzdy)), GLdouble{FLT_MAX}));
}

// For a line or a triangle, in window z.
template <class... Vertex>
GLfloat __glZelZOffset(const GlContext* gc, const Vertex*... vertices) {
  const GlPolygonState& polygon = gc->state.polygon;
  return gc->device.depthUnitScale * polygon.offsetUnits +
         polygon.offsetFactor * steepestDepthSlope(vertices->window...);
}

template <bool kTexture, bool kGouraud, bool kOffset>
void __glZelRenderTri(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  TriangleVertex* out = GET_TRI_DMA_DATA_SPACE(gc, 3);
  if (!out) return;
  const GLfloat offset = kOffset ? __glZelZOffset(gc, a, b, c) : 0;
  const uint32_t flatColor = kGouraud ? 0 : chipColorWord(*gc->vertex.provoking->color);
  for (const GlVertex* v : {a, b, c}) {
    writePosition(out, gc->device, v, kOffset ? v->window.z + offset : v->window.z);
    out->color = kGouraud ? chipColorWord(*v->color) : flatColor;
    if constexpr (kTexture) writeTexture(out, v);
    ++out;
  }
}

template <bool kGouraud, bool kOffset>
void __glZelRenderLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  LineVertex* out = GET_LINE_DMA_DATA_SPACE(gc, 2);
  if (!out) return;
  const GLfloat offset = kOffset ? __glZelZOffset(gc, a, b) : 0;
  const uint32_t endColor = chipColorWord(*b->color);
  writePosition(&out[0], gc->device, a, kOffset ? a->window.z + offset : a->window.z);
  out[0].color = kGouraud ? chipColorWord(*a->color) : endColor;
  writePosition(&out[1], gc->device, b, kOffset ? b->window.z + offset : b->window.z);
  out[1].color = endColor;
}

// No fragment could pass.
void __glZelRenderTriNull(GlContext*, GlVertex*, GlVertex*, GlVertex*) {}
void __glZelRenderLineNull(GlContext*, GlVertex*, GlVertex*) {}

template <uint32_t kIndex, uint32_t kBit>
constexpr bool kHas = (kIndex & kBit) != 0;

template <uint32_t... kIndex>
constexpr auto triangleChoices(std::integer_sequence<uint32_t, kIndex...>) {
  return std::array{GlZelPipeChoice<GlTriangleProc>{
      kHas<kIndex, kPipeIndexAlpha> ? kPipeAlphaTriangles : kPipeTriangles,
      kHas<kIndex, kPipeIndexNull>
          ? __glZelRenderTriNull
          : __glZelRenderTri<kHas<kIndex, kPipeIndexTexture>, kHas<kIndex, kPipeIndexGouraud>,
                             kHas<kIndex, kPipeIndexOffset>>}...};
}

template <uint32_t... kIndex>
constexpr auto lineChoices(std::integer_sequence<uint32_t, kIndex...>) {
  return std::array{GlZelPipeChoice<GlLineProc>{
      kPipeLines,
      kHas<kIndex, kPipeIndexNull>
          ? __glZelRenderLineNull
          : __glZelRenderLine<kHas<kIndex, kPipeIndexGouraud>, kHas<kIndex, kPipeIndexOffset>>}...};
}

using PipeIndices = std::make_integer_sequence<uint32_t, kPipeIndexCount>;

}  // namespace

constexpr std::array<GlZelPipeChoice<GlTriangleProc>, kPipeIndexCount> vexaTriPipeLookup =
    triangleChoices(PipeIndices{});
constexpr std::array<GlZelPipeChoice<GlLineProc>, kPipeIndexCount> vexaLinePipeLookup =
    lineChoices(PipeIndices{});
