// The depth buffer's record, its reads and its clear.
//
// A 24-bit word carries an epoch in its top byte. Epochs count down from 0x7F to 0x00 under a "less" test,
// then up from 0x80 to 0xFF under a "greater" one, with depths mirrored where the GL function points the
// other way. Either way every older word is farther than any new one, so advancing the epoch is a clear.
// Each such clear also rewrites one slice of the buffer, so that no word lives until its epoch returns.

#include "raster/depth_buffer.h"

#include "base/unaligned.h"
#include "core/command.h"
#include "core/framebuffer.h"
#include "core/locks.h"
#include "geometry/viewport.h"
#include "raster/depth_test.h"
#include "raster/memory_fill.h"

namespace {

constexpr int kEpochShift = 24;
constexpr GLint kEpochsPerDirection = 128;

constexpr GLuint kCountingUp = 1u << kEpochShift;
constexpr GLuint kCountingDown = 0u - kCountingUp;
constexpr GLuint kFirstEpochDown = 0x7Fu << kEpochShift;
constexpr GLuint kFirstEpochUp = 0x80u << kEpochShift;
constexpr GLuint kLastEpochUp = 0xFFu << kEpochShift;

constexpr GLfloat kMinResolvableDifference = 4096.0f;

template <class Word>
GLuint Fetch(GlDepthBuffer* buffer, GLint x, GLint y) {
  return loadUnaligned<Word>(buffer->element(x, y));
}

GLuint FetchFastClear(GlDepthBuffer* buffer, GLint x, GLint y) {
  const GlDepthPrivate& zCount = depthPrivate(*buffer);
  const GLuint word = Fetch<GLuint>(buffer, x, y);
  GLuint z = (word & zCount.valueMask) << zCount.shift;
  if ((word & ~zCount.valueMask) != zCount.epochBase)
    z = zCount.epochStep == kCountingDown ? buffer->maximum : 0;
  return zCount.inverted ? buffer->maximum - z : z;
}

struct DepthFormat {
  GLint bits;
  GLuint maximum;
  GLuint (*fetch)(GlDepthBuffer* buffer, GLint x, GLint y);
  GlDepthPrivate initial;
};

// The z-count starts at the end of a direction, so that its first validation chooses how to go on.
constexpr DepthFormat kDepthFormats[] = {
    {16, kDepthMaximum16, Fetch<GLushort>, {0, 16, 0xFFFF, 0, true, false}},
    {24, kDepthMaximum32, FetchFastClear, {kLastEpochUp, 7, 0xFFFFFF, kCountingDown, false, false}},
    {32, kDepthMaximum32, Fetch<GLuint>, {0, 0, 0xFFFFFFFF, 0, true, false}},
};

const DepthFormat& depthFormat(GLint bits) {
  return kDepthFormats[(bits > kDepthFormats[0].bits) + (bits > kDepthFormats[1].bits)];
}

constexpr bool favoursLess(GLenum func) { return func == GL_LESS || func == GL_LEQUAL; }
constexpr bool favoursGreater(GLenum func) { return favoursLess(mirroredComparison(func)); }

// True when the epoch had run past the end of its direction.
bool turnIfUsedUp(GlDepthPrivate& zCount, GLenum func) {
  if (zCount.epochStep == kCountingDown && zCount.epochBase == kLastEpochUp) {
    zCount.epochBase = kFirstEpochUp;
    zCount.epochStep = kCountingUp;
    zCount.inverted = favoursLess(func);
    return true;
  }
  if (zCount.epochStep == kCountingUp && zCount.epochBase == 0) {
    zCount.epochBase = kFirstEpochDown;
    zCount.epochStep = kCountingDown;
    zCount.inverted = favoursGreater(func);
    return true;
  }
  return false;
}

// A new epoch stands for a clear to the far end, as the running direction sees it.
bool canAdvanceEpoch(const GlDepthBuffer& buffer) {
  const GlDepthState& state = buffer.gc->state.depth;
  const GlDepthPrivate& zCount = depthPrivate(buffer);
  const bool clearsToFar =
      (favoursLess(state.func) && state.clear == 1.0) || (favoursGreater(state.func) && state.clear == 0.0);
  const bool suitsDirection = zCount.epochStep == kCountingDown ? favoursLess(buffer.effectiveFunc)
                                                                : favoursGreater(buffer.effectiveFunc);
  return !zCount.fullClearPending && clearsToFar && suitsDirection;
}

void fillWithProcessor(GlDepthBuffer* buffer, const GlRect& rect, GLuint word) {
  GlContext* gc = buffer->gc;
  if (rect.empty()) return;
  gc->procs.waitIdle(gc);
  const BufferLock lock(gc, kDepthBufferBit);
  __glI386MemClear(*buffer, rect.intersection(gc->transform.clipBox), word);
}

void fillClipBox(GlDepthBuffer* buffer) {
  GlContext* gc = buffer->gc;
  const GLuint word = DepthClearVal(buffer);
  GlDrawableBuffer* memory = buffer->drawableBuffer;
  if (!memory->fill) return fillWithProcessor(buffer, gc->transform.clipBox, word);

  const GlRect box = gc->transform.clipBox.movedBy(-kWindowBias, -kWindowBias);
  memory->fill(memory, gc->drawable, word, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

void clearByEpoch(GlDepthBuffer* buffer) {
  GlDepthPrivate& zCount = depthPrivate(*buffer);
  zCount.epochBase += zCount.epochStep;
  const GLuint word = DepthClearVal(buffer);

  const GlRect& box = buffer->gc->transform.clipBox;
  const GLint slice = (zCount.epochBase >> kEpochShift) % kEpochsPerDirection;
  const auto top = [&](GLint n) { return box.y0 + n * (box.y1 - box.y0) / kEpochsPerDirection; };
  fillWithProcessor(buffer, {box.x0, top(slice), box.x1, top(slice + 1)}, word);
}

void Clear(GlDepthBuffer* buffer) {
  GlContext* gc = buffer->gc;
  if (!gc->state.depth.writeMask) return;
  const DrawableLock lock(gc);
  const GlRect& box = gc->transform.clipBox;
  if (box.empty()) return;

  // The epoch belongs to the whole buffer, so a scissored clear must leave it alone.
  GlDepthPrivate& zCount = depthPrivate(*buffer);
  const bool whole = box.x1 - box.x0 == gc->window.width && box.y1 - box.y0 == gc->window.height;
  if (zCount.epochStep == 0 || !whole) return fillClipBox(buffer);

  __glValidateZCount(buffer);
  if (canAdvanceEpoch(*buffer)) return clearByEpoch(buffer);

  zCount.epochBase = kLastEpochUp;
  if (!buffer->drawableBuffer->fill) zCount.fullClearPending = false;
  fillClipBox(buffer);
}

void Pick(GlContext*, GlDepthBuffer* buffer, GLint index) { buffer->store = __glStoreProcs[index]; }

bool Update(GlBufferHeader* buffer, GLint, GLint, GLint, GLint, GLuint) {
  const DrawableLock lock(buffer->gc);
  depthPrivate(*static_cast<GlDepthBuffer*>(buffer)).fullClearPending = true;
  return true;
}

void FreePrivate(GlDrawableBuffer* memory, GlDrawablePrivate* drawable) {
  drawable->free(memory->coreData);
  memory->coreData = nullptr;
  memory->coreFree = nullptr;
}

bool MakeCurrent(GlBufferHeader* buffer, GlDrawableBuffer* memory, GlContext* gc) {
  if (!memory->coreData) {
    memory->coreData = gc->drawable->malloc(sizeof(GlDepthPrivate));
    if (!memory->coreData) return false;
    *static_cast<GlDepthPrivate*>(memory->coreData) = depthFormat(memory->elementBits).initial;
    memory->coreFree = FreePrivate;
  }
  requestValidation(gc, kDirtyDepth | kDirtyScissor);
  return __glMakeCurrentBuffer(buffer, memory, gc);
}

}  // namespace

void __glInitDepth(GlDepthBuffer* buffer, GlContext* gc) {
  const DepthFormat& format = depthFormat(gc->modes.depthBits);
  __glInitBuffer(buffer, gc);
  buffer->resize = Update;
  buffer->makeCurrent = MakeCurrent;

  buffer->maximum = format.maximum;
  buffer->effectiveFunc = GL_LESS;
  buffer->minResolvableDifference = kMinResolvableDifference;
  buffer->pick = Pick;
  buffer->storeAlways = __glStoreProcs[depthTestIndex(GL_ALWAYS, true, &format != kDepthFormats)];
  buffer->store = buffer->storeAlways;
  buffer->fetch = format.fetch;
  buffer->clear = Clear;
}

void __glValidateZCount(GlDepthBuffer* buffer) {
  GlContext* gc = buffer->gc;
  GlDepthPrivate& zCount = depthPrivate(*buffer);
  const GLenum func = gc->state.depth.func;
  buffer->effectiveFunc = func;
  if (zCount.epochStep == 0) return;

  const DrawableLock lock(gc);
  const bool turned = turnIfUsedUp(zCount, func);
  if (zCount.inverted) buffer->effectiveFunc = mirroredComparison(func);

  // Another context that draws here may have turned it, too.
  if (!turned && zCount.inverted == gc->transform.depthInverted) return;
  __glUpdateDepthRange(gc);
  requestValidation(gc, kDirtyDepth);
}

GLuint DepthClearVal(GlDepthBuffer* buffer) {
  __glValidateZCount(buffer);
  const GlDepthPrivate& zCount = depthPrivate(*buffer);
  const GLdouble depth = buffer->gc->state.depth.clear;
  return zCount.word(saturateToUint((zCount.inverted ? 1.0 - depth : depth) * buffer->maximum));
}

bool depthRunsInverted(const GlContext* gc) {
  const GlDepthBuffer& buffer = gc->depthBuffer;
  return buffer.drawableBuffer && depthPrivate(buffer).inverted;
}
