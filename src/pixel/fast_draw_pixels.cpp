// The fast roads of glDrawPixels: unsigned bytes at a zoom of 1 or -1, with no transfer and hardly a
// fragment operation, written straight into a 16-bit RGB or an 8-bit index buffer.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/locks.h"
#include "pixel/draw_pixels.h"
#include "pixel/span_layout.h"
#include "raster/color_pixel.h"

namespace {

using FastWriter = void (*)(GlContext* gc, const GlPixelSpanInfo* info);

// A dithered channel is floor(byte * maximum / 255 + threshold / 16): one of the two values nearest to the
// byte's, and on average the byte. In 16 fraction bits (257 * byte + 1) / 2^16 stands for byte / 255 closely
// enough that no sum falls on the wrong side of a step, as this proves for every byte, threshold and channel
// width of a 16-bit pixel.
constexpr GLint kDitherFractionBits = 16;
constexpr GLuint kByteReciprocal = 257;
constexpr GLint kThresholdShift = kDitherFractionBits - std::countr_zero(GLuint{kDitherLevels});

constexpr GLuint ditheredChannel(GLuint byte, GLuint maximum, GLuint threshold) {
  return ((kByteReciprocal * byte + 1) * maximum + (threshold << kThresholdShift)) >> kDitherFractionBits;
}

constexpr bool dithersExactly(GLint bits) {
  const GLuint maximum = lowBitsMask(bits);
  for (GLuint byte = 0; byte <= UINT8_MAX; ++byte) {
    for (GLuint threshold = 0; threshold < kDitherLevels; ++threshold) {
      const GLuint exact =
          (kDitherLevels * byte * maximum + UINT8_MAX * threshold) / (kDitherLevels * UINT8_MAX);
      if (ditheredChannel(byte, maximum, threshold) != exact) return false;
    }
  }
  return true;
}
static_assert(dithersExactly(5) && dithersExactly(6));

// Narrows a byte to one channel of a 16-bit pixel. The result lies kFractionBits too high, so that the three
// channels share one shift and none needs a variable one. Without dithering it keeps the byte's top bits.
template <bool kDither>
class Channel16 {
 public:
  static constexpr GLint kFractionBits = kDither ? kDitherFractionBits : kByteBits;

  // The terms of ditheredChannel, placed in the channel's field.
  Channel16(GLint bits, GLint shift)
      : factor_((kDither ? kByteReciprocal * lowBitsMask(bits) : 1u << bits) << shift),
        mask_(lowBitsMask(bits) << (shift + kFractionBits)) {
    for (GLint i = 0; kDither && i < kDitherLevels; ++i) {
      thresholds_[i] = ((GLuint{__glDitherTable[i]} << kThresholdShift) + lowBitsMask(bits)) << shift;
    }
  }

  GLuint operator()(GLuint byte, GLint ditherCell) const {
    return (byte * factor_ + (kDither ? thresholds_[ditherCell] : 0)) & mask_;
  }

 private:
  GLuint factor_, mask_;
  GLuint thresholds_[kDitherLevels];
};

GlRect coveredPixels(const GlPixelSpanInfo& info) {
  const auto lowest = [](const GlPixelAxis& a) { return a.direction > 0 ? a.first : a.first - a.count + 1; };
  const GLint x0 = lowest(info.x), y0 = lowest(info.y);
  return {x0, y0, x0 + info.x.count, y0 + info.y.count};
}

// The source pixel that lands on window pixel (x, y).
const void* sourceOf(const GlPixelSpanInfo& info, GLint x, GLint y) {
  return info.src.address((x - info.x.first) * info.x.direction, (y - info.y.first) * info.y.direction);
}

template <GLenum kFormat, bool kDither, bool kAlphaTest>
void writeRect16(const GlContext* gc, const GlPixelSpanInfo& info, const GlRect& rect) {
  const GlColorBuffer& buffer = *gc->buffers.draw;
  const Channel16<kDither> red(gc->modes.redBits, buffer.redShift);
  const Channel16<kDither> green(gc->modes.greenBits, buffer.greenShift);
  const Channel16<kDither> blue(gc->modes.blueBits, buffer.blueShift);
  const bool* const alphaPasses = gc->frontBuffer.alphaTestTable;
  const GLint sourceStep = info.x.direction * componentsOfFormat(kFormat);

  for (GLint y = rect.y0; y < rect.y1; ++y) {
    const auto* source = static_cast<const GLubyte*>(sourceOf(info, rect.x0, y));
    auto* pixel = reinterpret_cast<GLushort*>(buffer.address(rect.x0, y));
    const auto write = [&](GLint offset, GLint cell) __attribute__((always_inline)) {
      if (!kAlphaTest || alphaPasses[source[componentOf(kFormat, kAlphaChannel)]]) {
        const GLuint channels = red(source[componentOf(kFormat, kRedChannel)], cell) |
                                green(source[componentOf(kFormat, kGreenChannel)], cell) |
                                blue(source[componentOf(kFormat, kBlueChannel)], cell);
        pixel[offset] = static_cast<GLushort>(channels >> Channel16<kDither>::kFractionBits);
      }
      source += sourceStep;
    };

    // The middle of the row goes a dither row at a time, in the window's columns.
    const GLint firstCell = windowDitherIndex(gc, gc->window.biasedX, y);
    GLint x = rect.x0;
    for (; x < rect.x1 && (x - gc->window.biasedX) % kDitherSize != 0; ++x, ++pixel)
      write(0, windowDitherIndex(gc, x, y));
    for (; x + kDitherSize <= rect.x1; x += kDitherSize, pixel += kDitherSize) {
      unrolled<kDitherSize>([&]<GLint kColumn> { write(kColumn, firstCell + kColumn); });
    }
    for (; x < rect.x1; ++x, ++pixel) write(0, windowDitherIndex(gc, x, y));
  }
}

template <GLenum kFormat, bool kDither, bool kAlphaTest>
void __glDrawPixels_FastRGB16(GlContext* gc, const GlPixelSpanInfo* info) {
  const GlRect covered = coveredPixels(*info);
  for (GLint i = 0; i < gc->drawable->clipCount; ++i) {
    const GlRect visible = gc->drawable->clipRects[i].movedBy(gc->window.biasedX, gc->window.biasedY);
    const GlRect rect = covered.intersection(visible);
    if (!rect.empty()) writeRect16<kFormat, kDither, kAlphaTest>(gc, *info, rect);
  }
}

void __glDrawPixels_FastCI8(GlContext* gc, const GlPixelSpanInfo* info) {
  const GlRect rect = coveredPixels(*info);
  const GLint width = info->x.count;
  for (GLint y = rect.y0; y < rect.y1; ++y) {
    const auto* source = static_cast<const GLubyte*>(sourceOf(*info, info->x.first, y));
    auto* row = reinterpret_cast<GLubyte*>(gc->buffers.draw->address(rect.x0, y));
    if (info->x.direction > 0) {
      std::memcpy(row, source, width);
    } else {
      std::reverse_copy(source, source + width, row);
    }
  }
}

struct Writer16 {
  GLuint modes;  // Exactly these of kModeDither and kModeAlphaTest.
  GLenum format;
  FastWriter write;
};

constexpr Writer16 kWriters16[] = {
    {kModeDither, GL_RGB, __glDrawPixels_FastRGB16<GL_RGB, true, false>},
    {kModeDither, GL_RGBA, __glDrawPixels_FastRGB16<GL_RGBA, false, false>},
    {0, GL_RGB, __glDrawPixels_FastRGB16<GL_RGB, false, false>},
    {0, GL_RGBA, __glDrawPixels_FastRGB16<GL_RGBA, false, false>},
    {kModeAlphaTest, GL_RGBA, __glDrawPixels_FastRGB16<GL_RGBA, false, true>},
    {kModeAlphaTest, GL_BGRA_EXT, __glDrawPixels_FastRGB16<GL_BGRA_EXT, false, true>},
    {kModeAlphaTest, GL_ABGR_EXT, __glDrawPixels_FastRGB16<GL_ABGR_EXT, false, true>},
};

bool stateAllowsFastWriters(const GlContext* gc) {
  constexpr GLuint kFragmentOperations = kModeDepthTest | kModeTexture | kModePolygonStipple |
                                         kModeStencilTest | kModeLogicOp | kModeBlend | kModeWriteMask;
  if (gc->inMode(kFragmentOperations) || gc->enabled(kEnableFog)) return false;
  if (gc->state.colorBuffer.drawBuffer == GL_NONE || gc->buffers.drawBoth) return false;
  const GlPixelTransfer& transfer = gc->state.pixel.transfer;
  if (gc->pixel.modifies.rgba || transfer.indexShift != 0 || transfer.indexOffset != 0) return false;
  return std::fabs(transfer.zoomX) == 1 && std::fabs(transfer.zoomY) == 1;
}

FastWriter pickFastWriter(const GlContext* gc, GLenum format, GLenum type) {
  if (type != GL_UNSIGNED_BYTE || !stateAllowsFastWriters(gc)) return nullptr;
  const GLint pixelSize = gc->buffers.draw->drawableBuffer->elementSize;
  if (!gc->modes.rgbMode) {
    // This one ignores the window's visible rectangles.
    const bool fits =
        pixelSize == sizeof(GLubyte) && format == GL_COLOR_INDEX && !gc->inMode(kModeDrawsFront);
    return fits ? __glDrawPixels_FastCI8 : nullptr;
  }

  // These store no alpha.
  if (pixelSize != sizeof(GLushort) || gc->modes.alphaBits != 0) return nullptr;
  for (const Writer16& writer : kWriters16) {
    if (writer.modes == (gc->modeFlags & (kModeDither | kModeAlphaTest)) && writer.format == format)
      return writer.write;
  }
  return nullptr;
}

}  // namespace

void __glOptPickDrawPixels(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           const void* pixels, bool packed) {
  const BufferLock lock(gc, drawPixelsLockMask(gc, format));
  const FastWriter write = pickFastWriter(gc, format, type);
  if (!write) return __glSlowPickDrawPixels(gc, width, height, format, type, pixels, packed);

  GlPixelSpanInfo info;
  if (__glInitDrawPixelsInfo(gc, &info, width, height, format, type, pixels, packed)) write(gc, &info);
}
