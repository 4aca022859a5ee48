// A colour buffer's record: the arithmetic of its pixel format, its reads and its write masks. Also the
// pick that decides which buffers are drawn, read and locked.

#include "raster/color_buffer.h"

#include <bit>

#include "core/framebuffer.h"
#include "core/picks.h"
#include "raster/accum_buffer.h"
#include "raster/color_pixel.h"

namespace {

using FetchProc = void (*)(GlColorBuffer* buffer, GLint x, GLint y, GlColor* color);

// The front buffer is the screen, and has no memory behind the part of a window that lies off it.
bool hasMemoryAt(const GlColorBuffer* buffer, GLint x, GLint y) {
  GlContext* gc = buffer->gc;
  if (buffer != &gc->frontBuffer || __glTestOwnership(gc, x, y)) return true;

  GLint left, top, width, height;
  gc->drawable->drawableGetSize(gc->drawable, &left, &top, &width, &height);
  // The screen, moved into client coordinates and cut to the client area. For a window 100 wide
  // whose left edge is at -10, the screen starts at client x 10 and onScreen spans 10 to 100, so
  // client x 5 has no memory.
  const GlRect screen = {0, 0, buffer->drawableBuffer->width, buffer->drawableBuffer->height};
  const GlRect onScreen = screen.movedBy(-left, -top).intersection({0, 0, width, height});
  return onScreen.contains(x - gc->window.biasedX, y - gc->window.biasedY);
}

template <int kBytes, Channels kChannels>
void Fetch(GlColorBuffer* buffer, GLint x, GLint y, GlColor* color) {
  // Must be known before the address is used. A pixel without memory reads as 0, which comes out
  // as 0 in each channel that is set, alpha included.
  const bool present = hasMemoryAt(buffer, x, y);
  const GLuint pixel = present ? loadPixel<kBytes>(buffer->element(x, y)) : 0;
  if constexpr (kChannels == Channels::kIndex) {
    color->r = GLfloat(pixel & buffer->redMax);
    return;
  }

  // The result stays in colour-buffer units: pixel 0x07E0 with a green mask of 0x07E0 and a shift
  // of 5 gives 63, not 1.
  const auto channel = [pixel](GLuint mask, GLint shift) { return GLfloat(GLint((pixel & mask) >> shift)); };
  const GlContextModes& modes = buffer->gc->modes;
  color->r = channel(modes.redMask, buffer->redShift);
  color->g = channel(modes.greenMask, buffer->greenShift);
  color->b = channel(modes.blueMask, buffer->blueShift);
  if constexpr (kChannels == Channels::kRgba) {
    color->a = channel(modes.alphaMask, buffer->alphaShift);
  } else {
    color->a = present ? buffer->scale.a : 0;
  }
}

template <Channels kChannels>
FetchProc fetchForBits(GLint bits) {
  if (bits <= 8) return Fetch<1, kChannels>;
  if (bits <= 16) return Fetch<2, kChannels>;
  return bits <= 24 ? Fetch<3, kChannels> : Fetch<4, kChannels>;
}

void __glReadSpan(GlColorBuffer* buffer, GLint x, GLint y, GlColor* colors, GLint count) {
  for (GLint i = 0; i < count; ++i) buffer->readColor(buffer, x + i, y, &colors[i]);
}

void pickWithMasks(GlContext* gc, GlColorBuffer* buffer, GLuint pixelBits, GLuint writeMask) {
  // Under GL_NONE no bit is taken from the fragment and all are preserved, which pickColorStores
  // turns into a null store. Otherwise, in a 5-6-5 format with green masked off, sourceMask is
  // 0xF81F and preservedMask 0x07E0.
  buffer->sourceMask = gc->state.colorBuffer.drawBuffer == GL_NONE ? 0 : pixelBits & writeMask;
  buffer->preservedMask = pixelBits & ~buffer->sourceMask;
  pickColorStores(gc, buffer);
  pickColorClear(gc, buffer);
}

void PickCI(GlContext* gc, GlColorBuffer* buffer) {
  pickWithMasks(gc, buffer, buffer->redMax, gc->state.colorBuffer.indexMask);
}

void PickRGB(GlContext* gc, GlColorBuffer* buffer) {
  const GlContextModes& modes = gc->modes;
  const GlColorBufferState& state = gc->state.colorBuffer;
  pickWithMasks(gc, buffer, modes.redMask | modes.greenMask | modes.blueMask | modes.alphaMask,
                (state.redMask ? modes.redMask : 0) | (state.greenMask ? modes.greenMask : 0) |
                    (state.blueMask ? modes.blueMask : 0) | (state.alphaMask ? modes.alphaMask : 0));
}

void initRecord(GlColorBuffer* buffer, GlContext* gc, FetchProc fetch) {
  __glInitBuffer(buffer, gc);
  buffer->readPixel = fetch;
  buffer->readColor = fetch;
  buffer->readSpan = __glReadSpan;
  buffer->returnSpan = __glReturnSpan;
  __glFRPickFBType(gc, buffer);
}

// A channel the format lacks has mask 0, for which countr_zero would answer 32, and shifting a
// 32-bit value by that is undefined.
constexpr GLint lowestBit(GLuint mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

GLuint drawFlags(const GlContext* gc) {
  switch (gc->state.colorBuffer.drawBuffer) {
    case GL_FRONT: return kFrontBufferBit;
    case GL_BACK: return kBackBufferBit;
    case GL_FRONT_AND_BACK:
      // Without a back buffer only the front bit is set, so drawBoth comes out false.
      return gc->modes.doubleBuffer ? kFrontBufferBit | kBackBufferBit : kFrontBufferBit;
    default: return 0;
  }
}

bool needsLock(const GlColorBuffer& buffer) {
  return buffer.drawableBuffer->lock && buffer.drawableBuffer->unlock;
}

void pickRenderLock(GlContext* gc) {
  const GlBufferSelection& buffers = gc->buffers;
  GlProcTable& procs = gc->procs;
  // `render` is set only when a single colour buffer is drawn and needs the lock. Equal flags then
  // mean that buffer alone, and one extra depth bit means that buffer with depth. A stencil bit
  // matches neither test and goes to the general pair, as do two colour buffers or none.
  if (buffers.render && buffers.renderFlags == buffers.drawFlags) {
    procs.lockRenderBuffers = __glLockColorBuffer;
    procs.unlockRenderBuffers = __glUnlockColorBuffer;
  } else if (buffers.render && buffers.renderFlags == (buffers.drawFlags | kDepthBufferBit)) {
    procs.lockRenderBuffers = __glLockColorBufferDepthBuffer;
    procs.unlockRenderBuffers = __glUnlockColorBufferDepthBuffer;
  } else {
    procs.lockRenderBuffers = __glLockRenderBuffers;
    procs.unlockRenderBuffers = __glUnlockRenderBuffers;
  }
}

}  // namespace

void __glInitCI(GlColorBuffer* buffer, GlContext* gc) {
  buffer->redMax = lowBitsMask(clampTo(gc->modes.indexBits, 0, 32));
  buffer->scale = {1, 1, 1, 1};
  buffer->pick = PickCI;
  initRecord(buffer, gc, fetchForBits<Channels::kIndex>(gc->modes.indexBits));
}

void __glInitRGB(GlColorBuffer* buffer, GlContext* gc) {
  const GlContextModes& modes = gc->modes;
  // The shifts come first, since the maxima and the scale are derived from them: a red mask of
  // 0xF800 gives shift 11, maximum 31 and scale 31.0.
  buffer->redShift = lowestBit(modes.redMask);
  buffer->greenShift = lowestBit(modes.greenMask);
  buffer->blueShift = lowestBit(modes.blueMask);
  buffer->alphaShift = lowestBit(modes.alphaMask);
  buffer->redMax = modes.redMask >> buffer->redShift;
  buffer->greenMax = modes.greenMask >> buffer->greenShift;
  buffer->blueMax = modes.blueMask >> buffer->blueShift;
  buffer->scale = {GLfloat(buffer->redMax), GLfloat(buffer->greenMax), GLfloat(buffer->blueMax),
                   modes.alphaBits > 0 ? GLfloat(modes.alphaMask >> buffer->alphaShift) : kColorScale};
  buffer->pick = PickRGB;

  // Only 32-bit pixels keep the alpha that is drawn.
  const bool storesAlpha = modes.alphaBits > 0 && modes.rgbBits > 16;
  initRecord(buffer, gc,
             storesAlpha ? Fetch<4, Channels::kRgba> : fetchForBits<Channels::kRgb>(modes.rgbBits));
}

void __glGenericPickBufferProcs(GlContext* gc) {
  GlBufferSelection& buffers = gc->buffers;
  buffers.drawFlags = drawFlags(gc);
  buffers.drawBoth = buffers.drawFlags == (kFrontBufferBit | kBackBufferBit);
  // Under GL_NONE an earlier choice is kept and a missing one becomes the front buffer, so `draw`
  // is not null afterwards. With both buffers drawn it points at the back one.
  if (buffers.drawFlags != 0 || !buffers.draw) {
    buffers.draw = buffers.drawFlags & kBackBufferBit ? &gc->backBuffer : &gc->frontBuffer;
  }
  buffers.readFlags = gc->state.pixel.readBuffer.resolved == GL_BACK ? kBackBufferBit : kFrontBufferBit;

  GLuint locked = 0;
  if ((buffers.drawFlags & kFrontBufferBit) && needsLock(gc->frontBuffer)) locked |= kFrontBufferBit;
  if ((buffers.drawFlags & kBackBufferBit) && needsLock(gc->backBuffer)) locked |= kBackBufferBit;
  // Taken while `locked` holds colour bits only; once the depth and stencil bits are added, a
  // non-zero value no longer means a colour lock.
  buffers.render = locked != 0 && !buffers.drawBoth ? buffers.draw : nullptr;
  if (gc->inMode(kModeDepthTest)) locked |= kDepthBufferBit;
  if (gc->inMode(kModeStencilTest)) locked |= kStencilBufferBit;
  buffers.renderFlags = locked;

  gc->procs.lockBuffers = __glLockBuffers;
  gc->procs.unlockBuffers = __glUnlockBuffers;
  // Reads render, renderFlags and drawFlags, so it runs last. A lockable back buffer with the
  // depth test on has renderFlags = back + depth against drawFlags = back, and gets the combined
  // colour and depth lock.
  pickRenderLock(gc);
}
