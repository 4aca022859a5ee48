// Validation: the first drawing command after a state change turns the dirty bits into mode flags, vertex
// needs and procedures. Phase 1 derives the flags; phase 2 runs the picks whose inputs changed.
#include "core/context.h"
#include "core/picks.h"
#include "geometry/viewport.h"
#include "raster/fragment_store.h"

namespace {

// Nearly every pick reads something that these two stand for.
constexpr GLuint kDirtyMain = kDirtyGeneric | kDirtyLight;

// A function, not a conditional expression, so `bits` is evaluated even when the condition is
// false.
constexpr GLuint when(bool condition, GLuint bits) { return condition ? bits : 0; }

// Alpha counts as needed when it is blended, tested or stored. A cleared alpha mask matters only
// if the buffer stores alpha; otherwise it would turn on write masking for nothing.
GLuint rgbModeFlags(const GlContext* gc) {
  const GlColorBufferState& color = gc->state.colorBuffer;
  const bool storesAlpha = gc->modes.alphaBits > 0;
  const bool masked =
      !color.redMask || !color.greenMask || !color.blueMask || (storesAlpha && !color.alphaMask);
  const bool logicOp = gc->enabled(kEnableColorLogicOp);

  // The logic operation takes precedence over blending: with both enabled, kModeLogicOp is set and
  // kModeBlend is not.
  return kModeRgb | when(logicOp, kModeLogicOp) |
         when(!logicOp && gc->enabled(kEnableBlend), kModeBlend | kModeAlphaNeeded) |
         when(gc->enabled(kEnableAlphaTest), kModeAlphaTest | kModeAlphaNeeded) |
         when(storesAlpha, kModeAlphaNeeded) | when(masked, kModeWriteMask);
}

GLuint indexModeFlags(const GlContext* gc) {
  return when(gc->enabled(kEnableIndexLogicOp), kModeLogicOp) |
         when(gc->state.colorBuffer.indexMask != gc->frontBuffer.redMax, kModeWriteMask);
}

GLuint textureModeFlags(const GlContext* gc) {
  if (!gc->texture.inUse) return 0;
  // With both targets enabled, the 2D texture wins.
  const GlTextureKind kind = gc->state.enables.texture & kEnableTexture2D ? kTexture2D : kTexture1D;
  const GlTextureParams& params = gc->state.texture.targets[kind].params;
  const bool mipmapped = isMipmapFilter(params.minFilter);
  // Perspective is dropped only when the hint is GL_FASTEST and the two filters are equal. A
  // mipmap filter is never a valid magnification filter, so mipmapped textures keep it.
  const bool perspective =
      gc->state.hints.perspectiveCorrection != GL_FASTEST || params.minFilter != params.magFilter;
  return kModeTexture | when(mipmapped, kModeMipmap) | when(perspective, kModeTexturePerspective);
}

// Without a depth buffer the test counts as disabled, and the polygon offset goes with it, since
// it would have no depth to shift.
GLuint depthModeFlags(const GlContext* gc) {
  if (!gc->enabled(kEnableDepthTest) || !gc->modes.haveDepth) return 0;
  const GlPolygonState& polygon = gc->state.polygon;
  const bool offset =
      gc->enabled(kEnableOffsetFill) && (polygon.offsetFactor != 0 || polygon.offsetUnits != 0);
  return kModeDepthTest | kModeDepthIterate | when(offset, kModePolygonOffset);
}

// Fog can be folded into the vertex colours unless a texture is to be fogged too.
GLuint fogModeFlags(const GlContext* gc) {
  if (!gc->enabled(kEnableFog)) return 0;
  const bool fogsTexture = gc->texture.inUse && gc->state.texture.env.mode != GL_ADD;
  if (fogsTexture || gc->state.hints.fog == GL_NICEST) return kModeSlowFog;
  // Fogged vertices can differ in colour even under flat shading, so the colour has to be
  // interpolated.
  return kModeCheapFog | kModeSmoothColor;
}

// Builds the whole word afresh from the state, so a flag whose condition no longer holds
// disappears by itself. Enables for a depth or stencil buffer that the drawable lacks leave no
// flag.
GLuint modeFlags(const GlContext* gc) {
  const GlLightingState& lighting = gc->state.lighting;
  const GLenum drawBuffer = gc->state.colorBuffer.drawBuffer;
  const bool trueColor = gc->frontBuffer.drawableBuffer->elementSize >= 3;

  GLuint flags = gc->modes.rgbMode ? rgbModeFlags(gc) : indexModeFlags(gc);
  flags |= textureModeFlags(gc) | depthModeFlags(gc) | fogModeFlags(gc);
  flags |= when(lighting.shadeModel == GL_SMOOTH, kModeSmoothShading | kModeSmoothColor);
  flags |= when(gc->enabled(kEnableCullFace), kModeCullFace);
  // Elements of size 3 or more are not dithered, even when the application enables it.
  flags |= when(gc->enabled(kEnableDither) && !trueColor, kModeDither);
  flags |= when(gc->enabled(kEnablePolygonStipple), kModePolygonStipple);
  flags |= when(gc->enabled(kEnableLineStipple), kModeLineStipple);
  flags |= when(gc->enabled(kEnableStencilTest) && gc->modes.haveStencil, kModeStencilTest);
  flags |= when(gc->enabled(kEnableLighting) && lighting.model.twoSided, kModeTwoSided);
  flags |= when(drawBuffer == GL_FRONT || drawBuffer == GL_FRONT_AND_BACK, kModeDrawsFront);
  return flags;
}

GLuint textureNeeds(const GlContext* gc) {
  if (!gc->texture.inUse) return 0;
  GLuint needs = kHasTexture;
  for (int coord = 0; coord < kTexCoordCount; ++coord) {
    // The four enable bits are consecutive, so the shift reaches each in turn: coord 2 turns 1 <<
    // 2 into 1 << 4, which is kEnableTexGenR.
    if (!(gc->state.enables.texture & (kEnableTexGenS << coord))) continue;
    const GLenum mode = gc->state.texture.gen[coord].mode;
    needs |= when(mode == GL_EYE_LINEAR, kHasEye) | when(mode == GL_SPHERE_MAP, kHasEye | kHasNormal);
  }
  return needs;
}

// Lighting always needs the normal. Eye coordinates are needed only for a local viewer or for an
// enabled light at a finite position, that is, with a nonzero w; directional lights do without.
GLuint lightingNeeds(const GlContext* gc) {
  if (!gc->enabled(kEnableLighting)) return 0;
  const GlLightingState& lighting = gc->state.lighting;
  bool local = lighting.model.localViewer;
  for (GLint i = 0; i < kMaxLights; ++i) {
    if (gc->state.enables.lights & (1u << i)) local |= lighting.lights[i].eyePosition.w != 0;
  }
  return kHasNormal | when(local, kHasEye);
}

// Works out what each vertex must have computed before it is used. It reads the mode flags, so
// phase 1 must have set them first.
void computeVertexNeeds(GlContext* gc) {
  GlVertexNeeds& needs = gc->needs;
  needs.base = textureNeeds(gc) | when(gc->state.enables.clipPlanes != 0, kHasEye);
  if (gc->enabled(kEnableFog)) needs.base |= kHasEye | when(gc->state.hints.fog != GL_NICEST, kHasFog);

  GLuint front = needs.base | lightingNeeds(gc);
  GLuint back = front;
  // Under flat shading without lighting or cheap fog, no colour is asked for here.
  if (gc->enabled(kEnableLighting) || gc->inMode(kModeSmoothShading | kModeCheapFog)) {
    front |= kHasFrontColor;
    // Unless lighting is two-sided, back faces use the front colour, and both faces then have the
    // same needs.
    back |= gc->inMode(kModeTwoSided) ? kHasBackColor : kHasFrontColor;
  }
  needs.face[kFrontFace] = front;
  needs.face[kBackFace] = back;
  // The union of both faces' needs, so two-sided lighting puts both colours in it. It is 0 under
  // flat shading without the vertex cache.
  needs.smoothExtra =
      when(gc->inMode(kModeSmoothShading) || gc->vertexCache.enabled, (front | back) & ~kHasTexture);
}

void pickMainGroup(GlContext* gc) {
  computeVertexNeeds(gc);
  __glPickVertexShape(gc);

  gc->frontBuffer.pick(gc, &gc->frontBuffer);
  if (gc->modes.doubleBuffer) gc->backBuffer.pick(gc, &gc->backBuffer);
  if (gc->modes.haveStencil) gc->stencilBuffer.pick(gc, &gc->stencilBuffer);

  // A reference to the live table, so a slot that one pick replaces is already in effect for the
  // calls after it.
  const GlProcTable& procs = gc->procs;
  procs.pickStoreProcs(gc);
  procs.pickTransformProcs(gc);
  __glValidateTexGenModelView(gc);
  __glValidateLighting(gc);
  __glValidateCullVertexModelView(gc);
  procs.pickColorMaterialProcs(gc);
  procs.pickTextureProcs(gc);
  procs.pickCalcTextureProcs(gc);
  procs.pickBlendProcs(gc);
  procs.pickFogProcs(gc);
  procs.pickParameterClipProcs(gc);
  procs.pickClipProcs(gc);
  procs.pickRenderBitmapProcs(gc);
  // This bit is looked at only here, and __glGenericValidate then clears it. It therefore has an
  // effect only when a bit of kDirtyMain is set along with it.
  if (gc->dirty.tables & kDirtyAlphaFunc) __glValidateAlphaTest(gc);
  procs.computeClipBox(gc);
}

}  // namespace

// Deals with matrix and vertex array changes on its own. If those were the only dirty bits, it
// returns false and phase 2 is skipped, with the mode flags left as they were.
bool __glGenericPickPhase1Procs(GlContext* gc) {
  GlDirtyMask& dirty = gc->dirty;
  if (dirty.state & kDirtyModelView) {
    __glValidateTexGenModelView(gc);
    __glValidateLightingModelView(gc);
    __glValidateCullVertexModelView(gc);
  }
  // An array's compile procedure, and the vertices of a locked range, belong to one matrix.
  if (dirty.state & (kDirtyModelView | kDirtyVertexArray)) __glGenericPickVertexArrayEnables(gc);
  // Cleared before the test below, which must see only the changes that still need new flags or
  // picks.
  dirty.state &= ~(kDirtyModelView | kDirtyVertexArray);
  if (dirty.state == 0 && dirty.tables == 0) return false;

  // Comes before modeFlags, which reads gc->texture.inUse.
  if (dirty.state & kDirtyMain) __glGenericPickTextureEnables(gc);
  gc->modeFlags = modeFlags(gc);
  gc->procs.pickBufferProcs(gc);
  return true;
}

void __glGenericPickPhase2Procs(GlContext* gc) {
  // Read afresh each time, since a pick that takes the drawable's lock can add bits.
  const auto changed = [gc](GLuint bits) { return (gc->dirty.state & bits) != 0; };
  const GlProcTable& procs = gc->procs;

  // The main group goes first: it sets the vertex needs and the buffer and store procedures before
  // the point, line and triangle picks run.
  if (changed(kDirtyMain)) pickMainGroup(gc);
  if (changed(kDirtyPolygonStipple)) procs.convertPolygonStipple(gc);
  // The returned index of the depth test is not needed here.
  if (changed(kDirtyDepth)) procs.pickDepthProcs(gc);
  if (changed(kDirtyMain | kDirtyPolygon | kDirtyDepth)) {
    procs.pickVertexProcs(gc);
    procs.pickSpanProcs(gc);
    procs.pickTriangleProcs(gc);
  }
  // Unlike the triangle and line picks, this one does not run for a depth change alone.
  if (changed(kDirtyMain | kDirtyPoint)) procs.pickPointProcs(gc);
  if (changed(kDirtyMain | kDirtyLine | kDirtyDepth)) procs.pickLineProcs(gc);
  if (changed(kDirtyMain | kDirtyPixel)) procs.pickPixelProcs(gc);
  // Arrays depend on the polygon modes and the cull face, and on whether lines need the render lock.
  if (changed(kDirtyMain | kDirtyPolygon | kDirtyLine)) procs.pickVertexArrayProcs(gc);
}

void __glGenericValidate(GlContext* gc) {
  // Both phases are called through their slots, so a device's own picks run in place of the
  // generic ones.
  if (gc->procs.pickPhase1Procs(gc)) gc->procs.pickPhase2Procs(gc);
  // Cleared only now, because the tests in phase 2 read these bits.
  gc->dirty = {};
  // A pick may have replaced entries of the live table.
  __glCopyDispatch(&gc->dispatch, &gc->dispatch);
}
