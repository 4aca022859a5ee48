// Creating and destroying what the core keeps in a context, and its generic set of procedures.
#include "core/life_cycle.h"

#include "core/arena.h"
#include "core/attributes.h"
#include "core/begin_end.h"
#include "core/context.h"
#include "core/framebuffer.h"
#include "core/picks.h"

namespace {

// Allocates a context, fills its procedure tables and tears it down again. Creation sets up just
// enough for the record to be freed through its own imports; early initialization and the generic
// procedures then build on it. On the way out __glDestroyContext must run before this export,
// since it needs the record that is freed here.
bool CoreDestroyContext(GlContext* gc) {
  gc->imports.free(gc, gc);
  return true;
}

}  // namespace

GlContext* __glCoreCreateContext(const GlImports* imports, const GlContextModes* modes) {
  // There is no context yet to pass, hence the null first argument.
  auto* gc = static_cast<GlContext*>(imports->calloc(nullptr, 1, sizeof(GlContext)));
  if (!gc) return nullptr;
  gc->imports = *imports;
  gc->modes = *modes;
  gc->exports.destroyContext = CoreDestroyContext;
  return gc;
}

bool __glEarlyInitContext(GlContext* gc) {
  gc->window.biasedX = gc->window.biasedY = kWindowBias;

  gc->exports.copyContext = __glCopyContext;
  gc->exports.dispatchExec = __glDispatchExec;
  gc->exports.beginDispatchOverride = __glBeginDispatchOverride;
  gc->exports.endDispatchOverride = __glEndDispatchOverride;

  GlProcTable& procs = gc->procs;
  // Harmless defaults, so that both slots can be called before real procedures are picked.
  procs.pickColorMaterialProcs = __glNop;
  procs.applyColor = __glNop;
  procs.newArena = __glNewArena;
  procs.deleteArena = __glDeleteArena;
  procs.arenaAlloc = __glArenaAlloc;
  procs.arenaFreeAll = __glArenaFreeAll;

  // Stops at the first failure, so the later parts may never have been set up when the context is
  // destroyed.
  return __glEarlyInitTextureState(gc) && __glInitializeCodeCache(gc) && __glInitDlistState(gc);
}

void __glInitGenericProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  procs.flush = procs.finish = procs.waitIdle = __glNop;
  procs.validate = __glGenericValidate;
  procs.pickPhase1Procs = __glGenericPickPhase1Procs;
  procs.pickPhase2Procs = __glGenericPickPhase2Procs;
  procs.applyViewport = procs.applyScissor = __glGenericApplyViewport;
  procs.lockBuffers = __glLockBuffers;
  procs.unlockBuffers = __glUnlockBuffers;
  __glEndPrim(gc);

  __glInitGeometryProcs(gc);
  __glInitRasterProcs(gc);
  __glInitPixelProcs(gc);
  __glInitTextureProcs(gc);
}

void __glDestroyContext(GlContext* gc) {
  // These calls release what hangs off the record, which itself stays valid throughout.
  __glReleaseCodeCache(gc);
  __glFreeAttributeState(gc);
  __glFreeEvaluatorState(gc);
  __glFreePixelState(gc);
  __glFreeVertexArrayState(gc);
  __glFreeDlistState(gc);
  __glFreeTextureState(gc);
  __glFreeLightState(gc);
}
