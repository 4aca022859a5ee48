// What every way of forming primitives does with the vertices' flags: the trivial clip tests, and
// overriding an edge flag while one triangle is drawn.
#pragma once

#include <GL/gl.h>

#include "geometry/vertex.h"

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
