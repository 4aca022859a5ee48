// The stencil buffer. Validation folds the function, the reference, both masks and the operations into
// tables indexed by the stored byte, so that every test and every update is one look-up.

#include "raster/stencil_buffer.h"

#include "core/framebuffer.h"
#include "core/locks.h"
#include "raster/buffer_cursor.h"
#include "raster/comparison.h"
#include "raster/memory_fill.h"
#include "raster/pipeline.h"

namespace {

using OperationTable = GLubyte[kStencilTableSize];

// Stored values index the 256-entry tables, whatever depth the format claims.
GLuint tableMaximum(const GlContext* gc) { return gc->modes.stencilMaximum() % kStencilTableSize; }

// Entry n holds the byte that replaces a stored n, with the write mask already applied. For
// GL_INCR with maximum 255 and write mask 0x0F, a stored 0x1F gives 0x20, of which the low four
// bits are taken, while the high four stay 0x1, so the entry is 0x10.
void buildOpTable(const GlContext* gc, OperationTable& table, GLenum operation) {
  const GlStencilState& state = gc->state.stencil;
  const GLuint maximum = tableMaximum(gc);
  for (GLuint stored = 0; stored < kStencilTableSize; ++stored) {
    const GLuint value = stored & maximum;
    table[stored] = underStencilWriteMask(stencilOperation(operation, value, state.reference, maximum), value,
                                          state.writeMask);
  }
}

void Pick(GlContext* gc, GlStencilBuffer*) {
  if (gc->dirty.tables & (kDirtyStencilFunc | kDirtyStencilOp)) __glValidateStencil(gc);
}

GLubyte Fetch(GlStencilBuffer* buffer, GLint x, GLint y) { return *buffer->element(x, y); }

void Store(GlStencilBuffer* buffer, GLint x, GLint y, GLint value) {
  GLubyte& stored = *buffer->element(x, y);
  // Takes an arbitrary value, so no table can serve and the write mask is applied here.
  stored = underStencilWriteMask(value, stored, buffer->gc->state.stencil.writeMask);
}

// The stored byte is looked up unmasked, because the value mask is already folded into the table.
bool TestFunc(GlStencilBuffer* buffer, GLint x, GLint y) { return buffer->testTable[Fetch(buffer, x, y)]; }

// The table is a template argument, so each operation becomes a function of its own that fits the
// buffer's procedure slots.
template <OperationTable GlStencilBuffer::*kTable>
void applyOperation(GlStencilBuffer* buffer, GLint x, GLint y) {
  GLubyte& stored = *buffer->element(x, y);
  stored = (buffer->*kTable)[stored];
}

void Clear(GlStencilBuffer* buffer) {
  GlContext* gc = buffer->gc;
  const BufferLock lock(gc, kStencilBufferBit);
  const GlRect box = gc->transform.clipBox;
  const GLuint value = gc->state.stencil.clear;
  const GLuint mask = gc->state.stencil.writeMask;
  // With every stencil bit writable there is nothing to keep, and the box is filled without
  // reading it. Otherwise each byte is merged: clearing to 0xFF under mask 0x0F turns 0x3A into
  // 0x3F.
  if (mask == tableMaximum(gc)) return __glI386MemClear(*buffer, box, value);

  for (GLint y = box.y0; y < box.y1; ++y) {
    GLubyte* row = buffer->element(box.x0, y);
    for (GLint i = 0; i < box.x1 - box.x0; ++i) row[i] = underStencilWriteMask(value, row[i], mask);
  }
}

// Removes the fragments that fail and applies the fail operation to them at once. A fragment that
// passes leaves its byte untouched, since its update depends on the depth test. The cursor steps
// after dead fragments as well, to stay level with the span.
template <class Cursor, bool kStippled>
bool __glStencilTest(GlContext* gc) {
  const GlStencilBuffer& tables = gc->stencilBuffer;
  Cursor cursor = Cursor::inStencil(gc);
  return siftSpan<kStippled>(
      gc->polygon.span,
      [&](GLint) {
        GLubyte& stored = *cursor.get();
        if (tables.testTable[stored]) return true;
        stored = tables.failTable[stored];
        return false;
      },
      [&] { cursor.step(); });
}

template <class Cursor>
constexpr GlStage kStencilStage = {__glStencilTest<Cursor, false>, __glStencilTest<Cursor, true>};

}  // namespace

constinit const GlStage kStencilSpanStage = kStencilStage<SpanCursor>;
constinit const GlStage kStencilLineStage = kStencilStage<LineCursor>;

void __glValidateStencil(GlContext* gc) {
  const GlStencilState& state = gc->state.stencil;
  GlStencilBuffer& buffer = gc->stencilBuffer;
  // Masks both sides of the comparison. With mask 0x0F, reference 0x13 and stored 0x23 are equal,
  // as both become 3. The operations below do not use this mask.
  const GLuint mask = state.valueMask & tableMaximum(gc);
  for (GLuint stored = 0; stored < kStencilTableSize; ++stored) {
    buffer.testTable[stored] = passesComparison(state.func, state.reference & mask, stored & mask);
  }
  buildOpTable(gc, buffer.failTable, state.failOp);
  buildOpTable(gc, buffer.depthFailTable, state.depthFailOp);
  buildOpTable(gc, buffer.depthPassTable, state.depthPassOp);
}

// Only fills in the procedures. The tables they read are built by __glValidateStencil, which Pick
// calls when the stencil function or operations are dirty, so that must happen before the first
// test or update.
void __glInitStencil8(GlStencilBuffer* buffer, GlContext* gc) {
  __glInitBuffer(buffer, gc);
  buffer->pick = Pick;
  buffer->store = Store;
  buffer->fetch = Fetch;
  buffer->test = TestFunc;
  buffer->failOp = applyOperation<&GlStencilBuffer::failTable>;
  buffer->depthFailOp = applyOperation<&GlStencilBuffer::depthFailTable>;
  buffer->depthPassOp = applyOperation<&GlStencilBuffer::depthPassTable>;
  buffer->clear = Clear;
}
