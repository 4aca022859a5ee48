// Feedback: primitives that survive clipping and culling are written to the application's buffer as
// tokens and vertices.
#include "core/command.h"
#include "geometry/color.h"
#include "geometry/reported_face.h"
#include "geometry/select_feedback.h"
#include "geometry/vertex_validation.h"
#include "geometry/viewport.h"

namespace {

void writeValues(GlContext* gc, const GLfloat* values, int count) {
  for (int i = 0; i < count; ++i) __glFeedbackTag(gc, values[i]);
}

// In colour index mode the index travels in the r member and is written as one value; in RGBA mode
// four values follow. The length of a vertex in the buffer therefore depends on the mode as well
// as on the feedback type.
void writeColor(GlContext* gc, const GlColor* color) {
  if (!gc->modes.rgbMode) return __glFeedbackTag(gc, color->r);
  GLfloat components[4];
  __glUnScaleColorf(components, color);
  writeValues(gc, components, 4);
}

// A vertex with the colour that its primitive gives it.
struct ColoredVertex {
  // Neither pointer is owned. The colour may belong to another vertex, as it does under flat
  // shading, so both vertices must stay unchanged until the values are written.
  GlVertex* vertex;
  const GlColor* color;
};

// Each type's enumerant follows that of the type that it extends.
void feedback(GlContext* gc, const ColoredVertex& colored) {
  GlVertex* v = colored.vertex;
  // In RGBA mode a vertex takes 2 values for GL_2D, 3 for GL_3D, 7 for GL_3D_COLOR, 11 for
  // GL_3D_COLOR_TEXTURE and 12 for GL_4D_COLOR_TEXTURE, whose w goes between z and the colour.
  const GLenum type = gc->feedback.type;
  __glFeedbackTag(gc, __glReturnWindowX(gc, v->window.x));
  __glFeedbackTag(gc, __glReturnWindowY(gc, v->window.y));
  if (type >= GL_3D) __glFeedbackTag(gc, __glReturnWindowZ(gc, v->window.z));
  if (type == GL_4D_COLOR_TEXTURE) __glFeedbackTag(gc, v->clip.w);
  if (type >= GL_3D_COLOR) writeColor(gc, colored.color);
  if (type >= GL_3D_COLOR_TEXTURE) {
    // Texture coordinates are completed only when the type reports them and the vertex doesn't
    // have them yet.
    if (!(v->flags & kHasTexture)) completeVertex(gc, v, gc->needs.base | kReportedTextureNeeds);
    writeValues(gc, v->texture.data(), 4);
  }
}

void writeSingle(GlContext* gc, GLfloat token, const ColoredVertex& v) {
  __glFeedbackTag(gc, token);
  feedback(gc, v);
}

void writeSegment(GlContext* gc, const ColoredVertex& a, const ColoredVertex& b) {
  // The first segment written while stippleStarted is clear gets the reset token. Setting the flag
  // gives those after it the plain token until the flag is cleared elsewhere.
  __glFeedbackTag(gc, gc->line.stippleStarted ? GL_LINE_TOKEN : GL_LINE_RESET_TOKEN);
  gc->line.stippleStarted = true;
  feedback(gc, a);
  feedback(gc, b);
}

// Completes a triangle's vertex, and whichever vertex gives it the colour of that side.
ColoredVertex shade(GlContext* gc, GlVertex* v, GlFace side) {
  // Under flat shading all three corners take the provoking vertex's colour, so that vertex is the
  // one whose colours must be completed; the corner itself still needs its base attributes.
  GlVertex* source = gc->inMode(kModeSmoothShading) ? v : gc->vertex.provoking;
  completeVertex(gc, source, gc->needs.face[side]);
  completeVertex(gc, v, gc->needs.base);
  return {v, &source->colors[side]};
}

}  // namespace

void __glFeedbackTag(GlContext* gc, GLfloat value) {
  GlFeedbackState& feedback = gc->feedback;
  // Once the buffer is full, values are dropped and next stays at its end, so a primitive may be
  // cut off in the middle. With size 0 the first value already sets overflow and nothing is
  // stored.
  if (feedback.next - feedback.buffer < feedback.size) {
    *feedback.next++ = value;
  } else {
    feedback.overflow = true;
  }
}

void __glFeedbackPoint(GlContext* gc, GlVertex* v) { writeSingle(gc, GL_POINT_TOKEN, {v, v->color}); }
void __glFeedbackBitmap(GlContext* gc, GlVertex* rasterPos) {
  writeSingle(gc, GL_BITMAP_TOKEN, {rasterPos, rasterPos->color});
}
void __glFeedbackDrawPixels(GlContext* gc, GlVertex* rasterPos) {
  writeSingle(gc, GL_DRAW_PIXEL_TOKEN, {rasterPos, rasterPos->color});
}
void __glFeedbackCopyPixels(GlContext* gc, GlVertex* rasterPos) {
  writeSingle(gc, GL_COPY_PIXEL_TOKEN, {rasterPos, rasterPos->color});
}

void __glFeedbackLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  // Under flat shading the second vertex colours the whole segment.
  writeSegment(gc, {a, gc->inMode(kModeSmoothShading) ? a->color : b->color}, {b, b->color});
}

void __glFeedbackTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  const GlFace face = reportedFace(gc, a, b, c);
  if (face == gc->polygon.cullFace) return;
  // The real face decides culling and polygon mode, but without two-sided lighting a back face
  // still reports the front colours.
  const GlFace side = gc->inMode(kModeTwoSided) ? face : kFrontFace;
  const ColoredVertex corners[3] = {shade(gc, a, side), shade(gc, b, side), shade(gc, c, side)};

  const GlPolygonMode mode = gc->polygon.modeByFace[face];
  if (mode == kPolygonFill) {
    __glFeedbackTag(gc, GL_POLYGON_TOKEN);
    // The count is always 3. In RGBA mode with GL_3D_COLOR a filled triangle takes 2 + 3 * 7 = 23
    // values.
    __glFeedbackTag(gc, 3);
    for (const ColoredVertex& corner : corners) feedback(gc, corner);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    // An edge belongs to the corner it starts from, and corner 2 leads back to corner 0. A corner
    // without the flag writes neither its edge nor, in point mode, its point.
    if (!(corners[i].vertex->flags & kEdgeFlag)) continue;
    if (mode == kPolygonPoint) {
      writeSingle(gc, GL_POINT_TOKEN, corners[i]);
    } else {
      writeSegment(gc, corners[i], corners[(i + 1) % 3]);
    }
  }
}

void APIENTRY __glim_FeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!inEnumRange(type, GL_2D, GL_4D_COLOR_TEXTURE)) return __glSetError(GL_INVALID_ENUM);
  if (size < 0) return __glSetError(GL_INVALID_VALUE);
  // The buffer can't be replaced while feedback is being written into it.
  if (gc->renderMode == GL_FEEDBACK) return __glSetError(GL_INVALID_OPERATION);
  gc->feedback = {.buffer = buffer, .next = buffer, .size = size, .overflow = false, .type = type};
}

void APIENTRY __glim_PassThrough(GLfloat token) {
  GlContext* gc = contextOutsideBegin();
  // Outside feedback mode the command is ignored without an error.
  if (!gc || gc->renderMode != GL_FEEDBACK) return;
  __glFeedbackTag(gc, GL_PASS_THROUGH_TOKEN);
  __glFeedbackTag(gc, token);
}
