// Walks a draw call's vertices batch by batch, compiling each batch and carrying over the vertices that a
// strip, fan, loop or polygon still needs. Locked arrays are compiled already and come as one batch.
//
//   for (GlVertexBatch batch(gc, mode, first, count, indices); batch.next();) {
//     ... batch[0] to batch[batch.count() - 1] ...
//   }
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "geometry/vertex.h"
#include "geometry/vertex_array.h"

inline GlVertex* vertexSlot(uintptr_t vertexBase, GLuint slot) {
  return reinterpret_cast<GlVertex*>(vertexBase + slot * sizeof(GlVertex));
}

class GlVertexBatch {
 public:
  GlVertexBatch(GlContext* gc, GLenum mode, GLint first, GLint count, const GLint* indices);

  // Makes the next batch ready; false when there is none. A batch holds at least one whole primitive.
  bool next();

  // Carried vertices come first, and are counted.
  GLint count() const { return count_; }
  GlVertex* operator[](GLint i) const { return vertexSlot(base_, slots_ ? slots_[i] : i); }

  // Whether the batch holds the first and the last vertices between glBegin and glEnd.
  bool opensPrimitive() const { return opens_; }
  bool closesPrimitive() const { return closes_; }

 private:
  void takeLockedRecords();
  void compileBatch();

  GlContext* const gc_;
  const GLenum mode_;
  const GLint* const indices_;
  GLuint position_;  // Of the next element, in the index list or else in the arrays.
  GLint remaining_;

  uintptr_t base_ = 0;
  const GLint* slots_ = nullptr;
  GLint count_ = 0;
  bool opens_ = false;
  bool closes_ = false;
};

// Moves the vertices that a primitive still needs from a batch of `count` records to the first slots, and
// returns how many there are.
GLint carryVertices(GlVertex* slots, GLint count, GLenum mode);

// The element that a slot of the current batch was compiled from.
GLuint indexToBatchIndex(const GlContext* gc, GLuint slot);
