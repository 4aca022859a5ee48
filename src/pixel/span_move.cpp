// The span modifiers that move elements without converting them: they reverse bytes, align a row, or
// drop the pixels that a shrinking zoom has no column for.
#include <cstring>

#include "pixel/span_layout.h"
#include "pixel/span_modifiers.h"

namespace {

constexpr GLushort reverseBytes(GLushort value) { return __builtin_bswap16(value); }
constexpr GLuint reverseBytes(GLuint value) { return __builtin_bswap32(value); }

// Before unpacking, a row holds the source's elements per pixel, and after packing the
// destination's; the two may differ, so the caller names the side.
template <Side kSide>
GLint elementCount(const GlPixelSpanInfo* info) {
  return info->spanWidth * (kSide == Side::Source ? info->src.elements : info->dst.elements);
}

template <Side kSide, GLint kSize>
void __glSpanSwapBytes(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  using Element = UnsignedOfSize<kSize>;
  convertRow<Element, Element>(in, out, elementCount<kSide>(info), [](Element e) { return reverseBytes(e); });
}

// Copying bytes makes no demand on the alignment of either pointer. Five GL_RGB pixels of shorts
// are 15 elements, or 30 bytes.
template <Side kSide, GLint kSize>
void __glSpanAlignPixels(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  std::memcpy(out, in, elementCount<kSide>(info) * kSize);
}

// An Element here is the unit of copying and may be smaller than the image's own element, as long
// as elementsPerPixel counts in the same unit. The loop runs once for each pixel kept, not for
// each source pixel.
template <class Element, bool kSwap>
inline void keepPixels(const GlPixelSpanInfo* info, GLint elementsPerPixel, const void* in, void* out) {
  RowReader<Element> reader(in);
  RowWriter<Element> writer(out);
  const GLint* const steps = info->pixelSteps;
  for (GLint pixel = 0, count = info->spanWidth; pixel < count; ++pixel) {
    for (GLint i = 0; i < elementsPerPixel; ++i) {
      // The branch is resolved at compile time because reverseBytes has no overload for single
      // bytes, and a call with one would be ambiguous.
      if constexpr (kSwap) {
        writer.put(reverseBytes(reader.peek(i)));
      } else {
        writer.put(reader.peek(i));
      }
    }
    // A step counts pixels from this kept pixel to the next, so it is applied after the whole
    // pixel has been peeked at. With steps 2 and 3 and three elements per pixel, the reader moves
    // by 6 and then 9 elements, and pixels 0, 2 and 5 are kept.
    reader.skip(steps[pixel] * elementsPerPixel);
  }
}

template <GLint kSize, bool kSwap>
void __glSpanSkipPixels(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  keepPixels<UnsignedOfSize<kSize>, kSwap>(info, info->src.elements, in, out);
}

template <GLint kSize>
void __glSpanSlowSkipPixels(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  // The pixel is moved as single bytes, so its size is given in bytes: three 4-byte elements make
  // 12, and each step is multiplied by 12 as well.
  keepPixels<GLubyte, false>(info, info->src.elements * kSize, in, out);
}

// The constant count lets the inner loop be compiled for its length. It replaces
// info->src.elements, so it must equal the bytes of a source pixel.
template <GLint kComponents>
void __glSpanSkipUbytePixels(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  keepPixels<GLubyte, false>(info, kComponents, in, out);
}

using WideElements = InstanceTable<2, 4>;

}  // namespace

// Null for single bytes, which have no order to reverse.
GlSpanModifier pickSwapBytes(Side side, GLint elementSize) {
  if (side == Side::Source) {
    return WideElements::pick(elementSize,
                              []<GLenum kSize> { return __glSpanSwapBytes<Side::Source, kSize>; });
  }
  return WideElements::pick(elementSize,
                            []<GLenum kSize> { return __glSpanSwapBytes<Side::Destination, kSize>; });
}

GlSpanModifier pickAlignPixels(Side side, GLint elementSize) {
  if (side == Side::Source) {
    return WideElements::pick(elementSize,
                              []<GLenum kSize> { return __glSpanAlignPixels<Side::Source, kSize>; });
  }
  return WideElements::pick(elementSize,
                            []<GLenum kSize> { return __glSpanAlignPixels<Side::Destination, kSize>; });
}

GlSpanModifier pickSwapAndSkipBytes(GLint elementSize) {
  return WideElements::pick(elementSize, []<GLenum kSize> { return __glSpanSkipPixels<kSize, true>; });
}

GlSpanModifier pickSlowSkipPixels(GLint elementSize) {
  return WideElements::pick(elementSize, []<GLenum kSize> { return __glSpanSlowSkipPixels<kSize>; });
}

GlSpanModifier pickSkipPixels(GLint elementSize) {
  return InstanceTable<1, 2, 4>::pick(elementSize,
                                      []<GLenum kSize> { return __glSpanSkipPixels<kSize, false>; });
}

// Two components, as in GL_LUMINANCE_ALPHA, have no instance and pick null.
GlSpanModifier pickSkipUbytePixels(GLint components) {
  return InstanceTable<1, 3, 4>::pick(components,
                                      []<GLenum kCount> { return __glSpanSkipUbytePixels<kCount>; });
}

// The length is the source's, so the destination must have the same pixel size. The source's
// layout must have been derived first: until then groupSize() is 0 and nothing would be copied.
void __glSpanCopy(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  std::memcpy(out, in, info->spanWidth * info->src.groupSize());
}
