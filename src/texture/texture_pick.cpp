// The texture picks: which object drawing uses, and the procedures that sample it.
#include "core/context.h"
#include "core/picks.h"
#include "texture/sampling.h"
#include "texture/texture_commands.h"
#include "texture/texture_object.h"

void __glGenericPickTextureEnables(GlContext* gc) {
  GlTextureMachine& machine = gc->texture;
  machine.current = nullptr;
  const GLuint enables = gc->state.enables.texture;
  if (enables & (kEnableTexture1D | kEnableTexture2D)) {
    // An incomplete two-dimensional texture does not fall back on the other.
    const GlTextureKind kind = enables & kEnableTexture2D ? kTexture2D : kTexture1D;
    GlTextureObject* texture = machine.bound[kind];
    // glPopAttrib changes the context's copy alone.
    texture->params = gc->state.texture.targets[kind].params;
    if (__glIsTextureConsistent(gc, texture)) machine.current = texture;
  }
  machine.inUse = machine.current != nullptr;
}

void __glGenericPickTextureProcs(GlContext* gc) {
  GlTextureMachine& machine = gc->texture;
  GlTextureObject* texture = machine.current;
  if (!texture) {
    gc->procs.textureFragment = gc->procs.textureFragmentScaled = nullptr;
    return;
  }
  texture->effectiveBaseFormat = texture->sampledBaseFormat();
  pickLevelOfDetail(gc);
  pickFilters(machine);
  machine.environment = environmentProc(gc->state.texture.env.mode, texture->effectiveBaseFormat);
}

void __glInitTextureProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  procs.pickTextureProcs = __glGenericPickTextureProcs;
  procs.pickCalcTextureProcs = __glGenericPickCalcTextureProcs;
  procs.colorTable = __glColorTableEXT;
  procs.colorSubTable = __glColorSubTableEXT;
}
