// The texture picks: which object drawing uses, and the procedures that sample it.
#include "core/context.h"
#include "core/picks.h"

void __glGenericPickTextureEnables(GlContext* gc) {
  gc->texture.current = nullptr;
  gc->texture.inUse = false;
}

void __glGenericPickTextureProcs(GlContext* gc) {
  gc->procs.textureFragment = gc->procs.textureFragmentScaled = nullptr;
}

void __glInitTextureProcs(GlContext* gc) {
  gc->procs.pickTextureProcs = __glGenericPickTextureProcs;
  gc->procs.pickCalcTextureProcs = __glGenericPickCalcTextureProcs;
}
