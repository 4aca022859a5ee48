// The span modifiers that turn floats into the elements of a type. Any float may arrive here, NaN
// included; an element keeps the low bits of whatever it converts to.
#include <limits>
#include <type_traits>

#include "core/limits.h"
#include "pixel/span_layout.h"
#include "pixel/span_modifiers.h"

namespace {

// A 32-bit element's full value, 2^32 - 1, is exact in double precision only: 1.0 gives all ones.
template <class Element>
void __glSpanPack(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  constexpr double kMaximum = sizeof(Element) == 1   ? double{kByteMax}
                              : sizeof(Element) == 2 ? double{kShortMax}
                                                     : double{UINT32_MAX};
  convertRow<GLfloat, Element>(in, out, info->spanWidth * info->dst.components, [](GLfloat f) {
    if constexpr (std::is_signed_v<Element>) {
      return floorToInt(kMaximum * f * 0.5);
    } else {
      return wrapToUint(kMaximum * f + 0.5);
    }
  });
}

template <class Element>
void __glSpanPackIndex(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  convertRow<GLfloat, Element>(in, out, info->spanWidth, [](GLfloat index) {
    return wrapToUint(index) & std::numeric_limits<Element>::max();
  });
}

template <GLenum kType>
void __glSpanPackPacked(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  using Element = UnsignedOfSize<__glBytesPerElement(kType)>;
  static constexpr PackedLayout kLayout = layoutOf(kType);
  RowReader<GLfloat> reader(in);
  RowWriter<Element> writer(out);
  for (GLint left = info->spanWidth; left > 0; --left) {
    GLuint element = kLayout.spareBits;
    unrolled<kLayout.fieldCount>([&]<GLint kComponent> {
      constexpr PackedField kField = kLayout.fields[kComponent];
      const double component = reader.take();
      element |= (wrapToUint(component * kField.maximum()) & kField.maximum()) << kField.shift;
    });
    writer.put(static_cast<Element>(element));
  }
}

// The bits before and after the row in its first and last byte keep their values.
template <bool kLsbFirst>
void __glSpanPackBitmap(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  RowReader<GLfloat> reader(in);
  auto* byte = static_cast<GLubyte*>(out);
  GLint pixel = info->dst.startBit;
  for (GLint left = info->spanWidth; left > 0; ++byte, pixel = 0) {
    GLuint covered = 0, set = 0;
    for (; pixel < kByteBits && left > 0; ++pixel, --left) {
      covered |= bitmapMask(pixel, kLsbFirst);
      if (wrapToUint(reader.take()) & 1) set |= bitmapMask(pixel, kLsbFirst);
    }
    *byte = static_cast<GLubyte>(covered == UINT8_MAX ? set : (*byte & ~covered) | set);
  }
}

}  // namespace

GlSpanModifier pickPack(GLenum format, GLenum type, bool lsbFirst) {
  if (type == GL_BITMAP) return lsbFirst ? __glSpanPackBitmap<true> : __glSpanPackBitmap<false>;
  if (isPackedType(type))
    return PackedTypes::pick(type, []<GLenum kType> { return __glSpanPackPacked<kType>; });
  if (isIndexFormat(format)) {
    return IntegerTypes::pick(type, []<GLenum kType> { return __glSpanPackIndex<IntegerOf<kType>>; });
  }
  return IntegerTypes::pick(type, []<GLenum kType> { return __glSpanPack<IntegerOf<kType>>; });
}
