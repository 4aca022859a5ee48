// What every way of forming primitives shares: the trivial clip tests, the start of a polygon, and
// overriding an edge flag while one triangle is drawn.
#pragma once

#include "core/context.h"

// Zero for a primitive that can be rendered as it is.
template <class... Vertex>
GLuint anyOutside(const Vertex*... v) {
  return (v->flags | ...) & kClipOrCullBits;
}

// All the vertices are beyond one plane, or all are culled.
template <class... Vertex>
bool allOutside(const Vertex*... v) {
  return ((v->flags & ...) & kClipOrCullBits) != 0;
}

// Each polygon's outline starts the line stipple afresh.
inline void startPolygon(GlContext* gc, GlVertex* provoking) {
  gc->line.stippleStarted = false;
  gc->vertex.provoking = provoking;
}

// Shows or hides the edge that starts at a vertex, until the end of the scope. Records outlive their
// primitive in strips and locked arrays, so their own flag has to come back.
class EdgeOverride {
 public:
  EdgeOverride(GlVertex* v, bool shown) : v_(v), saved_(v->flags & kEdgeFlag) {
    set(shown ? GLuint{kEdgeFlag} : 0);
  }
  EdgeOverride(const EdgeOverride&) = delete;
  ~EdgeOverride() { set(saved_); }

 private:
  void set(GLuint flag) { v_->flags = (v_->flags & ~kEdgeFlag) | flag; }

  GlVertex* v_;
  GLuint saved_;
};
