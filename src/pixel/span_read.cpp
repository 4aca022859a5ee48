// The read procedures: a row of the colour, depth or stencil buffer, one value for each pixel.

#include "core/context.h"
#include "pixel/framebuffer_spans.h"
#include "pixel/span_layout.h"
#include "raster/depth_buffer.h"

namespace {

// A 16-bit buffer's fetch gives the stored value; the others give depth-buffer units.
GLuint farthestFetched(const GlContext* gc) {
  return gc->depthBuffer.maximum == kDepthMaximum16 ? UINT16_MAX : gc->depthBuffer.maximum;
}

struct ColorFetch {
  GlContext* gc;

  GlColor operator()(GLint x, GLint y) const {
    GlColor color;
    gc->buffers.read->readPixel(gc->buffers.read, x, y, &color);
    return color;
  }
};

struct IndexFetch {
  GlContext* gc;

  GLfloat operator()(GLint x, GLint y) const { return ColorFetch{gc}(x, y).r; }
};

struct DepthFetch {
  GlContext* gc;
  double reciprocal = 1.0 / farthestFetched(gc);

  GLfloat operator()(GLint x, GLint y) const {
    return static_cast<GLfloat>(gc->depthBuffer.fetch(&gc->depthBuffer, x, y) * reciprocal);
  }
};

// As GL_UNSIGNED_INT, a depth d is the nearest integer to d * (2^32 - 1). In 64 bits the product is exact,
// so that the far value gives all ones, whatever the buffer's size.
struct DepthUintFetch {
  GlContext* gc;
  uint64_t farthest = farthestFetched(gc);

  GLuint operator()(GLint x, GLint y) const {
    const uint64_t fetched = gc->depthBuffer.fetch(&gc->depthBuffer, x, y);
    return static_cast<GLuint>((fetched * UINT32_MAX + farthest / 2) / farthest);
  }
};

struct StencilFetch {
  GlContext* gc;

  GLfloat operator()(GLint x, GLint y) const { return gc->stencilBuffer.fetch(&gc->stencilBuffer, x, y); }
};

template <class Fetch, bool kStepped>
void __glSpanRead(GlContext* gc, GlPixelSpanInfo* info, void* row) {
  const Fetch fetch{gc};
  const auto y = static_cast<GLint>(info->readY);
  auto x = static_cast<GLint>(info->readX);
  RowWriter<decltype(fetch(x, y))> writer(row);
  for (GLint pixel = 0, count = info->spanWidth; pixel < count; ++pixel) {
    writer.put(fetch(x, y));
    x += kStepped ? info->pixelSteps[pixel] : 1;
  }
}

// Colours always pass a modifier, so the row is a scratch row and aligned.
void __glSpanReadRGBA2(GlContext* gc, GlPixelSpanInfo* info, void* row) {
  GlColorBuffer* buffer = gc->buffers.read;
  buffer->readSpan(buffer, static_cast<GLint>(info->readX), static_cast<GLint>(info->readY),
                   static_cast<GlColor*>(row), info->spanWidth);
}

template <class Fetch>
constexpr GlSpanReaders kReaders = {__glSpanRead<Fetch, true>, __glSpanRead<Fetch, false>};

}  // namespace

constinit const GlSpanReaders kSpanReadRGBA = {__glSpanRead<ColorFetch, true>, __glSpanReadRGBA2};
constinit const GlSpanReaders kSpanReadCI = kReaders<IndexFetch>;
constinit const GlSpanReaders kSpanReadDepth = kReaders<DepthFetch>;
constinit const GlSpanReaders kSpanReadStencil = kReaders<StencilFetch>;

void __glSpanReadDepthUint2(GlContext* gc, GlPixelSpanInfo* info, void* row) {
  __glSpanRead<DepthUintFetch, false>(gc, info, row);
}
