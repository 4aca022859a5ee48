// What glColor does beyond storing its arguments: scale the colour for the vertices that follow, feed it
// into the material, or nothing at all.
#include "core/picks.h"
#include "geometry/color.h"
#include "geometry/lighting.h"

namespace {

// Decides what follows a glColor call and carries it out. The pick function installs applyColor,
// which selects the faces, and changeMaterial, which selects the material fields; the first calls
// the second through the table, once for each face. Mode, enables, face and parameter are read at
// pick time, so a change to them needs a new pick.
template <GLuint kChanges>
void ChangeMaterial(GlContext* gc, GlFace face) {
  const GlColor& color = gc->state.current.color;
  GlMaterial& material = gc->state.lighting.materials[face];
  if constexpr (kChanges & kMaterialAmbient) material.ambient = color;
  if constexpr (kChanges & kMaterialDiffuse) material.diffuse = color;
  if constexpr (kChanges & kMaterialSpecular) material.specular = color;
  // Emission is kept in the pipeline's scale, unlike the other three, which take the colour as it
  // is.
  if constexpr (kChanges & kMaterialEmission) __glScaleColorf(&material.emission, color.data());
  // This must follow the assignments, as the caches are to reflect the new fields.
  updateMaterialCaches(gc, face, kChanges);
}

auto chooseChangeMaterial(GLenum parameter) {
  switch (parameter) {
    case GL_AMBIENT: return ChangeMaterial<kMaterialAmbient>;
    case GL_DIFFUSE: return ChangeMaterial<kMaterialDiffuse>;
    case GL_SPECULAR: return ChangeMaterial<kMaterialSpecular>;
    case GL_EMISSION: return ChangeMaterial<kMaterialEmission>;
    default: return ChangeMaterial<kMaterialAmbient | kMaterialDiffuse>;
  }
}

template <GlFace... kFaces>
void __glChangeMaterialColors(GlContext* gc) {
  // Vertices are lit lazily, and those already given belong to the old material.
  if (gc->beginMode == kInsideBegin && gc->needs.smoothExtra) gc->procs.matValidate(gc);
  (gc->procs.changeMaterial(gc, kFaces), ...);
  // Without lighting the material colours no vertex, so the scaled current colour is still needed.
  if (!gc->enabled(kEnableLighting)) __glClampAndScaleColor(gc);
}

GlContextProc chooseApplyColor(const GlContext* gc) {
  if (!gc->modes.rgbMode) return __glNop;
  if (!gc->enabled(kEnableColorMaterial)) {
    // Lit vertices take their colours from the material, which glColor leaves alone here.
    if (gc->enabled(kEnableLighting)) return __glNop;
    return __glClampAndScaleColor;
  }
  switch (gc->state.lighting.colorMaterialFace) {
    case GL_FRONT: return __glChangeMaterialColors<kFrontFace>;
    case GL_BACK: return __glChangeMaterialColors<kBackFace>;
    default: return __glChangeMaterialColors<kFrontFace, kBackFace>;
  }
}

}  // namespace

void __glGenericPickColorMaterialProcs(GlContext* gc) {
  gc->procs.applyColor = chooseApplyColor(gc);
  gc->procs.changeMaterial = chooseChangeMaterial(gc->state.lighting.colorMaterialParam);
}
