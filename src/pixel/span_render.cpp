// The render procedures: one loop over a row's columns and rows, and an emitter for each kind of
// element that it can be given. An emitter takes a pixel once and emits it wherever the zoom puts it.
#include <algorithm>
#include <array>

#include "core/context.h"
#include "pixel/framebuffer_spans.h"
#include "pixel/span_layout.h"
#include "pixel/transfer.h"
#include "raster/depth_buffer.h"
#include "raster/fragment.h"

namespace {

// Floats need a conversion that wraps; unsigned integers are just widened, so that one emitter
// body serves both.
GLuint toIndex(GLfloat value) { return wrapToUint(value); }
GLuint toIndex(std::unsigned_integral auto value) { return value; }

// One fragment serves the whole row. Taking a pixel changes its colour or its depth, emitting
// changes its position, and whatever a derived class set in its constructor stays for all pixels.
class FragmentEmitter {
 public:
  FragmentEmitter(GlContext* gc, const GlPixelSpanInfo& info)
      : fragment_{0, 0, info.fragmentZ, {}}, store_(gc->procs.drawPixelsStore), buffer_(gc->buffers.draw) {}

  void emit(GLint x, GLint y) {
    fragment_.x = x;
    fragment_.y = y;
    store_(buffer_, &fragment_);
  }

 protected:
  GlFragment fragment_;

 private:
  const GlStoreProc store_;
  GlColorBuffer* const buffer_;
};

struct ColorEmitter : FragmentEmitter {
  using Element = GlColor;
  using FragmentEmitter::FragmentEmitter;

  void take(const GlColor& color) { fragment_.color = color; }
};

template <class Index>
class IndexEmitter : public FragmentEmitter {
 public:
  using Element = Index;

  IndexEmitter(GlContext* gc, const GlPixelSpanInfo& info)
      : FragmentEmitter(gc, info), mask_(indexMask(gc)) {}

  // The index wraps instead of clamping: under a mask of 255, 300 becomes 44. It travels in the
  // red channel, as indices do in every emitter here.
  void take(Index index) { fragment_.color.r = static_cast<GLfloat>(toIndex(index) & mask_); }

 private:
  const GLuint mask_;
};

// Looks each of kTables channels up. One byte addresses them all; of three, the missing alpha is 255.
template <size_t kBytes, GLint kTables>
class LookupEmitter : public FragmentEmitter {
 public:
  using Element = std::array<GLubyte, kBytes>;

  // The tables are borrowed from the info, which must have lookup set before the row is rendered.
  LookupEmitter(GlContext* gc, const GlPixelSpanInfo& info)
      : FragmentEmitter(gc, info), tables_(info.lookup) {}

  void take(const Element& bytes) {
    fragment_.color.r = lookUp<kRedChannel>(bytes);
    // With a single table the result is an index, and red alone carries it.
    if constexpr (kTables == kChannelCount) {
      fragment_.color.g = lookUp<kGreenChannel>(bytes);
      fragment_.color.b = lookUp<kBlueChannel>(bytes);
      fragment_.color.a = lookUp<kAlphaChannel>(bytes);
    }
  }

 private:
  template <size_t kChannel>
  GLfloat lookUp(const Element& bytes) const {
    constexpr size_t kByte = kBytes == 1 ? 0 : kChannel;
    // With three bytes, alpha has kByte 3, which is not below 3, so entry 255 of the fourth table
    // is used and bytes[3] is not read.
    return tables_[kChannel][kByte < kBytes ? bytes[kByte] : UINT8_MAX];
  }

  const GlByteTable* const tables_;
};

GlColor rasterColorInBufferUnits(const GlContext* gc) {
  const GlColor& color = *gc->state.current.rasterPos.color;
  // In index mode the red channel holds an index, which must not be multiplied by a colour factor.
  if (!gc->modes.rgbMode) return color;
  const GlColor& factor = gc->constants.bufferFactors;
  return {color.r * factor.r, color.g * factor.g, color.b * factor.b, color.a * factor.a};
}

template <class Depth>
class DepthEmitter : public FragmentEmitter {
 public:
  using Element = Depth;

  DepthEmitter(GlContext* gc, const GlPixelSpanInfo& info)
      : FragmentEmitter(gc, info),
        maximum_(gc->depthBuffer.maximum),
        inverted_(depthRunsInverted(gc)),
        shift_(kTakesUints ? depthPrivate(gc->depthBuffer).shift : 0) {
    // Depth pixels carry no colour, so all of them take the raster position's; take() then changes
    // z alone.
    fragment_.color = rasterColorInBufferUnits(gc);
  }

  // The maximum has a one in every stored bit; mirroring the others would round z up.
  void take(Depth depth) {
    // The limit matters for floats: at 16 bits a depth of 1 becomes the maximum plus 256, which
    // would lie beyond the far value.
    const GLuint z = std::min(inUnits(depth), maximum_);
    fragment_.z = inverted_ ? maximum_ - (z & maximum_) : z;
  }

 private:
  // The float nearest to a 16-bit depth may lie just below it, and would be stored one step nearer.
  static constexpr GLuint kFloatErrorAt16Bits = 1 << 8;

  GLuint inUnits(GLfloat depth) const {
    // The product is formed in double, as a float's 24 significant bits cannot hold every value of
    // a deeper buffer.
    return saturateToUint(double{depth} * maximum_ + (maximum_ == kDepthMaximum16 ? kFloatErrorAt16Bits : 0));
  }

  // The stored value nearest to depth / (2^32 - 1) of the far one, in 64 bits, where the product is exact.
  GLuint inUnits(GLuint depth) const {
    // The shift is removed so that rounding happens in stored steps, and is put back afterwards.
    // If the farthest stored value is 65535, a depth of 0x80000000 gives 32768, and 0xFFFFFFFF
    // gives 65535 exactly. This operand must be 64 bits wide, or the product would wrap.
    const uint64_t farthestStored = maximum_ >> shift_;
    const uint64_t stored = (depth * farthestStored + UINT32_MAX / 2) / UINT32_MAX;
    return static_cast<GLuint>(stored) << shift_;
  }

  // Only the integers need the buffer's own shift: a float may arrive without a depth buffer.
  static constexpr bool kTakesUints = std::is_same_v<Depth, GLuint>;

  const GLuint maximum_;
  const bool inverted_;
  const GLint shift_;
};

// Stencil values bypass the fragment tests.
template <class Index>
class StencilEmitter {
 public:
  using Element = Index;

  StencilEmitter(GlContext* gc, const GlPixelSpanInfo&)
      : buffer_(&gc->stencilBuffer), mask_(gc->modes.stencilMaximum()) {}

  void take(Index index) { value_ = static_cast<GLint>(toIndex(index) & mask_); }
  void emit(GLint x, GLint y) const { buffer_->store(buffer_, x, y, value_); }

 private:
  GlStencilBuffer* const buffer_;
  const GLuint mask_;
  GLint value_ = 0;
};

// Draws one source row into each window row that it covers, taking every pixel again for each. The
// y axis is advanced in the info itself, so the next call goes on from the window row where this
// one stopped; y.start is left as it is.
template <class Emitter, bool kStepped>
void __glSpanRender(GlContext* gc, GlPixelSpanInfo* info, const void* row) {
  Emitter emitter(gc, *info);
  const GLint width = info->spanWidth;
  const GLint direction = info->x.direction;
  GlPixelAxis& y = info->y;
  // The window row where the next source row begins. From a start of 10.5, a zoom of 2.5 ends at
  // 13 and covers rows 10, 11 and 12; from 10.2, a zoom of 0.5 ends at 10, so nothing is drawn.
  const GLint endRow = saturateToInt(y.start + y.zoom);

  // Testing for inequality serves both directions, and the count stops the loop at the clipped
  // edge even if endRow lies beyond it.
  for (; y.first != endRow && y.count > 0; y.first += y.direction, --y.count) {
    RowReader<typename Emitter::Element> reader(row);
    for (GLint pixel = 0, x = info->x.first; pixel < width; ++pixel) {
      emitter.take(reader.take());
      // Since x is carried from pixel to pixel, the columns join without gaps: from column 5,
      // steps of 2 and 3 cover 5 to 6 and then 7 to 9. A step must have the sign of the direction,
      // or x would never meet the end. A step of 0 takes the pixel but draws nothing.
      const GLint end = x + (kStepped ? info->pixelSteps[pixel] : direction);
      for (; x != end; x += direction) emitter.emit(x, y.first);
    }
  }
}

// The stepped procedure comes first, as in the readers' pairs.
template <class Emitter>
constexpr GlSpanRenderers kRenderers = {__glSpanRender<Emitter, true>, __glSpanRender<Emitter, false>};

}  // namespace

constinit const GlSpanRenderers kSpanRenderRGBA = kRenderers<ColorEmitter>;
constinit const GlSpanRenderers kSpanRenderRGBubyte = kRenderers<LookupEmitter<3, kChannelCount>>;
constinit const GlSpanRenderers kSpanRenderRGBAubyte = kRenderers<LookupEmitter<4, kChannelCount>>;
// One index byte addresses all four tables, so indices come out as RGBA; the next line has one
// table and keeps them indices.
constinit const GlSpanRenderers kSpanRenderCIubyteAsRGBA = kRenderers<LookupEmitter<1, kChannelCount>>;
constinit const GlSpanRenderers kSpanRenderCIubyte = kRenderers<LookupEmitter<1, 1>>;
constinit const GlSpanRenderers kSpanRenderCI = kRenderers<IndexEmitter<GLfloat>>;
constinit const GlSpanRenderers kSpanRenderCIushort = kRenderers<IndexEmitter<GLushort>>;
constinit const GlSpanRenderers kSpanRenderCIuint = kRenderers<IndexEmitter<GLuint>>;
constinit const GlSpanRenderers kSpanRenderDepth = kRenderers<DepthEmitter<GLfloat>>;
constinit const GlSpanRenderers kSpanRenderDepthUint = kRenderers<DepthEmitter<GLuint>>;
constinit const GlSpanRenderers kSpanRenderStencil = kRenderers<StencilEmitter<GLfloat>>;
constinit const GlSpanRenderers kSpanRenderStencilUbyte = kRenderers<StencilEmitter<GLubyte>>;
constinit const GlSpanRenderers kSpanRenderStencilUshort = kRenderers<StencilEmitter<GLushort>>;

void __glSlowDrawPixelsStore(GlColorBuffer* buffer, const GlFragment* fragment) {
  GlContext* gc = buffer->gc;
  const GlVertex& raster = gc->state.current.rasterPos;
  // The emitter sends the same fragment again for each column that a pixel covers, so texture and
  // fog must work on a copy.
  GlFragment shaded = *fragment;
  if (gc->inMode(kModeTexture)) {
    const GlCoord& texture = raster.texture;
    // A w of 0 gives coordinates of 0 instead of a division by zero; otherwise an x of 2 with a w
    // of 4 gives 0.5. The coordinates are the raster position's, so all the fragments of a
    // rectangle share them.
    const GLfloat inverseQ = texture.w == 0 ? 0 : 1 / texture.w;
    gc->procs.textureFragment(gc, &shaded.color, texture.x * inverseQ, texture.y * inverseQ, 1);
  }
  // Fog follows texturing because it applies to the textured colour. Its distance is the raster
  // position's eye z, not the fragment's own depth.
  if (gc->enabled(kEnableFog)) gc->procs.fogFragment(gc, &shaded, raster.eye.z);
  gc->procs.store(buffer, &shaded);
}
