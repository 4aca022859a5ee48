// The vertex cache: its glBegin, glVertex and glEnd, the flush that draws a batch, and the pick that
// patches those commands into the dispatch table.

#include "geometry/vertex_cache.h"

#include "base/environment.h"
#include "codegen/vertex_compiler.h"
#include "core/command.h"
#include "core/locks.h"
#include "core/picks.h"
#include "dlist/packed_primitive.h"
#include "geometry/attribute_loads.h"
#include "geometry/compile_elements.h"
#include "geometry/vertex_batch.h"
#include "geometry/vertex_buffer.h"
#include "geometry/vertex_save.h"
#include "geometry/vertex_validation.h"

namespace {

// Also the offset into the compile table: sizes 2, 3 and 4 use entries 0, 1 and 2.
constexpr GLint kSmallestVertex = 2;

bool generatedRoutinesDisabled;

// Installs the generated routine for the current state in its own place, and runs it.
template <GLint kSize>
void ZEL_FASTCALL CompileElementsVcacheWrapper(GlContext* gc, GLuint slot, GLuint element, GLint count) {
  // A null result puts the general procedure in the slot, so generation is not tried again until
  // pickCompileProcs brings the wrapper back. drawCachedVertices copied the slot before this ran,
  // so the replacement counts from the next flush.
  const GlCompileProc generated = __glGenerateCompileVcache(gc, kSize, kCompileInPlace);
  const GlCompileProc compile = generated ? generated : __glCompileElements_NoCopy;
  gc->vertexCache.compile[kSize - kSmallestVertex] = compile;
  compile(gc, slot, element, count);
}

// Records hold all four coordinates, so the procedures for the largest size serve a mixture.
GLint largestVertexSize(const GlVertexCacheState& cache) {
  // The mask covers the whole primitive, not just this batch, because carried vertices keep their
  // size. With glVertex2 and glVertex4 calls it is 0x5, which gives 4; 0x3 gives 3.
  if (cache.sizeMask & kSawSize4) return 4;
  return cache.sizeMask & kSawSize3 ? 3 : 2;
}

void drawCachedVertices(GlContext* gc) {
  const GlVertexCacheState& cache = gc->vertexCache;
  GlVertexArrayMachine& arrays = gc->vertexArray;

  // The loan is declared after the lock and so ends first: the arrays' own settings are back
  // before the lock is released.
  RenderLock lock(gc);
  VertexBufferLoan loan(arrays);
  arrays.vertexSize = largestVertexSize(cache);
  arrays.compile =
      cache.validatedUpTo ? __glCompileElements_NoCopy : cache.compile[arrays.vertexSize - kSmallestVertex];
  arrays.silhouette = __glCompileElementsSilhouette_NoCopy;
  // Starting at 0 with no index list makes element and slot numbers the same, as compiling in
  // place requires.
  arrays.draw[cache.mode](gc, 0, cache.count, nullptr);
}

void __glVcacheEnd(GlContext* gc) { __glProcessVertexCacheLock(gc, GlFlushKind::kEnd); }

// Resumes where the last call stopped, so each vertex is lit once. With 10 cached and 6 done, it
// handles vertices 6 to 9.
void __glMatValidateVcache(GlContext* gc) {
  GlVertexCacheState& cache = gc->vertexCache;
  for (; cache.validatedUpTo < cache.count; ++cache.validatedUpTo) {
    GlVertex* v = &cache.buffer[cache.validatedUpTo];
    __glCullCachedVertex(gc, v);
    validateVertex(gc, v, gc->needs.smoothExtra);
  }
}

template <int N>
void APIENTRY __glim_VertexCache(const GLfloat* position) {
  GlContext* gc = currentContext();
  GlVertexCacheState& cache = gc->vertexCache;
  // One comparison serves two cases: a full cache, and a call outside a primitive, where count and
  // limit are both 0.
  if (cache.count == cache.limit) [[unlikely]] {
    // Outside a primitive the buffer may hold a locked range, which a stray vertex must not touch.
    if (cache.limit == 0) return;
    __glProcessVertexCacheLock(gc, GlFlushKind::kFull);
  }

  // The flags are assigned, not merged. Bits left by the slot's previous vertex would make
  // missingAttributes take stale results for finished ones.
  GlVertex* v = &cache.buffer[cache.count++];
  v->flags = gc->state.current.edgeFlag | vertexSizeFlag(N);
  v->object = loadCoord<GLfloat, N>(position);
  cache.sizeMask |= kSawSize2 << (N - kSmallestVertex);
  cache.save(gc, v);
}

// Every pick puts the wrappers back, which drops routines generated for an earlier state. Feedback
// and selection use the general procedure.
void pickCompileProcs(GlContext* gc) {
  const bool generate = gc->renderMode == GL_RENDER && !generatedRoutinesDisabled;
  GlCompileProc* compile = gc->vertexCache.compile;
  compile[0] = generate ? CompileElementsVcacheWrapper<2> : __glCompileElements_NoCopy;
  compile[1] = generate ? CompileElementsVcacheWrapper<3> : __glCompileElements_NoCopy;
  compile[2] = generate ? CompileElementsVcacheWrapper<4> : __glCompileElements_NoCopy;
}

}  // namespace

void __glInitVertexCacheState(GlContext* gc) {
  generatedRoutinesDisabled = environmentSwitch("__GL_DISABLE_OG_VCACHE", generatedRoutinesDisabled);
  gc->vertexCache.enabled = environmentSwitch("__GL_VCACHE", true);
  if (!gc->vertexCache.enabled) return;

  // __glim_VertexCacheBegin has already set up the cache when it calls these, so there is nothing
  // left for them to do.
  for (GlContextProc& begin : gc->procs.beginPrim) begin = __glNop;
  gc->procs.endPrim = __glVcacheEnd;
}

void __glGenericPickVcacheProcs(GlContext* gc) {
  GlDispatchTable* table = gc->immedDispatch;
  table->Begin = __glim_VertexCacheBegin;
  table->End = __glim_VertexCacheEnd;
  table->Vertex2fv = __glim_VertexCache<2>;
  table->Vertex3fv = __glim_VertexCache<3>;
  table->Vertex4fv = __glim_VertexCache<4>;

  gc->vertexCache.listProc = DLOProcs[__glNeededVertexAttributes(gc)];
  gc->procs.matValidate = __glMatValidateVcache;
  pickCompileProcs(gc);
}

void __glProcessVertexCacheLock(GlContext* gc, GlFlushKind kind) {
  GlVertexCacheState& cache = gc->vertexCache;
  GlVertexArrayMachine& arrays = gc->vertexArray;
  if (cache.count == 0) return;

  const bool goesOn = kind == GlFlushKind::kFull;
  // toBeContinued holds only during this draw. continuation outlasts it, to tell the next flush
  // that its batch does not open the primitive.
  arrays.toBeContinued = goesOn;
  drawCachedVertices(gc);
  arrays.toBeContinued = false;
  arrays.continuation = goesOn;

  // This must follow the draw, since carrying overwrites the first records.
  cache.count = goesOn ? carryVertices(cache.buffer, cache.count, cache.mode) : 0;
  // A carried vertex is still unlit if all its primitives were rejected.
  cache.validatedUpTo = 0;
}

void APIENTRY __glim_VertexCacheBegin(GLenum mode) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  // The modes run from 0 to GL_POLYGON, so this check also keeps the later indexing of beginPrim
  // and draw within range.
  if (mode > GL_POLYGON) return __glSetError(GL_INVALID_ENUM);

  GlVertexCacheState& cache = gc->vertexCache;
  cache.mode = mode;
  cache.limit = kVertexBatchSize;
  cache.sizeMask = 0;
  gc->vertexArray.continuation = false;
  gc->beginMode = kInsideBegin;
  gc->procs.beginPrim[mode](gc);
}

void APIENTRY __glim_VertexCacheEnd() {
  GlContext* gc = currentContext();
  if (gc->beginMode != kInsideBegin) return __glSetError(GL_INVALID_OPERATION);

  // The flush comes before the limit drops to 0; from then on a stray glVertex returns without
  // storing.
  gc->procs.endPrim(gc);
  gc->vertexCache.limit = 0;
  gc->vertexArray.continuation = false;
  leavePrimitive(gc);
}
