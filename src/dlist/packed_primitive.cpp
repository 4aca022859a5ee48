// Draws packed primitives. Their vertices are written straight into the vertex cache, with no call
// through the dispatch table for any of them.
#include "dlist/packed_primitive.h"

#include <algorithm>

#include "core/command.h"
#include "dlist/optimizer.h"

namespace {

void applyPackedColor(GlContext* gc, const GlPackedPrimitive* primitive, GLint i) {
  const GLfloat* rgb = primitive->colors + 3 * i;
  gc->state.current.color = {rgb[0], rgb[1], rgb[2], 1.0f};
  gc->procs.applyColor(gc);
}

void takeNormal(GlCoord* normal, const GlPackedPrimitive* primitive, GLint i) {
  std::copy_n(primitive->normals + 3 * i, 3, normal->data());
}

GlCoord texCoordOf(const GlPackedPrimitive* primitive, GLint i) {
  return {primitive->texcoords[2 * i], primitive->texcoords[2 * i + 1], 0.0f, 1.0f};
}

// kSaved names the attributes that the records must get, from the primitive or else from the current state.
template <GLuint kSaved, bool kPackedColors>
void fillCache(GlContext* gc, const GlPackedPrimitive* primitive) {
  GlVertexCache& cache = gc->vertexCache;
  const GlCurrentState& current = gc->state.current;
  const GLuint flags = current.edgeFlag | kVertexSize3;
  const GLfloat* position = primitive->vertices;
  cache.sizeMask = kSawSize3;

  for (GLint i = 0; i < primitive->vertexCount; ++i, position += 3) {
    // Before the vertex is counted: under colour material this lights the vertices that the cache holds.
    if constexpr (kPackedColors) applyPackedColor(gc, primitive, i);
    if (cache.count == kVertexBatchSize) __glProcessVertexCacheLock(gc, GlFlushKind::kFull);

    GlVertex& v = cache.buffer[cache.count++];
    v.object = {position[0], position[1], position[2], 1.0f};
    v.flags = flags;
    if constexpr (kSaved & kArrayColor) v.colors[kFrontFace] = current.scaledColor;
    if constexpr (kSaved & kArrayNormal)
      primitive->normals ? takeNormal(&v.normal, primitive, i) : void(v.normal = current.normal);
    if constexpr (kSaved & kArrayTexCoord)
      v.texture = primitive->texcoords ? texCoordOf(primitive, i) : current.texture;
  }
}

template <GLuint kSaved>
void __glle_PackedPrimRenderer(GlContext* gc, const GlPackedPrimitive* primitive) {
  primitive->colors ? fillCache<kSaved, true>(gc, primitive) : fillCache<kSaved, false>(gc, primitive);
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

void drawThroughCache(GlContext* gc, const GlPackedPrimitive* primitive) {
  const GLint last = primitive->vertexCount - 1;

  // Testing the box pays only when the batch before was out of sight too.
  if ((gc->vertexArray.batchAnd & kClipCodeBits) && DLOClipPrimitive1(gc, primitive)) {
    if (primitive->colors) applyPackedColor(gc, primitive, last);
  } else {
    __glim_VertexCacheBegin(primitive->mode);
    gc->vertexCache.listProc(gc, primitive);
    __glim_VertexCacheEnd();
  }

  if (primitive->normals) takeNormal(&gc->state.current.normal, primitive, last);
  if (primitive->texcoords) gc->state.current.texture = texCoordOf(primitive, last);
}

}  // namespace

constinit const std::array<GlPackedPrimitiveProc, 8> DLOProcs = {nullptr,
                                                                 __glle_PackedPrimRenderer<1>,
                                                                 __glle_PackedPrimRenderer<2>,
                                                                 __glle_PackedPrimRenderer<3>,
                                                                 __glle_PackedPrimRenderer<4>,
                                                                 __glle_PackedPrimRenderer<5>,
                                                                 __glle_PackedPrimRenderer<6>,
                                                                 __glle_PackedPrimRenderer<7>};

const GLubyte* ZEL_FASTCALL __glle_PackedPrim(GlContext* gc, const GLubyte* payload) {
  const auto* primitive = reinterpret_cast<const GlPackedPrimitive*>(payload);

  // The context that runs a shared list need not be like the one that compiled it.
  const bool cacheServes = gc->vertexCache.enabled && gc->modes.rgbMode && gc->beginMode != kInsideBegin;
  cacheServes ? drawThroughCache(gc, primitive) : replayCommands(gc, primitive);
  return payload + sizeof *primitive;
}

// What was out of sight before a list says nothing about the list.
const GLubyte* ZEL_FASTCALL __glle_DLOInit(GlContext* gc, const GLubyte* payload) {
  gc->vertexArray.batchAnd = 0;
  return payload;
}
