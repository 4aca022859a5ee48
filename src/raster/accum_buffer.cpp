// glAccum and the accumulation clear. All operations cover the clip box; they truncate, and their sums
// wrap, which GL leaves undefined.

#include "raster/accum_buffer.h"

#include "core/command.h"
#include "core/framebuffer.h"
#include "core/locks.h"
#include "raster/color_pixel.h"
#include "raster/fragment.h"
#include "raster/memory_fill.h"

namespace {

// The largest GLshort, which stands for a component of 1.0 in an accumulation cell.
constexpr GLfloat kFullIntensity = 32767.0f;

// The narrowing to 16 bits wraps rather than saturates: 40000 becomes 40000 - 65536 = -25536.
GLshort truncated(GLfloat value) { return static_cast<GLshort>(wrapToInt(roundToFloat(value))); }

GlAccumCell product(const GlColor& p, const GlColor& q) {
  return {truncated(p.r * q.r), truncated(p.g * q.g), truncated(p.b * q.b), truncated(p.a * q.a)};
}

// The channels are added as ints and then narrowed, so a sum beyond the range of GLshort wraps
// too.
GlAccumCell operator+(const GlAccumCell& p, const GlAccumCell& q) {
  return {GLshort(p.r + q.r), GLshort(p.g + q.g), GLshort(p.b + q.b), GLshort(p.a + q.a)};
}

GlColor asColor(const GlAccumCell& cell) {
  return {GLfloat(cell.r), GLfloat(cell.g), GLfloat(cell.b), GLfloat(cell.a)};
}

// Each result passes through roundToFloat before it is stored, so the factors built here are plain
// floats.
template <class Function>
GlColor eachChannel(const GlColor& color, Function function) {
  return {roundToFloat(function(color.r)), roundToFloat(function(color.g)), roundToFloat(function(color.b)),
          roundToFloat(function(color.a))};
}

GlColor scaled(const GlColor& color, GLfloat value) {
  return eachChannel(color, [value](GLfloat channel) { return channel * value; });
}

// Calls visit(x, y, cells, count) for the clip box's rows, in pieces no longer than a span.
template <class Visit>
void forEachRow(GlAccumBuffer* buffer, GLuint colorBufferBits, Visit visit) {
  // One lock spans all the rows. The caller must pass the bits of each colour buffer that its
  // visit reads or writes, since only those and the accumulation buffer are covered.
  const BufferLock lock(buffer->gc, kAccumBufferBit | colorBufferBits);
  const GlRect box = buffer->gc->transform.clipBox;
  for (GLint y = box.y0; y < box.y1; ++y) {
    for (GLint x = box.x0; x < box.x1; x += kMaxSpanLength) {
      visit(x, y, reinterpret_cast<GlAccumCell*>(buffer->element(x, y)),
            clampTo(box.x1 - x, 0, kMaxSpanLength));
    }
  }
}

// Passes no colour-buffer bits, so the function may touch nothing but the cells.
template <class Function>
void mapCells(GlAccumBuffer* buffer, Function function) {
  forEachRow(buffer, 0, [&](GLint, GLint, GlAccumCell* cells, GLint count) {
    for (GLint i = 0; i < count; ++i) cells[i] = function(cells[i]);
  });
}

void fillCells(GlAccumBuffer* buffer, const GlAccumCell& cell) {
  const BufferLock lock(buffer->gc, kAccumBufferBit);
  fillElements(*buffer, buffer->gc->transform.clipBox, &cell);
}

// With kKeepsSum the weighted colours are added to the cells, as GL_ACCUM asks. Without it they
// replace the cells, as GL_LOAD asks.
template <bool kKeepsSum>
void Accumulate(GlAccumBuffer* buffer, GLfloat value) {
  GlContext* gc = buffer->gc;
  // Combines the buffer's scale and the caller's value once for all pixels. Where the colour
  // maximum is 255, the scale is about 128.5, so red 255 with value 0.5 is stored as 16383, its
  // fraction dropped.
  const GlColor factors = scaled(buffer->scale, value);
  // The context's span colours serve as scratch space, overwritten by each piece. This is why a
  // piece may not exceed a span.
  GlColor* colors = gc->polygon.span.colors;
  forEachRow(buffer, gc->buffers.readFlags, [&](GLint x, GLint y, GlAccumCell* cells, GLint count) {
    gc->buffers.read->readSpan(gc->buffers.read, x, y, colors, count);
    for (GLint i = 0; i < count; ++i) {
      const GlAccumCell weighted = product(colors[i], factors);
      cells[i] = kKeepsSum ? cells[i] + weighted : weighted;
    }
  });
}

void Mult(GlAccumBuffer* buffer, GLfloat value) {
  // A zero factor leaves nothing of the old contents, so the cells are filled without being read.
  if (value == 0) return fillCells(buffer, {});
  mapCells(buffer, [value](const GlAccumCell& cell) {
    return product(asColor(cell), {value, value, value, value});
  });
}

void Add(GlAccumBuffer* buffer, GLfloat value) {
  // The added half makes truncation round a positive step to the nearest: 0.25 gives 8191.75 +
  // 0.5, stored as 8192. The step is the same for all cells and channels.
  const GLshort step = truncated(kFullIntensity * value + 0.5f);
  mapCells(buffer, [step](const GlAccumCell& cell) { return cell + GlAccumCell{step, step, step, step}; });
}

void Return(GlAccumBuffer* buffer, GLfloat value) {
  GlContext* gc = buffer->gc;
  const GlBufferSelection& target = gc->buffers;
  forEachRow(buffer, target.drawFlags, [&](GLint x, GLint y, const GlAccumCell* cells, GLint count) {
    // With drawBoth the front buffer gets the same cells first, and the selected draw buffer is
    // written in either case. The cells themselves stay unchanged.
    if (target.drawBoth) gc->frontBuffer.returnSpan(&gc->frontBuffer, x, y, cells, value, count);
    target.draw->returnSpan(target.draw, x, y, cells, value, count);
  });
}

void Clear(GlAccumBuffer* buffer) {
  constexpr GlColor kWhite = {kFullIntensity, kFullIntensity, kFullIntensity, kFullIntensity};
  // A clear value of 1 is stored as 32767 and -1 as -32767.
  fillCells(buffer, product(buffer->gc->state.accum.clear, kWhite));
}

// Returns null for an unknown operation, which the caller reports as GL_INVALID_ENUM.
GlAccumBuffer::Operation findOperation(const GlAccumBuffer& buffer, GLenum op) {
  switch (op) {
    case GL_ACCUM: return buffer.accumulate;
    case GL_LOAD: return buffer.load;
    case GL_RETURN: return buffer.returnToColor;
    case GL_MULT: return buffer.mult;
    case GL_ADD: return buffer.add;
    default: return nullptr;
  }
}

}  // namespace

// The stores limit each channel to its range.
void __glReturnSpan(GlColorBuffer* buffer, GLint x, GLint y, const GlAccumCell* row, GLfloat value,
                    GLint count) {
  // Blending is suspended while the span is stored, so that the returned colours replace the old
  // ones instead of mixing with them.
  const SuspendedModes unblended(buffer->gc, kModeBlend);
  // Undoes the scaling done on accumulation: with a maximum of 255 and value 1, a cell of 32767
  // returns as 255.
  const GlColor factors = scaled(buffer->gc->accumBuffer.inverseScale, value);
  for (GLint i = 0; i < count; ++i) {
    const GlColor c = asColor(row[i]);
    const GlFragment fragment = {
        x + i, y, 0, {c.r * factors.r, c.g * factors.g, c.b * factors.b, c.a * factors.a}};
    buffer->store(buffer, &fragment);
  }
}

void __glInitAccum64(GlAccumBuffer* buffer, GlContext* gc) {
  __glInitBuffer(buffer, gc);
  buffer->clear = Clear;
  buffer->accumulate = Accumulate<true>;
  buffer->load = Accumulate<false>;
  buffer->returnToColor = Return;
  buffer->mult = Mult;
  buffer->add = Add;
  // Without RGB mode the scales are left unset. That is enough, because glAccum is refused in that
  // mode and Clear does not use them.
  if (!gc->modes.rgbMode) return;

  // frontBuffer.scale must be set before this runs, as both scales derive from it.
  buffer->scale =
      eachChannel(gc->frontBuffer.scale, [](GLfloat maximum) { return kFullIntensity / maximum; });
  buffer->inverseScale = eachChannel(buffer->scale, [](GLfloat scale) { return 1 / scale; });
}

void APIENTRY __glim_Accum(GLenum op, GLfloat value) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (!gc->modes.haveAccum || !gc->modes.rgbMode) return __glSetError(GL_INVALID_OPERATION);
  const GlAccumBuffer::Operation operation = findOperation(gc->accumBuffer, op);
  if (!operation) return __glSetError(GL_INVALID_ENUM);

  // Errors are reported before this wait, and in every render mode. The wait must come before the
  // operation, which reads and writes buffer memory directly. In feedback and selection modes a
  // valid call changes no cells.
  gc->procs.waitIdle(gc);
  if (gc->renderMode == GL_RENDER) operation(&gc->accumBuffer, value);
}
