// glArrayElement, glDrawArrays and glDrawElements, and the forms that display lists record them by. A draw
// call goes element by element, in batches, or straight from the records of a locked range.

#include <cstring>

#include "base/unaligned.h"
#include "core/command.h"
#include "core/locks.h"
#include "core/memory.h"
#include "geometry/vertex_buffer.h"

namespace {

struct DrawCall {
  GLenum mode;
  GLint first;
  GLsizei count;
  const GLint* indices;  // Null for consecutive elements.

  GLuint element(GLint i) const { return indices ? indices[i] : static_cast<GLuint>(first) + i; }
};

using DrawProc = void (*)(GlContext* gc, const DrawCall& call);

// The vertex comes last, so that it carries the element's attributes.
void issueElement(const GlVertexArrayState& client, GLuint element) {
  const auto issue = [&](GlArrayBits bit, const GlVertexArray& array) {
    if (client.enables & bit) array.issue(array.element(element));
  };
  issue(kArrayNormal, client.normal);
  issue(kArrayColor, client.color);
  issue(kArrayTexCoord, client.texCoord);
  issue(kArrayIndex, client.index);
  issue(kArrayEdgeFlag, client.edgeFlag);
  issue(kArrayVertex, client.vertex);
}

// Through the entry procedures, so this draws or records as the live table says.
void issueCommands(GlContext* gc, const DrawCall& call) {
  glBegin(call.mode);
  for (GLint i = 0; i < call.count; ++i) issueElement(gc->vertexArray.client, call.element(i));
  glEnd();
}

bool staysInLockedRange(const GlVertexArrayState& client, const DrawCall& call) {
  const auto isLocked = [&](GLint i) {
    return call.element(i) - client.lockFirst < static_cast<GLuint>(client.lockCount);
  };
  if (!call.indices) return isLocked(0) && isLocked(call.count - 1);
  for (GLint i = 0; i < call.count; ++i) {
    if (!isLocked(i)) return false;
  }
  return true;
}

GlArrayStandIns currentStandIns(const GlContext* gc) {
  const GlCurrentState& current = gc->state.current;
  const GLuint used = gc->vertexArray.currentRead;
  GlArrayStandIns values = {};
  if (used & kArrayNormal) values.normal = current.normal;
  if (used & kArrayTexCoord) values.texCoord = current.texture;
  if (used & kArrayColor) values.color = current.scaledColor;
  if (used & kArrayIndex) values.index = current.index;
  if (used & kArrayEdgeFlag) values.edgeFlag = current.edgeFlag;
  return values;
}

// The attribute commands are too frequent to report their changes, so those are found by comparing.
void refreshLockedRecords(GlContext* gc) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  const GlArrayStandIns standIns = currentStandIns(gc);
  // The values are compared by their bits: a NaN must match itself, and -0 is not 0 in a record.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the struct has no padding.
  if (!arrays.compileNeeded && std::memcmp(&standIns, &arrays.standIns, sizeof standIns) == 0) return;

  arrays.standIns = standIns;
  arrays.compileNeeded = false;
  arrays.compile(gc, arrays.client.lockFirst, arrays.client.lockFirst, arrays.client.lockCount);
}

void drawRecords(GlContext* gc, const DrawCall& call) {
  gc->vertexArray.draw[call.mode](gc, call.first, call.count, call.indices);
}

// Elements outside the locked range have no slots, so the whole call goes in batches.
void drawPastTheLock(GlContext* gc, const DrawCall& call) {
  const VertexBufferLoan loan(gc->vertexArray);
  drawRecords(gc, call);
}

void drawByBestPath(GlContext* gc, const DrawCall& call) {
  const GlVertexArrayMachine& arrays = gc->vertexArray;
  if (arrays.byElement) return issueCommands(gc, call);
  if (arrays.lockedSlots) {
    if (!staysInLockedRange(arrays.client, call)) return drawPastTheLock(gc, call);
    refreshLockedRecords(gc);
  }
  drawRecords(gc, call);
}

bool needsRenderLock(const GlContext* gc, GLenum mode) { return gc->vertexArray.lockMask >> mode & 1; }

// Either lock may deliver a change of the window, which validation has to see before anything is drawn.
void draw(GlContext* gc, const DrawCall& call) {
  if (call.count == 0) return;
  if (!needsRenderLock(gc, call.mode)) {
    takeDrawableChanges(gc);
    validateIfNeeded(gc);
    if (!needsRenderLock(gc, call.mode)) return drawByBestPath(gc, call);
  }
  RenderLock lock(gc);
  validateIfNeeded(gc);
  drawByBestPath(gc, call);
}

// The room is kept, so that drawing allocates nothing once it is warm. Null when memory ran out.
template <class Index>
const GLint* widenIndices(GlContext* gc, const void* indices, GLsizei count) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  if (count > arrays.wideIndexCapacity) {
    if (!reallocate(gc, arrays.wideIndices, count)) return nullptr;
    arrays.wideIndexCapacity = count;
  }
  const auto* bytes = static_cast<const GLubyte*>(indices);
  for (GLint i = 0; i < count; ++i) arrays.wideIndices[i] = loadUnaligned<Index>(bytes + i * sizeof(Index));
  return arrays.wideIndices;
}

const GLint* indexList(GlContext* gc, GLenum type, const void* indices, GLsizei count) {
  if (type == GL_UNSIGNED_BYTE) return widenIndices<GLubyte>(gc, indices, count);
  if (type == GL_UNSIGNED_SHORT) return widenIndices<GLushort>(gc, indices, count);
  if (reinterpret_cast<uintptr_t>(indices) % alignof(GLint)) return widenIndices<GLint>(gc, indices, count);
  return static_cast<const GLint*>(indices);
}

template <DrawProc kDraw>
void drawArrays(GLenum mode, GLint first, GLsizei count) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (first < 0 || count < 0) return __glSetError(GL_INVALID_VALUE);
  if (mode > GL_POLYGON) return __glSetError(GL_INVALID_ENUM);
  kDraw(gc, {mode, first, count, nullptr});
}

template <DrawProc kDraw>
void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (count < 0) return __glSetError(GL_INVALID_VALUE);
  const bool knownType = type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_SHORT || type == GL_UNSIGNED_INT;
  if (mode > GL_POLYGON || !knownType) return __glSetError(GL_INVALID_ENUM);
  if (count == 0 || !indices) return kDraw(gc, {mode, 0, 0, nullptr});

  const GLint* list = indexList(gc, type, indices, count);
  if (!list) return __glSetError(GL_OUT_OF_MEMORY);
  kDraw(gc, {mode, 0, count, list});
}

}  // namespace

void APIENTRY __glim_ArrayElement(GLint element) {
  issueElement(currentContext()->vertexArray.client, element);
}
void APIENTRY __glim_ArrayElementEXT(GLint element) { __glim_ArrayElement(element); }

void APIENTRY __glim_DrawArrays(GLenum mode, GLint first, GLsizei count) {
  drawArrays<draw>(mode, first, count);
}

void APIENTRY __glim_DrawArraysEXT(GLenum mode, GLint first, GLsizei count) {
  __glim_DrawArrays(mode, first, count);
}

void APIENTRY __glim_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  drawElements<draw>(mode, count, type, indices);
}

void APIENTRY __gllc_ArrayElement(GLint element) { __glim_ArrayElement(element); }
void APIENTRY __gllc_ArrayElementEXT(GLint element) { __glim_ArrayElement(element); }

void APIENTRY __gllc_DrawArrays(GLenum mode, GLint first, GLsizei count) {
  drawArrays<issueCommands>(mode, first, count);
}

void APIENTRY __gllc_DrawArraysEXT(GLenum mode, GLint first, GLsizei count) {
  __gllc_DrawArrays(mode, first, count);
}

void APIENTRY __gllc_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  drawElements<issueCommands>(mode, count, type, indices);
}
