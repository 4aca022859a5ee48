// The two attribute stacks and the copying of state between contexts. One table describes the attribute
// groups, and one routine restores them, whether from a stack entry or from another context.
#include "core/attributes.h"

#include <cstring>

#include "core/command.h"
#include "core/framebuffer.h"
#include "core/lighting.h"
#include "core/memory.h"
#include "geometry/viewport.h"

// What the window coordinates within a GlState were relative to.
struct GlWindowFrame {
  GlWindow window;
  bool depthInverted;
};

// Entries are allocated on the first push to their depth and stay allocated after a pop, so a
// later push finds old contents in them and must overwrite whatever a pop will read.
struct GlAttributeStackEntry {
  GLbitfield mask;
  GlState state;  // Only the groups in the mask, and the enables.
  GlWindowFrame frame;
};

struct GlClientAttributeEntry {
  GLbitfield mask;
  GlPixelStoreModes pack, unpack;
  GlVertexArrayState arrays;
};

namespace {

// A byte range within GlState, which lets one routine copy members of different types.
struct StatePart {
  size_t offset, size;
};

#define ZEL_STATE_PART(member) \
  StatePart { offsetof(GlState, member), sizeof(GlState{}.member) }

// One row of the table: a bit of the attribute mask, the member it saves, and the enables that
// travel with it although they are stored elsewhere in GlState.
struct AttributeGroup {
  GLbitfield bit;
  StatePart part;
  GlEnableState enables = {};  // The enable bits that belong to it.
  GlDirtyMask dirty = {};      // What restoring it makes stale, beyond kDirtyGeneric.
};

constexpr GLuint kAll = ~0u;

// Builds a selection mask, not a set of enabled features. The general word is chosen bit by bit,
// while a word named by a member pointer, such as the one for lights, is selected whole.
constexpr GlEnableState enables(GLuint general, GLuint GlEnableState::*wholeWord = nullptr,
                                GLuint GlEnableState::*secondWholeWord = nullptr) {
  GlEnableState bits = {};
  bits.general = general;
  if (wholeWord) bits.*wholeWord = kAll;
  if (secondWholeWord) bits.*secondWholeWord = kAll;
  return bits;
}

constexpr GlDirtyMask dirty(GLuint state, GLuint tables = 0) { return {state, tables}; }

constexpr GLuint kColorBufferEnables =
    kEnableAlphaTest | kEnableBlend | kEnableDither | kEnableIndexLogicOp | kEnableColorLogicOp;
constexpr GLuint kPolygonEnables = kEnableCullFace | kEnablePolygonSmooth | kEnablePolygonStipple |
                                   kEnableOffsetPoint | kEnableOffsetLine | kEnableOffsetFill;
constexpr GLuint kDirtiedByEnables =
    kDirtyPoint | kDirtyLine | kDirtyPolygon | kDirtyPixel | kDirtyLight | kDirtyDepth | kDirtyScissor;

// A bit may have several rows, as GL_PIXEL_MODE_BIT does, so loops over the table must not stop at
// the first match. An enable may also belong to several groups: polygon stippling is restored with
// both the polygon and the stipple bits. GL_ENABLE_BIT needs no selection of enables, because its
// part is the whole enable state.
constexpr AttributeGroup kGroups[] = {
    {GL_ACCUM_BUFFER_BIT, ZEL_STATE_PART(accum)},
    {GL_COLOR_BUFFER_BIT, ZEL_STATE_PART(colorBuffer), enables(kColorBufferEnables),
     dirty(0, kDirtyAlphaFunc)},
    {GL_CURRENT_BIT, ZEL_STATE_PART(current)},
    {GL_DEPTH_BUFFER_BIT, ZEL_STATE_PART(depth), enables(kEnableDepthTest), dirty(kDirtyDepth)},
    {GL_ENABLE_BIT, ZEL_STATE_PART(enables), {}, dirty(kDirtiedByEnables)},
    {GL_EVAL_BIT, ZEL_STATE_PART(evaluator),
     enables(kEnableAutoNormal, &GlEnableState::map1, &GlEnableState::map2)},
    {GL_FOG_BIT, ZEL_STATE_PART(fog), enables(kEnableFog)},
    {GL_HINT_BIT, ZEL_STATE_PART(hints)},
    {GL_LIGHTING_BIT, ZEL_STATE_PART(lighting),
     enables(kEnableLighting | kEnableColorMaterial, &GlEnableState::lights), dirty(kDirtyLight)},
    {GL_LINE_BIT, ZEL_STATE_PART(line), enables(kEnableLineSmooth | kEnableLineStipple), dirty(kDirtyLine)},
    {GL_LIST_BIT, ZEL_STATE_PART(list)},
    {GL_PIXEL_MODE_BIT, ZEL_STATE_PART(pixel.transfer), {}, dirty(kDirtyPixel)},
    {GL_PIXEL_MODE_BIT, ZEL_STATE_PART(pixel.readBuffer)},
    {GL_POINT_BIT, ZEL_STATE_PART(point), enables(kEnablePointSmooth), dirty(kDirtyPoint)},
    {GL_POLYGON_BIT, ZEL_STATE_PART(polygon), enables(kPolygonEnables), dirty(kDirtyPolygon)},
    {GL_POLYGON_STIPPLE_BIT, ZEL_STATE_PART(polygonStipple), enables(kEnablePolygonStipple),
     dirty(kDirtyPolygon | kDirtyPolygonStipple)},
    {GL_SCISSOR_BIT, ZEL_STATE_PART(scissor), enables(kEnableScissorTest), dirty(kDirtyScissor)},
    {GL_STENCIL_BUFFER_BIT, ZEL_STATE_PART(stencil), enables(kEnableStencilTest),
     dirty(0, kDirtyStencilFunc | kDirtyStencilOp)},
    {GL_TEXTURE_BIT, ZEL_STATE_PART(texture), enables(0, &GlEnableState::texture)},
    {GL_TRANSFORM_BIT, ZEL_STATE_PART(transform), enables(kEnableNormalize, &GlEnableState::clipPlanes)},
    {GL_VIEWPORT_BIT, ZEL_STATE_PART(viewport)},
};

void copyPart(GlState& to, const GlState& from, StatePart part) {
  std::memcpy(reinterpret_cast<GLubyte*>(&to) + part.offset,
              reinterpret_cast<const GLubyte*>(&from) + part.offset, part.size);
}

void copyEnables(GlEnableState& to, const GlEnableState& from, const GlEnableState& bits) {
  constexpr GLuint GlEnableState::*kWords[] = {&GlEnableState::general, &GlEnableState::texture,
                                               &GlEnableState::lights,  &GlEnableState::clipPlanes,
                                               &GlEnableState::map1,    &GlEnableState::map2};
  // Selected bits come from the source and the others stay. With to 1100, from 1010 and bits 0110,
  // the result is 1000 | 0010 = 1010.
  for (const auto word : kWords) to.*word = (to.*word & ~(bits.*word)) | (from.*word & bits.*word);
}

GlWindowFrame frameOf(const GlContext* gc) { return {gc->window, gc->transform.depthInverted}; }

// Copies raw state and marks what became stale. Pointers, texture bindings and window-relative
// values are not adjusted here, which is why restoreState surrounds this with further steps.
void copyGroups(GlContext* gc, const GlState& saved, GLbitfield mask) {
  for (const AttributeGroup& group : kGroups) {
    if (!(mask & group.bit)) continue;
    copyPart(gc->state, saved, group.part);
    copyEnables(gc->state.enables, saved.enables, group.enables);
    gc->dirty.state |= group.dirty.state;
    gc->dirty.tables |= group.dirty.tables;
  }
  requestValidation(gc, kDirtyGeneric);
}

// Binding comes first, so that the outgoing objects keep their own parameters.
void restoreTextures(GlContext* gc, const GlState& saved) {
  GlTextureTargetState* targets = gc->state.texture.targets;
  // Collected before the copy below, which overwrites the whole texture state, targets included.
  GlTextureTargetState restored[kTextureKindCount];
  for (GLint kind = 0; kind < kTextureKindCount; ++kind) {
    const GlTextureTargetState& wanted = saved.texture.targets[kind];
    if (targets[kind].name != wanted.name) __glBindTexture(gc, GlTextureKind(kind), wanted.name);
    // The name may have come to stand for a texture of the other dimension, which cannot be bound here.
    restored[kind] = targets[kind].name == wanted.name ? wanted : targets[kind];
  }
  copyGroups(gc, saved, GL_TEXTURE_BIT);
  // Puts back the targets chosen above. Without this, a target whose saved name could not be bound
  // would describe a texture other than the one in use.
  std::memcpy(targets, restored, sizeof restored);
}

// The window may have changed its size, and the depth buffer its direction, since the state was saved.
void rebaseWindowCoordinates(GlContext* gc, const GlWindowFrame& from, GLbitfield mask) {
  // When the directions differ, a depth of z has to become 1 - z, so that 0.25 turns into 0.75.
  const bool mirrorDepth = from.depthInverted != gc->transform.depthInverted;
  if (mask & GL_CURRENT_BIT) {
    GlVertex& raster = gc->state.current.rasterPos;
    // The copied pointer may refer to colors in another context's state, so it is aimed at this
    // vertex's own.
    raster.color = &raster.colors[kFrontFace];
    __glRebaseRasterPos(gc, from.window);
    if (mirrorDepth) raster.window.z = 1 - raster.window.z;
  }
  if ((mask & GL_VIEWPORT_BIT) && mirrorDepth) {
    GlViewportState& viewport = gc->state.viewport;
    // Negating the scale and mirroring the center turns z * scale + center into 1 minus that. A
    // scale and center of 0.25 become -0.25 and 0.75, and z = 1 still gives 0.5, while z = -1
    // moves from 0 to 1.
    viewport.zScale = -viewport.zScale;
    viewport.zCenter = 1 - viewport.zCenter;
  }
}

// Everything that needs no drawable.
void restoreState(GlContext* gc, const GlState& saved, const GlWindowFrame& frame, GLbitfield mask) {
  // Textures are held back because their objects must be bound before the target state is
  // overwritten.
  copyGroups(gc, saved, mask & ~GL_TEXTURE_BIT);
  rebaseWindowCoordinates(gc, frame, mask);
  if (mask & GL_TEXTURE_BIT) restoreTextures(gc, saved);
  if (mask & GL_TRANSFORM_BIT) gc->procs.pickTransformProcs(gc);
  if (mask & GL_LIGHTING_BIT) {
    // Depends on the light parameters and therefore follows the copy. All lights are redone, since
    // the group restores them together.
    for (GLint i = 0; i < kMaxLights; ++i) __glNormalizeLightDirection(gc, i);
  }
  // Comes last, so that it sees the restored color, enables and lighting together. GL_ENABLE_BIT
  // counts because it can switch color material on or off.
  if (mask & (GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT)) reapplyCurrentColor(gc);
}

void rescale(GlColor& color, const GlColor& from, const GlColor& to) {
  for (int i = 0; i < 4; ++i) color.data()[i] *= to.data()[i] / from.data()[i];
}

// State copied from a context with another visual may name buffers and bits that this one lacks.
void fitToVisual(GlContext* gc, const GlContext* source, GLbitfield mask) {
  GlState& state = gc->state;
  GlColorBufferState& color = state.colorBuffer;
  if (!gc->modes.doubleBuffer) {
    // Tested before drawBuffer is overwritten on the next line. GL_NONE is kept, so a context that
    // draws nowhere goes on doing so.
    if (color.drawBuffer == GL_BACK) color.requestedDrawBuffer = GL_FRONT;
    if (color.drawBuffer != GL_NONE) color.drawBuffer = GL_FRONT;
    if (state.pixel.readBuffer.resolved == GL_BACK) state.pixel.readBuffer = {GL_FRONT, GL_FRONT};
  }
  color.indexMask &= gc->frontBuffer.redMax;

  GlStencilState& stencil = state.stencil;
  const GLushort stencilMaximum = gc->modes.stencilMaximum();
  // The reference is clamped while the masks and the clear value lose their high bits. With a
  // maximum of 15, a reference of 20 becomes 15, but a mask of 20 becomes 4.
  if (stencil.reference > stencilMaximum) stencil.reference = stencilMaximum;
  stencil.clear &= stencilMaximum;
  stencil.valueMask &= stencilMaximum;
  stencil.writeMask &= stencilMaximum;

  const GlColor &from = source->frontBuffer.scale, &to = gc->frontBuffer.scale;
  // Only for groups that were just copied. The destination's own colors are already in its scale
  // and would be spoiled by a second conversion.
  if (mask & GL_FOG_BIT) rescale(state.fog.bufferColor, from, to);
  if (mask & GL_TEXTURE_BIT) rescale(state.texture.env.color, from, to);
}

// The entry above the top of a stack; or null, with the error recorded.
template <class Entry, GLint kMaxDepth>
Entry* push(GlContext* gc, Entry* (&stack)[kMaxDepth], GLint& depth) {
  // The depth is tested first, so a full stack is never indexed past its end. A slot filled by an
  // earlier push is reused.
  if (depth < kMaxDepth && !stack[depth]) stack[depth] = allocate<Entry>(gc);
  // The depth advances only on success, so a failed push leaves the stack as it was.
  if (depth < kMaxDepth && stack[depth]) return stack[depth++];
  // With room left, the only way to get here is a failed allocation.
  __glSetError(depth < kMaxDepth ? GL_OUT_OF_MEMORY : GL_STACK_OVERFLOW);
  return nullptr;
}

}  // namespace

void APIENTRY __glim_PushAttrib(GLbitfield mask) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlAttributeStackEntry* entry = push(gc, gc->attributes.server, gc->attributes.serverDepth);
  if (!entry) return;

  entry->mask = mask;
  entry->frame = frameOf(gc);
  // Saved whatever the mask, because a pop takes each group's enables from here, even without
  // GL_ENABLE_BIT.
  entry->state.enables = gc->state.enables;
  for (const AttributeGroup& group : kGroups) {
    if (mask & group.bit) copyPart(entry->state, gc->state, group.part);
  }
}

void APIENTRY __glim_PopAttrib() {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (gc->attributes.serverDepth == 0) return __glSetError(GL_STACK_UNDERFLOW);

  // The entry remains allocated after the depth is lowered, so the reference holds for the rest of
  // the pop.
  const GlAttributeStackEntry& entry = *gc->attributes.server[--gc->attributes.serverDepth];
  restoreState(gc, entry.state, entry.frame, entry.mask);
  // GL_ENABLE_BIT is included because it restores the scissor test's enable as well.
  if (entry.mask & (GL_ENABLE_BIT | GL_SCISSOR_BIT)) {
    gc->procs.computeClipBox(gc);
    gc->procs.applyScissor(gc);
  }
  // Follows restoreState, which has already mirrored the saved viewport if the depth direction
  // changed.
  if (entry.mask & GL_VIEWPORT_BIT) {
    gc->procs.applyViewport(gc);
    __glUpdateDepthRange(gc);
  }
}

// The destination's next make-current applies its viewport and scissor.
bool __glCopyContext(GlContext* destination, const GlContext* source, GLuint mask) {
  if (!destination->hasBeenCurrent || !source->hasBeenCurrent) return false;
  // Nothing to do, and still a success.
  if (destination == source) return true;
  // Must precede fitToVisual, which trims the values that this brings over.
  restoreState(destination, source->state, frameOf(source), mask);
  fitToVisual(destination, source, mask);
  return true;
}

void APIENTRY __glim_PushClientAttrib(GLbitfield mask) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Both groups are saved regardless of the mask, which is consulted only by the pop.
  if (GlClientAttributeEntry* entry = push(gc, gc->attributes.client, gc->attributes.clientDepth)) {
    *entry = {mask, gc->state.pixel.pack, gc->state.pixel.unpack, gc->vertexArray.client};
  }
}

void APIENTRY __glim_PopClientAttrib() {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (gc->attributes.clientDepth == 0) return __glSetError(GL_STACK_UNDERFLOW);

  const GlClientAttributeEntry& entry = *gc->attributes.client[--gc->attributes.clientDepth];
  if (entry.mask & GL_CLIENT_PIXEL_STORE_BIT) {
    gc->state.pixel.pack = entry.pack;
    gc->state.pixel.unpack = entry.unpack;
  }
  if (entry.mask & GL_CLIENT_VERTEX_ARRAY_BIT) gc->vertexArray.client = entry.arrays;
  // Requested even when the mask selected neither group.
  requestValidation(gc, kDirtyGeneric | kDirtyVertexArray);
}

void __glFreeAttributeState(GlContext* gc) {
  // Visits every slot rather than stopping at the current depth, since popped entries are still
  // allocated.
  for (GlAttributeStackEntry*& entry : gc->attributes.server) release(gc, entry);
  for (GlClientAttributeEntry*& entry : gc->attributes.client) release(gc, entry);
}
