// The commands that say how points, lines and polygons are culled and rasterized, and the hints.
#include "core/command.h"
#include "pixel/client_image.h"

namespace {

// Larger than any drawable, and small enough to bound the loops that draw a wide primitive.
constexpr GLfloat kMaxAliasedSize = 4096;

// The largest repeat still fits the GLushort that holds it in the line state.
constexpr GLint kMaxStippleRepeat = 256;

// Keeps a point size or line width in three forms: as requested, snapped to an antialiased step,
// and rounded for aliased drawing. A request of 2.5 gives an aliased size of 3, while 0.3 is first
// raised to 1 and stays 1.
void setRasterSize(GlContext* gc, GlRasterSize& size, GLfloat requested, GLuint dirtyBits) {
  // Written as a negation so that NaN is rejected along with zero and negative sizes. The previous
  // size then stays in force.
  if (!(requested > 0)) return __glSetError(GL_INVALID_VALUE);
  const double aboveMinimum = clampTo(requested, kMinSmoothSize, kMaxSmoothSize) - kMinSmoothSize;
  // The clamp keeps aboveMinimum from going below 0, so adding a half before the conversion rounds
  // to the nearest step.
  const GLint steps = saturateToInt(aboveMinimum / kSmoothSizeGranularity + 0.5);
  size.requested = requested;
  size.smooth = kMinSmoothSize + steps * kSmoothSizeGranularity;
  size.aliased = saturateToInt(double{clampTo(requested, 1.0f, kMaxAliasedSize)} + 0.5);
  requestValidation(gc, dirtyBits);
}

// Ties the field that a hint sets to the picks that have to run again when it changes.
struct Hint {
  GLenum GlHintState::*mode;
  GLuint dirtyBits;
};

// Indexed by target - GL_PERSPECTIVE_CORRECTION_HINT.
constexpr Hint kHints[] = {
    {&GlHintState::perspectiveCorrection, kDirtyGeneric},
    {&GlHintState::pointSmooth, kDirtyPoint},
    {&GlHintState::lineSmooth, kDirtyLine},
    {&GlHintState::polygonSmooth, kDirtyPolygon},
    {&GlHintState::fog, kDirtyGeneric},
};

// Serves the float and double commands alike, narrowing doubles to GLfloat. Only the vector of the
// named space is written; givenInObjectSpace tells which of the two was set last.
template <class Value>
void setCullParameter(GLenum pname, const Value* params) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (pname != GL_CULL_VERTEX_EYE_POSITION_EXT && pname != GL_CULL_VERTEX_OBJECT_POSITION_EXT) {
    return __glSetError(GL_INVALID_ENUM);
  }
  GlCullVertexState& cull = gc->state.cullVertex;
  cull.givenInObjectSpace = pname == GL_CULL_VERTEX_OBJECT_POSITION_EXT;
  (cull.givenInObjectSpace ? cull.objectPosition : cull.eyePosition) = {
      GLfloat(params[0]), GLfloat(params[1]), GLfloat(params[2]), GLfloat(params[3])};
  requestValidation(gc, kDirtyGeneric);
}

}  // namespace

void APIENTRY __glim_PointSize(GLfloat size) {
  if (GlContext* gc = contextOutsideBegin()) setRasterSize(gc, gc->state.point.size, size, kDirtyPoint);
}

void APIENTRY __glim_LineWidth(GLfloat width) {
  if (GlContext* gc = contextOutsideBegin()) setRasterSize(gc, gc->state.line.width, width, kDirtyLine);
}

void APIENTRY __glim_LineStipple(GLint factor, GLushort pattern) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // An out-of-range factor is clamped without an error: 0 becomes 1, and 1000 becomes 256.
  gc->state.line.stippleRepeat = clampTo(factor, 1, kMaxStippleRepeat);
  gc->state.line.stipplePattern = pattern;
  requestValidation(gc, kDirtyLine);
}

void APIENTRY __glim_CullFace(GLenum face) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!isFaceEnum(face)) return __glSetError(GL_INVALID_ENUM);
  gc->state.polygon.cullFace = face;
  requestValidation(gc, kDirtyPolygon);
}

void APIENTRY __glim_FrontFace(GLenum winding) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (winding != GL_CW && winding != GL_CCW) return __glSetError(GL_INVALID_ENUM);
  gc->state.polygon.frontFace = winding;
  requestValidation(gc, kDirtyPolygon);
}

void APIENTRY __glim_PolygonMode(GLenum face, GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Both operands are checked before either mode is written, so a bad call changes nothing.
  if (!inEnumRange(mode, GL_POINT, GL_FILL) || !isFaceEnum(face)) return __glSetError(GL_INVALID_ENUM);
  // GL_FRONT_AND_BACK passes both this test and the next, and so sets both modes.
  if (face != GL_BACK) gc->state.polygon.frontMode = mode;
  if (face != GL_FRONT) gc->state.polygon.backMode = mode;
  requestValidation(gc, kDirtyPolygon);
  // The polygon bit does not make phase 2 pick the point or line procedures again, so a mode that
  // draws with them has to ask for that itself.
  if (mode == GL_POINT) requestValidation(gc, kDirtyPoint);
  if (mode == GL_LINE) requestValidation(gc, kDirtyLine);
}

void APIENTRY __glim_PolygonOffset(GLfloat factor, GLfloat units) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Any values are accepted. When both are 0, depthModeFlags leaves kModePolygonOffset out even if
  // the fill offset is enabled.
  gc->state.polygon.offsetFactor = factor;
  gc->state.polygon.offsetUnits = units;
  requestValidation(gc, kDirtyPolygon);
}

void APIENTRY __glim_PolygonStipple(const GLubyte* mask) {
  GlContext* gc = contextOutsideBegin();
  if (!gc || !mask) return;
  __glFillImage(gc, kPolygonStippleSize, kPolygonStippleSize, GL_COLOR_INDEX, GL_BITMAP, mask,
                gc->state.polygonStipple.bytes);
  // Converted at once, because kDirtyPolygon alone does not make phase 2 do it. The procedure gets
  // nothing but the context, so the mask must already be in the state.
  gc->procs.convertPolygonStipple(gc);
  requestValidation(gc, kDirtyPolygon);
}

void APIENTRY __glim_ShadeModel(GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (mode != GL_FLAT && mode != GL_SMOOTH) return __glSetError(GL_INVALID_ENUM);
  gc->state.lighting.shadeModel = mode;
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_Hint(GLenum target, GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // The target's range check is also what keeps the table index below within 0 to 4.
  if (!inEnumRange(mode, GL_DONT_CARE, GL_NICEST) ||
      !inEnumRange(target, GL_PERSPECTIVE_CORRECTION_HINT, GL_FOG_HINT)) {
    return __glSetError(GL_INVALID_ENUM);
  }
  const Hint& hint = kHints[target - GL_PERSPECTIVE_CORRECTION_HINT];
  gc->state.hints.*hint.mode = mode;
  requestValidation(gc, hint.dirtyBits);
}

void APIENTRY __glim_CullParameterfvEXT(GLenum pname, GLfloat* params) { setCullParameter(pname, params); }
void APIENTRY __glim_CullParameterdvEXT(GLenum pname, GLdouble* params) { setCullParameter(pname, params); }
