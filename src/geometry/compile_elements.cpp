// Compiling array elements into vertex records. One loop serves all members of the family; they differ
// in the function that fills a record.

#include "geometry/compile_elements.h"

#include <array>
#include <utility>

#include "codegen/vertex_compiler.h"
#include "geometry/attribute_loads.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_projector.h"
#include "geometry/vertex_save.h"

namespace {

using FillProc = void (*)(GlContext* gc, GlVertex* v, GLuint element);

// kVertexCulled or 0, for a vertex whose normal is in object space.
GLuint cullFlags(const GlContext* gc, const GlVertex* v) {
  const GlVertexCulling& culling = gc->vertexArray.culling;
  if (!culling.enabled) return 0;

  GlCoord toward = gc->state.cullVertex.objectPosition;
  if (culling.fromPoint) toward = {toward.x - v->object.x, toward.y - v->object.y, toward.z - v->object.z, 0};
  const GlCoord& n = v->normal;
  const GLfloat facing = roundToFloat((n.y * toward.y + n.z * toward.z) + n.x * toward.x);
  return std::bit_cast<GLint>(facing) > 0 ? culling.frontFlags : culling.backFlags;
}

// Runs the copies for the attributes in kArrays. A culled vertex only gets what its neighbours' primitives
// look at before they complete it.
template <GLuint kArrays, bool kCull>
void copyElement(GlContext* gc, GlVertex* v, GLuint element) {
  const GlVertexArrayState& client = gc->vertexArray.client;
  const GlElementCopies& copies = gc->vertexArray.copies;

  v->flags = vertexSizeFlag(gc->vertexArray.vertexSize);
  copies.vertex(gc, client.vertex.element(element), v);
  if constexpr (kArrays & kArrayEdgeFlag) copies.edgeFlag(gc, client.edgeFlag.element(element), v);
  if constexpr (kArrays & kArrayNormal) {
    copies.normal(gc, client.normal.element(element), v);
    if constexpr (kCull) v->flags |= cullFlags(gc, v);
    if (v->flags & kVertexCulled) return;
  }
  if constexpr (kArrays & kArrayTexCoord) copies.texCoord(gc, client.texCoord.element(element), v);
  if constexpr (kArrays & kArrayIndex) copies.index(gc, client.index.element(element), v);
  if constexpr (kArrays & kArrayColor) copies.color(gc, client.color.element(element), v);
}

// The same without a call, for three-float positions and normals and two-float texture coordinates.
template <GLuint kArrays>
void readFloatElement(GlContext* gc, GlVertex* v, GLuint element) {
  const GlVertexArrayState& client = gc->vertexArray.client;

  v->flags = kVertexSize3;
  v->object = loadCoord<GLfloat, 3>(client.vertex.element(element));
  if constexpr (kArrays & kArrayNormal) {
    v->normal = loadNormal<GLfloat>(client.normal.element(element));
    v->flags |= cullFlags(gc, v);
    if (v->flags & kVertexCulled) return;
  }
  if constexpr (kArrays & kArrayTexCoord)
    v->texture = loadCoord<GLfloat, 2>(client.texCoord.element(element));
}

void keepCachedVertex(GlContext* gc, GlVertex* v, GLuint) { __glCullCachedVertex(gc, v); }

template <FillProc kFill>
void ZEL_FASTCALL CompileElements(GlContext* gc, GLuint slot, GLuint element, GLint count) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  const VertexProjector projector(gc, arrays.vertexSize);
  GLuint flagsAnd = ~0u;

  GlVertex* v = vertexSlot(arrays.vertexBase, slot);
  for (const GlVertex* end = v + count; v != end; ++v) {
    kFill(gc, v, element++);
    if (v->flags & kVertexCulled) continue;
    projector.project(v);
    flagsAnd &= v->flags;
  }
  arrays.batchAnd = flagsAnd;
}

// The index and the colour share a word of the record, so a visual copies only one of them.
template <bool kRgb>
constexpr GLuint arraysOf(GLuint attributes) {
  return kRgb || !(attributes & kArrayColor) ? attributes : (attributes & ~kArrayColor) | kArrayIndex;
}

template <bool kRgb, bool kCull>
constexpr FillProc kCopyAll = copyElement<arraysOf<kRgb>(kEveryAttribute | kArrayEdgeFlag), kCull>;

template <bool kRgb>
constexpr GlCompileProc CompileElementsAll = CompileElements<kCopyAll<kRgb, true>>;

using CompileProcs = std::array<GlCompileProc, kAttributeSetCount>;

template <bool kRgb, GLuint... kIndex>
constexpr CompileProcs makeCompileProcs(std::integer_sequence<GLuint, kIndex...>) {
  return {CompileElements<copyElement<arraysOf<kRgb>(kIndex), true>>...};
}

constexpr CompileProcs withFloatReaders(CompileProcs procs) {
  procs[kArrayNormal] = CompileElements<readFloatElement<kArrayNormal>>;
  procs[kArrayTexCoord] = CompileElements<readFloatElement<kArrayTexCoord>>;
  procs[kArrayNormal | kArrayTexCoord] = CompileElements<readFloatElement<kArrayNormal | kArrayTexCoord>>;
  return procs;
}

// Indexed by the compile index.
constexpr auto kEveryIndex = std::make_integer_sequence<GLuint, kAttributeSetCount>();
constexpr CompileProcs RGBCompileProcs = makeCompileProcs<true>(kEveryIndex);
constexpr CompileProcs CICompileProcs = makeCompileProcs<false>(kEveryIndex);
constexpr CompileProcs RGBInterleavedCompileProcs = withFloatReaders(RGBCompileProcs);
constexpr CompileProcs CIInterleavedCompileProcs = withFloatReaders(CICompileProcs);

// Whether everything needed comes from arrays of the commonest formats, with one stride.
bool readsInterleavedFloats(const GlVertexArrayMachine& arrays) {
  const GlVertexArrayState& client = arrays.client;
  const auto fits = [&](GlArrayBits bit, const GlVertexArray& array, GLint size) {
    if (!(arrays.arraysRead & bit)) return true;
    return array.type == GL_FLOAT && array.size == size && array.stride == client.vertex.stride;
  };
  return arrays.currentRead == 0 && fits(kArrayVertex, client.vertex, 3) &&
         fits(kArrayNormal, client.normal, 3) && fits(kArrayTexCoord, client.texCoord, 2);
}

}  // namespace

GlCompileProc __glPickTableCompileProc(const GlContext* gc) {
  const GlVertexArrayMachine& arrays = gc->vertexArray;
  const bool rgb = gc->modes.rgbMode;
  const GLint index = arrays.compileIndex;

  if (index == GlVertexArrayMachine::kCompileAll)
    return rgb ? CompileElementsAll<true> : CompileElementsAll<false>;
  if (readsInterleavedFloats(arrays))
    return (rgb ? RGBInterleavedCompileProcs : CIInterleavedCompileProcs)[index];
  return (rgb ? RGBCompileProcs : CICompileProcs)[index];
}

void ZEL_FASTCALL CompileElementsVarrayWrapper(GlContext* gc, GLuint slot, GLuint element, GLint count) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  const GLuint selector = arrays.compileIndex & (kArrayColor | kArrayTexCoord);
  arrays.generatedCompile = __glGenerateCompileVcache(gc, arrays.vertexSize, selector);
  arrays.compile = arrays.generatedCompile ? arrays.generatedCompile : arrays.tableCompile;
  arrays.compile(gc, slot, element, count);
}

void CompileElementsIndexed(GlContext* gc, GLuint slot, GLuint position, GLint count, const GLint* indices) {
  // The slot is read at each call, because the first may replace a wrapper.
  const GlCompileProc& compile = gc->vertexArray.compile;
  if (!indices) return compile(gc, slot, position, count);
  for (GLint i = 0; i < count; ++i) compile(gc, slot + i, indices[position + i], 1);
}

void CompileElementsSilhouette(GlContext* gc, GlVertex* v, GLuint element) {
  // The caller may have overridden the edge flag for the primitive in hand.
  constexpr GLuint kKeptFlags = kEdgeFlag | kVertexCulled;
  const GLuint kept = v->flags & kKeptFlags;

  (gc->modes.rgbMode ? kCopyAll<true, false> : kCopyAll<false, false>)(gc, v, element);
  VertexProjector(gc, gc->vertexArray.vertexSize).project(v);
  v->flags = (v->flags & ~kKeptFlags) | kept;
}

void __glCullCachedVertex(const GlContext* gc, GlVertex* v) {
  if (!(v->flags & kHasNormal)) v->flags |= cullFlags(gc, v);
}

void ZEL_FASTCALL __glCompileElements_NoCopy(GlContext* gc, GLuint slot, GLuint element, GLint count) {
  CompileElements<keepCachedVertex>(gc, slot, element, count);
}

void __glCompileElementsSilhouette_NoCopy(GlContext* gc, GlVertex* v, GLuint) {
  VertexProjector(gc, gc->vertexArray.vertexSize).project(v);
}
