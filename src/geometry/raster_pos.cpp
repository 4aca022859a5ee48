// The raster position, a vertex like any other that is kept instead of drawn; and glRect.
#include "geometry/raster_pos.h"

#include <utility>

#include "core/command.h"
#include "geometry/point_transform.h"
#include "geometry/vertex_validation.h"

namespace {

// Queries can ask for everything, whatever drawing needs. The colour stays free of fog, which bitmaps and
// pixel rectangles apply to each fragment.
void completeRasterVertex(GlContext* gc, GlVertex* v) {
  const GlCurrentState& current = gc->state.current;
  v->normal = current.normal;
  v->texture = current.texture;
  v->colors[kFrontFace] = gc->modes.rgbMode ? current.scaledColor : GlColor{current.index, 0, 0, 0};

  GlProcTable& procs = gc->procs;
  const GlCalcColorProc calcColor = std::exchange(procs.calcColor, procs.calcRasterColor);
  const GlVertexProc calcTexture = std::exchange(procs.calcTexture, procs.calcRasterTexture);
  completeVertex(gc, v, gc->needs.base | kHasFrontColor | kReportedTextureNeeds);
  procs.calcColor = calcColor;
  procs.calcTexture = calcTexture;
}

template <int kSize>
void setRasterPos(GlContext* gc, const GLfloat* position, GlClipCheckProc clipCheck) {
  // Built aside, because a position that turns out to be clipped changes nothing but the valid flag.
  GlVertex v{};
  for (int i = 0; i < kSize; ++i) v.object.data()[i] = position[i];
  fillImpliedComponents<kSize>(&v.object);
  transformPoint<kSize>(&v.clip, position, gc->transform.modelView.top->mvp);
  v.flags = vertexSizeFlag(kSize);

  GlCurrentState& current = gc->state.current;
  current.rasterPosValid = !(clipCheck(gc, &v) & kClipOrCullBits);
  if (!current.rasterPosValid) return;

  completeRasterVertex(gc, &v);
  copyVertex(&current.rasterPos, v);
  if (gc->renderMode == GL_SELECT) __glSelectPoint(gc, &current.rasterPos);
}

template <class T>
void rect(T x1, T y1, T x2, T y2) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  gc->procs.waitIdle(gc);
  gc->procs.rect(gc, static_cast<GLfloat>(x1), static_cast<GLfloat>(y1), static_cast<GLfloat>(x2),
                 static_cast<GLfloat>(y2));
}

}  // namespace

void __glRasterPos2(GlContext* gc, const GLfloat* position) {
  setRasterPos<2>(gc, position, gc->procs.clipCheck2);
}
void __glRasterPos3(GlContext* gc, const GLfloat* position) {
  setRasterPos<3>(gc, position, gc->procs.clipCheck3);
}
void __glRasterPos4(GlContext* gc, const GLfloat* position) {
  setRasterPos<4>(gc, position, gc->procs.clipCheck4);
}

void __glRect(GlContext* gc, GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
  const GlDispatchTable& gl = gc->dispatch;
  gl.Begin(GL_QUADS);
  gl.Vertex2f(x1, y1);
  gl.Vertex2f(x2, y1);
  gl.Vertex2f(x2, y2);
  gl.Vertex2f(x1, y2);
  gl.End();
}

void APIENTRY __glim_Rectd(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2) { rect(x1, y1, x2, y2); }
void APIENTRY __glim_Rectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) { rect(x1, y1, x2, y2); }
void APIENTRY __glim_Recti(GLint x1, GLint y1, GLint x2, GLint y2) { rect(x1, y1, x2, y2); }
void APIENTRY __glim_Rects(GLshort x1, GLshort y1, GLshort x2, GLshort y2) { rect(x1, y1, x2, y2); }
void APIENTRY __glim_Rectdv(const GLdouble* a, const GLdouble* b) { rect(a[0], a[1], b[0], b[1]); }
void APIENTRY __glim_Rectfv(const GLfloat* a, const GLfloat* b) { rect(a[0], a[1], b[0], b[1]); }
void APIENTRY __glim_Rectiv(const GLint* a, const GLint* b) { rect(a[0], a[1], b[0], b[1]); }
void APIENTRY __glim_Rectsv(const GLshort* a, const GLshort* b) { rect(a[0], a[1], b[0], b[1]); }
