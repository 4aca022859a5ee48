// Gives vertices of one size their clip coordinates and clip code. It is made afresh for each run of
// vertices, so that it cannot outlive the matrix whose procedure it holds.
#pragma once

#include "core/context.h"

class VertexProjector {
 public:
  VertexProjector(GlContext* gc, GLint size)
      : gc_(gc),
        mvp_(&gc->transform.modelView.top->mvp),
        transform_(size == 2 ? mvp_->transform2 : (size == 3 ? mvp_->transform3 : mvp_->transform4)),
        clipCheck_(size == 2 ? gc->procs.clipCheck2
                             : (size == 3 ? gc->procs.clipCheck3 : gc->procs.clipCheck4)) {}

  // The vertex has its object coordinates and its size code.
  void project(GlVertex* v) const {
    transform_(&v->clip, v->object.data(), mvp_);
    const GLuint clipCode = clipCheck_(gc_, v);
    v->flags |= clipCode;
  }

 private:
  GlContext* gc_;
  const GlMatrix* mvp_;
  GlTransformProc transform_;
  GlClipCheckProc clipCheck_;
};
