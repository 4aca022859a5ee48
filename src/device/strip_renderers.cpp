// The renderers of line and triangle strips, which write each shared vertex once. A batch that needs
// clipping, or that no DMA buffer can hold, goes primitive by primitive instead.

#include <type_traits>

#include "device/chip_vertex.h"
#include "device/dma.h"
#include "device/renderers.h"
#include "geometry/draw_vertexes.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_validation.h"
#include "raster/triangle.h"

using namespace zel64;

namespace {

// A batch that came without an index list, whose records therefore follow each other in memory.
struct VertexRun {
  explicit VertexRun(const GlVertexBatch& batch) : first(batch[0]), count(batch.count()) {}

  GlVertex* begin() const { return first; }
  GlVertex* end() const { return first + count; }

  bool needsClipping() const {
    GLuint flags = 0;
    for (const GlVertex& v : *this) flags |= v.flags;
    return flags & kClipOrCullBits;
  }

  GlVertex* first;
  GLint count;
};

// Needs of no more than the front colour mean no lighting and no fog, and so nothing to work out.
GLuint stripNeeds(const GlContext* gc) {
  const GLuint needs = gc->needs.face[kFrontFace];
  return needs == kHasFrontColor ? 0 : needs;
}

void writeLineVertex(LineVertex* out, const GlContext* gc, const GlVertex* v, uint32_t color) {
  writePosition(out, gc->device, v, v->window.z);
  out->color = color;
}

bool postSmoothLines(GlContext* gc, const VertexRun& run) {
  LineVertex* out = GET_LINE_DMA_DATA_SPACE(gc, run.count);
  if (!out) return false;
  const GLuint needs = stripNeeds(gc);
  for (GlVertex& v : run) {
    validateVertex(gc, &v, needs);
    writeLineVertex(out++, gc, &v, chipColorWord(v.colors[kFrontFace]));
  }
  return true;
}

// Each segment has the colour of its end, so neighbours cannot share a vertex.
bool postFlatLines(GlContext* gc, const VertexRun& run) {
  const GLuint needs = stripNeeds(gc);
  for (GlVertex* v = run.begin() + 1; v != run.end(); ++v) {
    LineVertex* out = GET_LINE_DMA_DATA_SPACE(gc, 2);
    if (!out) break;
    validateVertex(gc, v, needs);
    const uint32_t color = chipColorWord(v->colors[kFrontFace]);
    writeLineVertex(&out[0], gc, v - 1, color);
    writeLineVertex(&out[1], gc, v, color);
  }
  return true;
}

// Culling is the chip's. Triangles without area, which join one strip to the next, are left out here, and
// with them any vertex that only they use.
template <bool kTexture>
bool postTriangles(GlContext* gc, const VertexRun& run) {
  if (gc->inMode(kModeTwoSided)) return false;
  uint32_t* list = GET_TRISTRIP_DMA_DATA_SPACE(gc, run.count);
  if (!list) return false;

  GlZelContext& device = gc->device;
  const GLuint needs = stripNeeds(gc);
  const uint32_t busDelta = device.busDelta;
  auto* lowest = reinterpret_cast<TriangleVertex*>(device.dmaBuffer.end);

  // One pass over the vertices. Bit 0 of `used` says whether the triangle that starts at vertex p has
  // area, bits 1 and 2 the same of the two triangles before it; vertex p is written when any has. An
  // area is tested by its bits: it is nonzero or NaN unless all but the sign are clear. Every other
  // triangle swaps its first two vertices, so the vertices go in pairs, each with its own swap.
  uint32_t used = 0;
  GlVertex* const end = run.end();
  const auto post = [&](GlVertex* p, auto swap) {
    used = (used << 1 & 6) | (p + 2 < end && (floatBits(signedArea(p[0], p[1], p[2])) & ~kFloatSignBit));
    if (!used) return;

    validateVertex(gc, p, needs);
    writePosition(--lowest, device, p, p->window.z);
    lowest->color = chipColorWord(p->colors[kFrontFace]);
    if constexpr (kTexture) {
      writeTexture(lowest, p);
    } else {
      lowest->inverseW = p->window.w;
    }
    if (!(used & 4)) return;

    // The triangle's vertices are the last three written.
    const uint32_t newest = reinterpret_cast<uintptr_t>(lowest) + busDelta;
    list[0] = newest + 2 * sizeof(TriangleVertex) - swap;
    list[1] = newest + sizeof(TriangleVertex) + swap;
    list[2] = newest;
    list += 3;
  };
  constexpr std::integral_constant<uint32_t, 0> kEven;
  constexpr std::integral_constant<uint32_t, sizeof(TriangleVertex)> kOdd;
  GlVertex* p = run.begin();
  for (; end - p >= 2; p += 2) {
    post(p, kEven);
    post(p + 1, kOdd);
  }
  if (p != end) post(p, kEven);
  device.dmaBuffer.write = list;
  device.dmaBuffer.end = reinterpret_cast<uint32_t*>(lowest);
  dropEmptyPost(gc);
  return true;
}

template <GLenum kMode, bool (*kPost)(GlContext*, const VertexRun&)>
void renderStrip(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  constexpr auto drawOneByOne = kMode == GL_LINE_STRIP ? __glDrawLineStripBatch : __glDrawTriangleStripBatch;
  for (GlVertexBatch batch(gc, kMode, first, count, indices); batch.next();) {
    const VertexRun run(batch);
    if (indices || run.needsClipping() || !kPost(gc, run)) drawOneByOne(gc, batch);
  }
}

constexpr GlDrawVertexesProc __glZelRenderLineStripAGZ = renderStrip<GL_LINE_STRIP, postSmoothLines>;
constexpr GlDrawVertexesProc __glZelRenderLineStripAZ = renderStrip<GL_LINE_STRIP, postFlatLines>;

}  // namespace

constexpr decltype(LineStripsLookup) LineStripsLookup = [] {
  std::remove_const_t<decltype(LineStripsLookup)> table{};
  for (uint32_t index = 0; index < table.size(); ++index) {
    table[index] = index & kPipeIndexGouraud ? __glZelRenderLineStripAGZ : __glZelRenderLineStripAZ;
  }
  return table;
}();

void __glZelRenderTriStripSmoothGZB(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  renderStrip<GL_TRIANGLE_STRIP, postTriangles<false>>(gc, first, count, indices);
}

void __glZelRenderTriStripSmoothTGZB(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  renderStrip<GL_TRIANGLE_STRIP, postTriangles<true>>(gc, first, count, indices);
}
