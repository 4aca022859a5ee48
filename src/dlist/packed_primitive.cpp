// Draws packed primitives. Their vertices are written straight into the vertex cache, with no call
// through the dispatch table for any of them.
#include "dlist/packed_primitive.h"

#include <algorithm>
#include <span>

#include "core/command.h"
#include "dlist/optimizer.h"
#include "geometry/attribute_loads.h"

namespace {

void applyPackedColor(GlContext* gc, const GlPackedPrimitive* primitive, GLint i) {
  const GLfloat* rgb = primitive->colors + 3 * i;
  gc->state.current.color = {rgb[0], rgb[1], rgb[2], 1.0f};
  gc->procs.applyColor(gc);
}

GlCoord normalOf(const GlPackedPrimitive* primitive, GLint i) {
  return loadNormal<GLfloat>(primitive->normals + 3 * i);
}

GlCoord texCoordOf(const GlPackedPrimitive* primitive, GLint i) {
  return loadCoord<GLfloat, 2>(primitive->texcoords + 2 * i);
}

// Up to `wanted` of the cache's next records, and at least one. The caller must fill them all.
std::span<GlVertex> claimRecords(GlContext* gc, GLint wanted) {
  GlVertexCacheState& cache = gc->vertexCache;
  if (cache.count == kVertexBatchSize) __glProcessVertexCacheLock(gc, GlFlushKind::kFull);
  const std::span<GlVertex> records(cache.buffer + cache.count,
                                    std::min(wanted, kVertexBatchSize - cache.count));
  cache.count += records.size();
  return records;
}

// Fills the records from vertex i on. kSaved names the attributes that they must get; kOwn those of them
// that the primitive holds, the rest coming from the current state.
template <GLuint kSaved, GLuint kOwn>
void fillRecordsFrom(std::span<GlVertex> records, const GlCurrentState& current,
                     const GlPackedPrimitive* primitive, GLint i) {
  const GLuint flags = current.edgeFlag | kVertexSize3;
#pragma GCC unroll 2
  for (GlVertex& v : records) {
    v.object = loadCoord<GLfloat, 3>(primitive->vertices + 3 * i);
    v.flags = flags;
    if constexpr (kSaved & kArrayColor) v.colors[kFrontFace] = current.scaledColor;
    if constexpr (kSaved & kArrayNormal)
      v.normal = kOwn & kArrayNormal ? normalOf(primitive, i) : current.normal;
    if constexpr (kSaved & kArrayTexCoord) {
      v.texture = kOwn & kArrayTexCoord ? texCoordOf(primitive, i) : current.texture;
    }
    ++i;
  }
}

// Whether the primitive holds each attribute is asked once for the records, not for each of them.
template <GLuint kSaved>
void fillRecords(std::span<GlVertex> records, const GlCurrentState& current,
                 const GlPackedPrimitive* primitive, GLint i) {
  const bool normals = (kSaved & kArrayNormal) && primitive->normals;
  const bool texcoords = (kSaved & kArrayTexCoord) && primitive->texcoords;
  constexpr GLuint kBoth = kSaved & (kArrayNormal | kArrayTexCoord);
  if (normals && texcoords) return fillRecordsFrom<kSaved, kBoth>(records, current, primitive, i);
  if (normals) return fillRecordsFrom<kSaved, kBoth & kArrayNormal>(records, current, primitive, i);
  if (texcoords) return fillRecordsFrom<kSaved, kBoth & kArrayTexCoord>(records, current, primitive, i);
  fillRecordsFrom<kSaved, 0>(records, current, primitive, i);
}

template <GLuint kSaved>
void renderPackedPrim(GlContext* gc, const GlPackedPrimitive* primitive) {
  for (GLint i = 0; i < primitive->vertexCount;) {
    // Before the vertex is counted: under colour material this lights the vertices that the cache holds.
    if (primitive->colors) applyPackedColor(gc, primitive, i);
    const std::span<GlVertex> records = claimRecords(gc, primitive->colors ? 1 : primitive->vertexCount - i);
    fillRecords<kSaved>(records, gc->state.current, primitive, i);
    i += records.size();
  }
}

constexpr auto __glle_PackedPrimN = renderPackedPrim<kArrayNormal>;
constexpr auto __glle_PackedPrimC = renderPackedPrim<kArrayColor>;
constexpr auto __glle_PackedPrimNC = renderPackedPrim<kArrayNormal | kArrayColor>;
constexpr auto __glle_PackedPrimT = renderPackedPrim<kArrayTexCoord>;
constexpr auto __glle_PackedPrimNT = renderPackedPrim<kArrayNormal | kArrayTexCoord>;
constexpr auto __glle_PackedPrimCT = renderPackedPrim<kArrayColor | kArrayTexCoord>;
constexpr auto __glle_PackedPrimCAll = renderPackedPrim<kArrayNormal | kArrayColor | kArrayTexCoord>;

// The commonest case: unlit, untextured and all in the current colour. Drawing may change a record's
// colour, so every batch gets it afresh.
void __glle_PackedPrimCopt(GlContext* gc, const GlPackedPrimitive* primitive) {
  const GlColor color = gc->state.current.scaledColor;
  for (GLint i = 0; i < primitive->vertexCount;) {
    const std::span<GlVertex> records = claimRecords(gc, primitive->vertexCount - i);
    for (GlVertex& v : records) v.colors[kFrontFace] = color;
    fillRecords<0>(records, gc->state.current, primitive, i);
    i += records.size();
  }
}

void drawThroughCache(GlContext* gc, const GlPackedPrimitive* primitive) {
  GlVertexCacheState& cache = gc->vertexCache;
  __glim_VertexCacheBegin(primitive->mode);
  cache.sizeMask = kSawSize3;
  const bool oneColor = cache.listProc == __glle_PackedPrimC && !primitive->colors;
  (oneColor ? __glle_PackedPrimCopt : cache.listProc)(gc, primitive);
  __glim_VertexCacheEnd();
}

// For when the cache cannot take the primitive.
void replayCommands(GlContext* gc, const GlPackedPrimitive* primitive) {
  const GlDispatchTable& gl = gc->dispatch;
  gl.Begin(primitive->mode);
  for (GLint i = 0; i < primitive->vertexCount; ++i) {
    if (primitive->colors) gl.Color3fv(primitive->colors + 3 * i);
    if (primitive->normals) gl.Normal3fv(primitive->normals + 3 * i);
    if (primitive->texcoords) gl.TexCoord2fv(primitive->texcoords + 2 * i);
    gl.Vertex3fv(primitive->vertices + 3 * i);
  }
  gl.End();
}

// Whether the primitive's box lies wholly outside one plane of the view volume.
bool DLOClipPrimitive1(GlContext* gc, const GlPackedPrimitive* primitive) {
  const GlMatrix& mvp = gc->transform.modelView.top->mvp;
  GLuint common = kClipFrustumBits;
  for (int corner = 0; corner < 8 && common; ++corner) {
    GLfloat point[3];
    for (int axis = 0; axis < 3; ++axis) {
      point[axis] = (corner >> axis & 1 ? primitive->boxMax : primitive->boxMin)[axis];
    }
    GlCoord clip;
    mvp.transform3(&clip, point, &mvp);

    GLuint outside = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (clip.data()[axis] < -clip.w) outside |= kClipLeft << 2 * axis;
      if (clip.data()[axis] > clip.w) outside |= kClipRight << 2 * axis;
    }
    common &= outside;
  }
  return common != 0;
}

// Either way the last vertex's attributes become the current ones.
void drawUnlessOutOfSight(GlContext* gc, const GlPackedPrimitive* primitive) {
  const GLint last = primitive->vertexCount - 1;

  // Testing the box pays only when the batch before was out of sight too.
  if ((gc->vertexArray.batchAnd & kClipCodeBits) && DLOClipPrimitive1(gc, primitive)) {
    if (primitive->colors) applyPackedColor(gc, primitive, last);
  } else {
    drawThroughCache(gc, primitive);
  }

  if (primitive->normals) gc->state.current.normal = normalOf(primitive, last);
  if (primitive->texcoords) gc->state.current.texture = texCoordOf(primitive, last);
}

}  // namespace

constinit const std::array<GlPackedPrimitiveProc, 8> DLOProcs = {nullptr,
                                                                 __glle_PackedPrimN,
                                                                 __glle_PackedPrimC,
                                                                 __glle_PackedPrimNC,
                                                                 __glle_PackedPrimT,
                                                                 __glle_PackedPrimNT,
                                                                 __glle_PackedPrimCT,
                                                                 __glle_PackedPrimCAll};

const GLubyte* ZEL_FASTCALL __glle_PackedPrim(GlContext* gc, const GLubyte* payload) {
  const auto* primitive = reinterpret_cast<const GlPackedPrimitive*>(payload);

  // The context that runs a shared list need not be like the one that compiled it.
  const bool cacheServes = gc->vertexCache.enabled && gc->modes.rgbMode && gc->beginMode != kInsideBegin;
  cacheServes ? drawUnlessOutOfSight(gc, primitive) : replayCommands(gc, primitive);
  return payload + sizeof *primitive;
}

// What was out of sight before a list says nothing about the list.
const GLubyte* ZEL_FASTCALL __glle_DLOInit(GlContext* gc, const GLubyte* payload) {
  gc->vertexArray.batchAnd = 0;
  return payload;
}
