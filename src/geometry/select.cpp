// Selection: the name stack, and the hit records that primitives leave in the application's buffer. One
// record gathers the depths of all that is hit until the name stack changes.
#include "core/command.h"
#include "geometry/reported_face.h"
#include "geometry/select_feedback.h"
#include "geometry/viewport.h"

namespace {

GLint nameCount(const GlSelectState& select) { return static_cast<GLint>(select.nameTop - select.nameStack); }

void writeWord(GlSelectState* select, GLuint word) {
  if (select->next - select->buffer < select->size) {
    *select->next++ = word;
  } else {
    select->overflow = true;
  }
}

// As much of a record as fits stays in the buffer.
void openHitRecord(GlSelectState* select, GLuint depth) {
  writeWord(select, static_cast<GLuint>(nameCount(*select)));
  select->openHit = select->next;
  writeWord(select, depth);
  writeWord(select, depth);
  for (const GLuint* name = select->nameStack; name != select->nameTop; ++name) writeWord(select, *name);
  ++select->hitCount;
}

// Null when a name command is to do nothing.
GlSelectState* activeSelection() {
  GlContext* gc = contextOutsideBegin();
  return gc && gc->renderMode == GL_SELECT ? &gc->select : nullptr;
}

}  // namespace

void __glSelectHit(GlContext* gc, GLfloat windowZ) {
  GlSelectState& select = gc->select;
  if (select.overflow) return;

  // Clipping can leave z a hair outside its range.
  const GLuint depth = saturateToUint(double{clampTo(__glReturnWindowZ(gc, windowZ), 0.0f, 1.0f)} * kUintMax);
  if (!select.openHit) return openHitRecord(&select, depth);
  if (depth < select.openHit[0]) select.openHit[0] = depth;
  if (depth > select.openHit[1]) select.openHit[1] = depth;
}

void __glSelectPoint(GlContext* gc, GlVertex* v) { __glSelectHit(gc, v->window.z); }

void __glSelectLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  __glSelectPoint(gc, a);
  __glSelectPoint(gc, b);
}

void __glSelectTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  if (reportedFace(gc, a, b, c) == gc->polygon.cullFace) return;
  __glSelectLine(gc, a, b);
  __glSelectPoint(gc, c);
}

void APIENTRY __glim_SelectBuffer(GLsizei size, GLuint* buffer) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (size < 0) return __glSetError(GL_INVALID_VALUE);
  if (gc->renderMode == GL_SELECT) return __glSetError(GL_INVALID_OPERATION);

  GlSelectState& select = gc->select;
  select.buffer = select.next = buffer;
  select.size = size;
  select.overflow = false;
}

void APIENTRY __glim_InitNames() {
  GlSelectState* select = activeSelection();
  if (!select) return;
  select->nameTop = select->nameStack;
  select->openHit = nullptr;
}

void APIENTRY __glim_LoadName(GLuint name) {
  GlSelectState* select = activeSelection();
  if (!select) return;
  if (nameCount(*select) == 0) return __glSetError(GL_INVALID_OPERATION);
  select->nameTop[-1] = name;
  select->openHit = nullptr;
}

void APIENTRY __glim_PushName(GLuint name) {
  GlSelectState* select = activeSelection();
  if (!select) return;
  if (nameCount(*select) == kMaxNameStackDepth) return __glSetError(GL_STACK_OVERFLOW);
  *select->nameTop++ = name;
  select->openHit = nullptr;
}

void APIENTRY __glim_PopName() {
  GlSelectState* select = activeSelection();
  if (!select) return;
  if (nameCount(*select) == 0) return __glSetError(GL_STACK_UNDERFLOW);
  --select->nameTop;
  select->openHit = nullptr;
}
