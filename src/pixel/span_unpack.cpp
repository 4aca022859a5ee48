// The span modifiers that turn the elements of a row into floats: components into [0, 1] or [-1, 1],
// indices by value, and each bit of a bitmap into 0 or 1.
#include <type_traits>

#include "core/limits.h"
#include "pixel/span_layout.h"
#include "pixel/span_modifiers.h"

namespace {

// Each component is scaled on its own, so the output holds as many floats as the input holds
// elements. The element's size fixes the divisor at compile time, and its signedness picks the
// formula.
template <class Element>
void __glSpanUnpack(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  // As in __glSpanPack, a 32-bit element's full value takes double precision.
  constexpr double kReciprocal = sizeof(Element) == 1   ? kInverseByteMax
                                 : sizeof(Element) == 2 ? kInverseShortMax
                                                        : 1.0 / double{UINT32_MAX};
  // The count is in components, not pixels: 10 pixels of 3 components convert 30 elements.
  convertRow<Element, GLfloat>(in, out, info->spanWidth * info->src.components, [](Element c) {
    if constexpr (std::is_same_v<Element, GLubyte>) {
      return kByteToFloat[c];
    } else if constexpr (std::is_signed_v<Element>) {
      // Both ends of the signed range are reached exactly: a byte of -128 gives -255/255 = -1 and
      // 127 gives 255/255 = 1. Zero therefore becomes 1/255, not 0. The literal 2.0 makes the sum
      // a double, so a 32-bit element cannot overflow.
      return (2.0 * c + 1) * kReciprocal;
    } else {
      return c * kReciprocal;
    }
  });
}

template <class Element>
void __glSpanUnpackIndex(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  // There is one index per pixel and no scaling. A float holds integers exactly up to 2^24, so
  // larger 32-bit indices may lose low bits.
  convertRow<Element, GLfloat>(in, out, info->spanWidth, [](Element index) { return index; });
}

// Gives the fields that kFormat names, the type's fields being red, green, blue and alpha.
template <GLenum kType, GLenum kFormat>
void __glSpanUnpackPacked(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  RowReader<UnsignedOfSize<__glBytesPerElement(kType)>> reader(in);
  RowWriter<GLfloat> writer(out);
  for (GLint left = info->spanWidth; left > 0; --left) {
    const GLuint element = reader.take();
    // The shift brings a field down to bit 0 and the mask removes its neighbours. A 5-bit field
    // holding 16 becomes 16/31, about 0.516, and 31 becomes 1. Fields are written in the order of
    // the format's components, whatever their order in the element.
    unrolled<componentsOfFormat(kFormat)>([&]<GLint kComponent> {
      constexpr PackedField kField = layoutOf(kType).fields[channelOf(kFormat, kComponent)];
      constexpr double kReciprocal = 1.0 / kField.maximum();
      const GLint value = element >> kField.shift & kField.maximum();
      writer.put(static_cast<GLfloat>(value * kReciprocal));
    });
  }
}

template <bool kSkips, bool kLsbFirst>
void __glSpanUnpackBitmap(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  const auto* const bytes = static_cast<const GLubyte*>(in);
  const GLint* const steps = info->pixelSteps;
  RowWriter<GLfloat> writer(out);
  GLuint bit = info->src.startBit;
  for (GLint pixel = 0, count = info->spanWidth; pixel < count; ++pixel) {
    // The bit position runs on across bytes: from startBit 3, the sixth adjacent pixel is bit 8,
    // which is bit 0 of the second byte.
    writer.put(bytes[bit / kByteBits] & bitmapMask(bit % kByteBits, kLsbFirst) ? 1.0f : 0.0f);
    // A step is read after the last pixel too, so with kSkips the step array needs spanWidth
    // entries.
    bit += kSkips ? steps[pixel] : 1;
  }
}

// Indexed by [skips][lsbFirst].
constexpr GlSpanModifier kBitmapUnpackers[2][2] = {
    {__glSpanUnpackBitmap<false, false>, __glSpanUnpackBitmap<false, true>},
    {__glSpanUnpackBitmap<true, false>, __glSpanUnpackBitmap<true, true>},
};

GlSpanModifier pickUnpackPacked(GLenum format, GLenum type) {
  // Textures with fewer than three components are stored in the chip's colour layouts too.
  switch (format) {
    case GL_RED:
      return InstanceTable<kTypeRgb565, kTypeArgb4444>::pick(
          type, []<GLenum kType> { return __glSpanUnpackPacked<kType, GL_RED>; });
    // This format and GL_ALPHA are read as kTypeArgb4444 without a look at the type.
    case kFormatRedAlpha: return __glSpanUnpackPacked<kTypeArgb4444, kFormatRedAlpha>;
    case GL_ALPHA: return __glSpanUnpackPacked<kTypeArgb4444, GL_ALPHA>;
    // Here the type alone decides: four fields are unpacked as GL_RGBA, fewer as GL_RGB.
    default:
      return PackedTypes::pick(type, []<GLenum kType> {
        constexpr GLenum kEveryField = layoutOf(kType).fieldCount == kChannelCount ? GL_RGBA : GL_RGB;
        return __glSpanUnpackPacked<kType, kEveryField>;
      });
  }
}

}  // namespace

GlSpanModifier pickUnpack(GLenum format, GLenum type) {
  // A packed element holds a whole pixel, so this test must precede those that treat an element as
  // one component or index.
  if (isPackedType(type)) return pickUnpackPacked(format, type);
  if (isIndexFormat(format)) {
    return IntegerTypes::pick(type, []<GLenum kType> { return __glSpanUnpackIndex<IntegerOf<kType>>; });
  }
  return IntegerTypes::pick(type, []<GLenum kType> { return __glSpanUnpack<IntegerOf<kType>>; });
}

GlSpanModifier pickUnpackBitmap(bool skips, bool lsbFirst) { return kBitmapUnpackers[skips][lsbFirst]; }
