// Cuts a draw call into batches, and carries vertices from one batch into the next.

#include "geometry/vertex_batch.h"

#include "core/context.h"
#include "geometry/compile_elements.h"

namespace {

struct PrimMode {
  GLint minimum;   // The vertices of the first primitive.
  GLint multiple;  // Vertices beyond a multiple of this complete nothing.
  GLint kept;      // The leading slots that keep the primitive's first vertex for good.
  GLint base;      // The slot of a later batch's first new vertex.
};

constexpr PrimMode PrimModes[kPrimitiveModeCount] = {
    {1, 1, 0, 0},  // GL_POINTS
    {2, 2, 0, 0},  // GL_LINES
    {2, 1, 1, 2},  // GL_LINE_LOOP
    {2, 1, 0, 1},  // GL_LINE_STRIP
    {3, 3, 0, 0},  // GL_TRIANGLES
    {3, 1, 0, 2},  // GL_TRIANGLE_STRIP
    {3, 1, 1, 2},  // GL_TRIANGLE_FAN
    {4, 4, 0, 0},  // GL_QUADS
    {4, 2, 0, 2},  // GL_QUAD_STRIP
    {3, 1, 1, 2},  // GL_POLYGON
};

GLint usableCount(GLenum mode, GLint count) {
  const PrimMode& rule = PrimModes[mode];
  return count < rule.minimum ? 0 : count - count % rule.multiple;
}

}  // namespace

GlVertexBatch::GlVertexBatch(GlContext* gc, GLenum mode, GLint first, GLint count, const GLint* indices)
    : gc_(gc), mode_(mode), indices_(indices), position_(first), remaining_(usableCount(mode, count)) {
  gc->vertexArray.batch = {mode, indices, position_, position_};
}

bool GlVertexBatch::next() {
  if (remaining_ == 0) return false;
  const GlVertexArrayMachine& arrays = gc_->vertexArray;
  opens_ = count_ == 0 && !arrays.continuation;
  base_ = arrays.vertexBase;

  if (arrays.lockedSlots) {
    takeLockedRecords();
  } else {
    compileBatch();
  }
  closes_ = remaining_ == 0 && !arrays.toBeContinued;
  return true;
}

void GlVertexBatch::takeLockedRecords() {
  if (indices_) {
    slots_ = indices_ + position_;
  } else {
    base_ += position_ * sizeof(GlVertex);
  }
  count_ = remaining_;
  remaining_ = 0;
}

void GlVertexBatch::compileBatch() {
  GlVertexArrayMachine& arrays = gc_->vertexArray;
  const GLint carried = count_ ? carryVertices(arrays.buffer, count_, mode_) : 0;
  const GLint taken = remaining_ < kVertexBatchSize ? remaining_ : kVertexBatchSize;
  // The vertex cache has done its own carrying, and counts those vertices too.
  const GLint compiled = arrays.continuation ? PrimModes[mode_].base : 0;

  arrays.batch.start = position_;
  CompileElementsIndexed(gc_, carried + compiled, position_ + compiled, taken - compiled, indices_);
  count_ = carried + taken;
  position_ += taken;
  remaining_ -= taken;
}

GLint carryVertices(GlVertex* slots, GLint count, GLenum mode) {
  const PrimMode& rule = PrimModes[mode];
  for (GLint slot = rule.kept; slot < rule.base; ++slot) {
    copyVertex(&slots[slot], slots[count - rule.base + slot]);
  }
  return rule.base;
}

GLuint indexToBatchIndex(const GlContext* gc, GLuint slot) {
  const GlBatchOrigin& batch = gc->vertexArray.batch;
  const PrimMode& rule = PrimModes[batch.mode];
  const bool fromFirstBatch = slot < static_cast<GLuint>(rule.kept) || batch.start == batch.first;
  const GLuint position = fromFirstBatch ? batch.first + slot : batch.start + slot - rule.base;
  return batch.indices ? batch.indices[position] : position;
}
