// Boils the state down to the key of a vertex routine, and finds or generates that routine.
#include "codegen/vertex_compiler.h"

#include "codegen/vertex_generator.h"
#include "core/context.h"

namespace {

// The attributes that a routine can compute itself. Only the plainest lighting is compiled; the rest is
// left to lazy validation.
GLuint what_needs(const GlContext* gc) {
  if (!gc->enabled(kEnableLighting) || gc->enabled(kEnableFog | kEnableNormalize)) return 0;
  if (gc->inMode(kModeTwoSided) || gc->transform.modelView.top->matrix.type == kMatrixGeneral) return 0;
  for (const GlLightSourceCache* light = gc->light.enabled; light; light = light->next) {
    // One slow light leaves the whole colour to lazy validation: a routine sums its lights before
    // it sets kHasFrontColor, so it cannot light a vertex in part.
    if (light->slow) return 0;
  }
  return kHasFrontColor;
}

// With GL_ALWAYS and no depth writes, z neither rejects a fragment nor gets stored, so
// windowCoordinates can stop after x and y.
bool depthMatters(const GlContext* gc) {
  return gc->inMode(kModeDepthTest) && (gc->state.depth.writeMask || gc->state.depth.func != GL_ALWAYS);
}

// The types from non-rotating on are all transformed alike, so they share routines.
uint8_t transformKind(const GlMatrix& matrix) {
  return matrix.type < kMatrix2DNonRotating ? matrix.type : kMatrix2DNonRotating;
}

void describeArrays(const GlContext* gc, GLuint selector, GlVcacheKey* key) {
  const GlVertexArrayState& arrays = gc->vertexArray.client;
  const auto source = [&](bool needed, GLuint arrayBit, const GlVertexArray& array, GLint size) {
    if (!needed) return GlAttributeSource{};
    // Size and stride are zeroed, so a disabled array's leftovers cannot make two equal routines
    // look different.
    if (!(gc->vertexArray.arraysRead & arrayBit)) return GlAttributeSource{GlAttributeSource::kCurrent, 0, 0};
    return GlAttributeSource{array.type, size, array.stride};
  };

  key->vertex = source(true, kArrayVertex, arrays.vertex, arrays.vertex.size);
  // The selector has no bit for normals, so the compile index decides.
  key->normal = source(gc->vertexArray.compileIndex & kArrayNormal, kArrayNormal, arrays.normal, 3);
  key->color = key->colorIndex ? source(selector & kArrayColor, kArrayIndex, arrays.index, 1)
                               : source(selector & kArrayColor, kArrayColor, arrays.color, arrays.color.size);
  key->texture = source(selector & kArrayTexCoord, kArrayTexCoord, arrays.texCoord, arrays.texCoord.size);
}

GlVcacheKey make_key(const GlContext* gc, GLint size, GLuint selector) {
  const GlMatrixStackEntry* modelView = gc->transform.modelView.top;
  GlVcacheKey key{};
  // The address is part of the key because the matrix elements are read through it at run time.
  // New values there need no new routine, but another stack entry does.
  key.modelView = modelView;
  key.size = size;
  key.inPlace = selector & kCompileInPlace;
  key.colorIndex = gc->modes.colorIndexMode;
  key.mvpType = transformKind(modelView->mvp);
  key.modelViewType = transformKind(modelView->matrix);
  key.clipPlanes = gc->state.enables.clipPlanes;
  key.cull = gc->vertexArray.culling.enabled;
  key.cullFromPoint = key.cull && gc->vertexArray.culling.fromPoint;
  key.lighting = what_needs(gc) & kHasFrontColor;
  // Without compiled lighting the light mask is dropped, so toggling lights does not cause misses.
  key.lights = key.lighting ? gc->state.enables.lights : 0;
  key.windowZ = depthMatters(gc);
  // Needs key.colorIndex already set. In place, the sources stay kUnused and no array code is
  // emitted.
  if (!key.inPlace) describeArrays(gc, selector, &key);
  return key;
}

}  // namespace

GlCompileProc __glGenerateCompileVcache(GlContext* gc, GLint size, GLuint selector) {
  GlVcacheRoutineCache& cache = gc->code.vertexRoutines;
  const GlVcacheKey key = make_key(gc, size, selector);
  bool hit;
  const int slot = gimme_space(gc, key, &hit);

  // A miss never lands on an installed routine, so the code overwritten here is not in use.
  void* entry = hit ? cache.routine(slot) : VertexGenerator(gc, key, cache.routine(slot)).generate();
  // The slot already bears the key; left there, the next lookup would hit and return code that was
  // never completed.
  if (!entry) cache.keys[slot] = {};
  return reinterpret_cast<GlCompileProc>(entry);
}
