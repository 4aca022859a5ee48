// Capabilities and client arrays: one table says where each one's bit lives and what a change makes stale.
#include "core/enables.h"

#include "core/command.h"
#include "core/lighting.h"

namespace {

// A run of enumerants whose bits follow each other in one word.
struct Capability {
  // Lowest enumerant of the run. The names after it must be consecutive, since both the lookup and
  // the shift work from the distance to this one.
  GLenum first;
  GLuint count;
  // A pointer to member rather than an address, so one constant table serves whichever context's
  // enables it is applied to.
  GLuint GlEnableState::*word;
  GLuint firstBit;
  GLuint dirtyBits;

  // Only meaningful for a name inside the run. GL_LIGHT3 is 3 past GL_LIGHT0, whose firstBit is 1,
  // so its bit is 1 << 3 = 8.
  GLuint bit(GLenum name) const { return firstBit << (name - first); }
};

// A run of one, so the shift in bit() is zero and the given bit is used unchanged.
constexpr Capability general(GLenum name, GLuint bit, GLuint dirtyBits = kDirtyGeneric) {
  return {name, 1, &GlEnableState::general, bit, dirtyBits};
}

// Searched in order, so those that applications switch most often come first.
constexpr Capability kCapabilities[] = {
    {GL_TEXTURE_1D, 2, &GlEnableState::texture, kEnableTexture1D, kDirtyGeneric},
    general(GL_BLEND, kEnableBlend),
    general(GL_ALPHA_TEST, kEnableAlphaTest),
    general(GL_DEPTH_TEST, kEnableDepthTest, kDirtyGeneric | kDirtyDepth),
    general(GL_CULL_FACE, kEnableCullFace, kDirtyPolygon),
    general(GL_LIGHTING, kEnableLighting, kDirtyLight),
    {GL_LIGHT0, kMaxLights, &GlEnableState::lights, 1, kDirtyLight},
    general(GL_COLOR_MATERIAL, kEnableColorMaterial, kDirtyLight),
    general(GL_FOG, kEnableFog),
    general(GL_NORMALIZE, kEnableNormalize),
    general(GL_SCISSOR_TEST, kEnableScissorTest, kDirtyGeneric | kDirtyScissor),
    general(GL_STENCIL_TEST, kEnableStencilTest),
    general(GL_DITHER, kEnableDither),
    general(GL_INDEX_LOGIC_OP, kEnableIndexLogicOp),
    general(GL_COLOR_LOGIC_OP, kEnableColorLogicOp),
    general(GL_LINE_STIPPLE, kEnableLineStipple, kDirtyLine),
    general(GL_POLYGON_STIPPLE, kEnablePolygonStipple, kDirtyPolygon),
    general(GL_POINT_SMOOTH, kEnablePointSmooth),
    general(GL_LINE_SMOOTH, kEnableLineSmooth),
    general(GL_POLYGON_SMOOTH, kEnablePolygonSmooth),
    general(GL_POLYGON_OFFSET_POINT, kEnableOffsetPoint, kDirtyGeneric | kDirtyPoint),
    general(GL_POLYGON_OFFSET_LINE, kEnableOffsetLine, kDirtyGeneric | kDirtyLine),
    general(GL_POLYGON_OFFSET_FILL, kEnableOffsetFill, kDirtyGeneric | kDirtyPolygon),
    general(GL_CULL_VERTEX_EXT, kEnableCullVertex),
    general(GL_AUTO_NORMAL, kEnableAutoNormal),
    {GL_TEXTURE_GEN_S, kTexCoordCount, &GlEnableState::texture, kEnableTexGenS, kDirtyGeneric},
    {GL_CLIP_PLANE0, kMaxClipPlanes, &GlEnableState::clipPlanes, 1, kDirtyGeneric},
    {GL_MAP1_COLOR_4, kMapCount, &GlEnableState::map1, 1, kDirtyGeneric},
    {GL_MAP2_COLOR_4, kMapCount, &GlEnableState::map2, 1, kDirtyGeneric},
};

// The result points into the constant table, so it stays valid and needs no freeing. A null result
// is how callers learn that the name is unknown.
const Capability* findCapability(GLenum name) {
  for (const Capability& capability : kCapabilities) {
    // The subtraction is unsigned, so a name below `first` wraps to a huge value and fails the
    // same test that rejects names past the end. GL_TEXTURE_2D minus GL_TEXTURE_1D is 1, which is
    // below 2 and matches the first row.
    if (name - capability.first < capability.count) return &capability;
  }
  return nullptr;
}

// Zero when `name` is not a client array.
GLuint arrayBit(GLenum name) {
  // Indexed by distance from GL_VERTEX_ARRAY, so the order must be that of the GL enumerants and
  // not that of the kArray constants.
  constexpr GLuint kBits[] = {kArrayVertex, kArrayNormal,   kArrayColor,
                              kArrayIndex,  kArrayTexCoord, kArrayEdgeFlag};
  return inEnumRange(name, GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY) ? kBits[name - GL_VERTEX_ARRAY] : 0;
}

void setBit(GLuint& word, GLuint bit, bool on) { word = on ? word | bit : word & ~bit; }

// Culling is skipped whenever the value stays the same, but scissoring only when it is enabled
// again: a repeated disable still recomputes the clip box. Other names go through the full update
// even when nothing changes.
bool isRedundant(const GlContext* gc, GLenum name, bool on) {
  if (name == GL_CULL_FACE) return on == gc->enabled(kEnableCullFace);
  return name == GL_SCISSOR_TEST && on && gc->enabled(kEnableScissorTest);
}

// What cannot wait for validation.
void applyAtOnce(GlContext* gc, GLenum name, bool on) {
  // Runs after the new bit is stored, so procedures that consult the enables find the new value.
  // Lighting takes this path in both directions, colour material only when switched on.
  if (name == GL_LIGHTING || (name == GL_COLOR_MATERIAL && on)) {
    reapplyCurrentColor(gc);
  } else if (name == GL_COLOR_MATERIAL) {
    gc->procs.pickColorMaterialProcs(gc);
  } else if (name == GL_SCISSOR_TEST) {
    // The clip box is recomputed first, so that it is current by the time the scissor is applied.
    gc->procs.computeClipBox(gc);
    gc->procs.applyScissor(gc);
  }
}

void setCapability(GLenum name, bool on) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Goes through the public entry procedure, which jumps through the current context's live
  // dispatch table, instead of calling setClientState directly.
  if (arrayBit(name)) return on ? glEnableClientState(name) : glDisableClientState(name);
  const Capability* capability = findCapability(name);
  if (!capability) return __glSetError(GL_INVALID_ENUM);
  if (isRedundant(gc, name, on)) return;

  // The store comes before the two calls below, because they act on the changed state.
  setBit(gc->state.enables.*capability->word, capability->bit(name), on);
  requestValidation(gc, capability->dirtyBits);
  applyAtOnce(gc, name, on);
}

void setClientState(GLenum array, bool on) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Unlike setCapability, this accepts client arrays alone, so GL_BLEND is an invalid enumerant
  // here.
  if (!arrayBit(array)) return __glSetError(GL_INVALID_ENUM);
  setBit(gc->vertexArray.client.enables, arrayBit(array), on);
  requestValidation(gc, kDirtyVertexArray);
}

}  // namespace

// Records no error itself: glIsEnabled turns an empty result into GL_INVALID_ENUM, while the glGet
// readers treat it as a name to pass over.
std::optional<bool> enableState(const GlContext* gc, GLenum name) {
  if (const GLuint bit = arrayBit(name)) return (gc->vertexArray.client.enables & bit) != 0;
  const Capability* capability = findCapability(name);
  if (!capability) return std::nullopt;
  return (gc->state.enables.*capability->word & capability->bit(name)) != 0;
}

void APIENTRY __glim_Enable(GLenum name) { setCapability(name, true); }
void APIENTRY __glim_Disable(GLenum name) { setCapability(name, false); }

void APIENTRY __glim_EnableClientState(GLenum array) { setClientState(array, true); }
void APIENTRY __glim_DisableClientState(GLenum array) { setClientState(array, false); }

GLboolean APIENTRY __glim_IsEnabled(GLenum name) {
  const GlContext* gc = contextOutsideBegin();
  if (!gc) return GL_FALSE;
  const std::optional<bool> enabled = enableState(gc, name);
  if (!enabled) __glSetError(GL_INVALID_ENUM);
  // An unknown name has already recorded its error and still answers GL_FALSE.
  return enabled.value_or(false);
}
