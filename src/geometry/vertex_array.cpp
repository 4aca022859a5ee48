// The life of the vertex arrays' machinery, and the picks that decide how vertices come in: which
// attributes they carry, which procedures compile them, and whether a locked range gets slots of its own.

#include "geometry/vertex_array.h"

#include "base/environment.h"
#include "core/memory.h"
#include "core/picks.h"
#include "geometry/clip_check.h"
#include "geometry/compile_elements.h"
#include "geometry/draw_vertexes.h"
#include "geometry/element_copies.h"
#include "geometry/vertex_buffer.h"
#include "geometry/vertex_save.h"
#include "geometry/vertex_validation.h"

namespace {

constexpr GLint kMaxCarriedVertices = 2;
constexpr GLint kBufferGrowthBytes = 4096;

bool generatedRoutinesDisabled;

GlVertexCulling pickCulling(const GlContext* gc) {
  if (!gc->enabled(kEnableCullVertex)) return {};
  const GlCullVertexState& state = gc->state.cullVertex;
  const GLenum face = gc->state.polygon.cullFace;
  return {.enabled = true,
          .fromPoint = (state.givenInObjectSpace ? state.objectPosition : state.eyePosition).w != 0,
          .frontFlags = face != GL_BACK ? GLuint{kVertexCulled} : 0,
          .backFlags = face != GL_FRONT ? GLuint{kVertexCulled} : 0};
}

GLint pickCompileIndex(const GlContext* gc) {
  const GlPolygonState& polygon = gc->state.polygon;
  const bool showsEdges = polygon.frontMode != GL_FILL || polygon.backMode != GL_FILL;
  if (showsEdges || gc->renderMode == GL_FEEDBACK) return GlVertexArrayMachine::kCompileAll;
  return __glNeededVertexAttributes(gc);
}

GLuint neededArrays(const GlContext* gc) {
  const GLint index = gc->vertexArray.compileIndex;
  GLuint needed = index == GlVertexArrayMachine::kCompileAll ? kEveryAttribute | kArrayEdgeFlag : index;
  if (!gc->modes.rgbMode && (needed & kArrayColor)) needed ^= kArrayColor | kArrayIndex;
  return needed | kArrayVertex;
}

void pickCopies(GlContext* gc) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  const GlVertexArrayState& client = arrays.client;
  const GLuint needed = neededArrays(gc);

  arrays.arraysRead = 0;
  const auto pick = [&](GlArrayBits bit, const GlVertexArray& array, GlCopyElementProc fromCurrent) {
    if (!(needed & client.enables & bit) || !array.pointer) return fromCurrent;
    arrays.arraysRead |= bit;
    return array.copy;
  };
  arrays.copies = {.vertex = pick(kArrayVertex, client.vertex, __glNop),
                   .normal = pick(kArrayNormal, client.normal, CopyCurrentNormal),
                   .color = pick(kArrayColor, client.color, CopyCurrentColor),
                   .index = pick(kArrayIndex, client.index, CopyCurrentIndex),
                   .texCoord = pick(kArrayTexCoord, client.texCoord, CopyCurrentTexCoord),
                   .edgeFlag = pick(kArrayEdgeFlag, client.edgeFlag, CopyCurrentEdgeFlag)};
  arrays.currentRead = needed & ~arrays.arraysRead;
}

void pickCompileProc(GlContext* gc) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  // Generated routines copy no edge flags.
  const bool generate = !generatedRoutinesDisabled && gc->renderMode == GL_RENDER &&
                        arrays.compileIndex != GlVertexArrayMachine::kCompileAll;
  arrays.tableCompile = __glPickTableCompileProc(gc);
  arrays.pickedCompile = generate ? CompileElementsVarrayWrapper : arrays.tableCompile;
  forgetGeneratedArrayRoutine(arrays);
}

// A range that there is no room for is drawn in batches, as if it were not locked.
void pickSlots(GlContext* gc) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  const GlVertexArrayState& client = arrays.client;
  arrays.lockedSlots =
      client.lockCount > 0 && !arrays.byElement && AllocateVbuf(gc, client.lockFirst, client.lockCount);
  if (!arrays.lockedSlots) AllocateVbuf(gc, 0, 0);
  arrays.compileNeeded = true;
}

bool growBuffer(GlContext* gc, GLint count) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  const CheckedSize bytes = (CheckedSize(count) * sizeof(GlVertex)).roundedUpTo(kBufferGrowthBytes);
  if (!bytes.valid()) return false;
  const GLint capacity = bytes.value() / sizeof(GlVertex);
  if (!reallocate(gc, arrays.buffer, capacity)) return false;

  arrays.capacity = capacity;
  for (GlVertex* v = arrays.buffer; v != arrays.buffer + capacity; ++v) v->color = &v->colors[kFrontFace];
  gc->vertexCache.buffer = arrays.buffer;
  return true;
}

void pickAssemblyEntries(GlDispatchTable* table) {
  table->Begin = __glim_Begin;
  table->End = __glim_End;
  table->Vertex2fv = __glim_Vertex2fv;
  table->Vertex3fv = __glim_Vertex3fv;
  table->Vertex4fv = __glim_Vertex4fv;
}

}  // namespace

bool AllocateVbuf(GlContext* gc, GLint firstSlot, GLint count) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  if (count > arrays.capacity && !growBuffer(gc, count)) return false;
  arrays.vertexBase = reinterpret_cast<uintptr_t>(arrays.buffer) - firstSlot * sizeof(GlVertex);
  return true;
}

bool __glInitVertexArrayState(GlContext* gc) {
  generatedRoutinesDisabled = environmentSwitch("__GL_DISABLE_OG_VARRAY", generatedRoutinesDisabled);

  GlVertexArrayMachine& arrays = gc->vertexArray;
  __glInitClientArrays(&arrays.client);
  for (GLint mode = 0; mode < kPrimitiveModeCount; ++mode) arrays.draw[mode] = __glDrawVertexes[mode];
  // These stand until a device puts its traps in front of the strips.
  arrays.lineStrip = {__glDrawVertexes_Lstrip, __glDrawVertexes_Lstrip};
  arrays.triangleStrip = {__glDrawVertexes_Tstrip, __glDrawVertexes_Tstrip};
  arrays.silhouette = CompileElementsSilhouette;
  return AllocateVbuf(gc, 0, kMaxCarriedVertices + kVertexBatchSize);
}

void __glFreeVertexArrayState(GlContext* gc) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  release(gc, arrays.buffer);
  release(gc, arrays.wideIndices);
  arrays.capacity = arrays.wideIndexCapacity = 0;
  arrays.vertexBase = 0;
  gc->vertexCache.buffer = nullptr;
}

void __glInvalidateLockedVertices(GlContext* gc) { gc->vertexArray.compileNeeded = true; }

// Also runs at every change of the model-view-projection product.
void __glGenericPickVertexProcs(GlContext* gc) {
  __glPickClipCheckProcs(gc);
  __glPickValidateVertexProcs(gc);
  __glPickSaveProcs(gc);
  forgetGeneratedArrayRoutine(gc->vertexArray);
  __glInvalidateLockedVertices(gc);
  if (gc->vertexCache.enabled) return gc->procs.pickVcacheProcs(gc);
  pickAssemblyEntries(gc->immedDispatch);
}

void __glGenericPickVertexArrayProcs(GlContext* gc) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  arrays.culling = pickCulling(gc);
  arrays.compileIndex = pickCompileIndex(gc);
  arrays.lockMask = lowBitsMask(kPrimitiveModeCount);
  __glGenericPickVertexArrayEnables(gc);
}

void __glGenericPickVertexArrayEnables(GlContext* gc) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  arrays.vertexSize = arrays.client.vertex.size;
  pickCopies(gc);
  // Colours that change the material have to arrive between their vertices.
  const bool colorsChangeMaterial = gc->enabled(kEnableLighting) && gc->enabled(kEnableColorMaterial);
  arrays.byElement = colorsChangeMaterial || !(arrays.arraysRead & kArrayVertex);
  pickCompileProc(gc);
  pickSlots(gc);
}
