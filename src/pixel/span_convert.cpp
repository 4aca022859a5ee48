// The span modifiers that go between a colour format's components and RGBA when no pixel transfer
// applies: the clamps, the expansions and the reductions.
#include "pixel/span_layout.h"
#include "pixel/span_modifiers.h"
#include "pixel/transfer.h"

namespace {

// The count is in floats, not pixels, so both callers multiply the span's width by the components
// per pixel of the side they clamp.
void clampRow(const void* in, void* out, GLint count) {
  convertRow<GLfloat, GLfloat>(in, out, count, [](GLfloat value) { return clampComponent(value, 1); });
}

// A missing colour is 0, and a missing alpha is full.
template <GLenum kFormat, bool kScaled>
void __glSpanExpand(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out) {
  const ChannelFactors scales = colorScales(gc);
  RowReader<GLfloat> reader(in);
  RowWriter<GLfloat> writer(out);
  for (GLint left = info->spanWidth; left > 0; --left) {
    // Channels are written red, green, blue, alpha while the reader stays at the start of the
    // pixel, because a component may be wanted out of order or more than once: GL_BGRA_EXT peeks
    // at 2, 1, 0, 3 and GL_LUMINANCE at 0 three times. A missing alpha is scaled like a present
    // one, so it comes out as the alpha scale itself.
    unrolled<kChannelCount>([&]<GLint kChannel> {
      constexpr GLint kComponent = componentOf(kFormat, kChannel);
      constexpr GLfloat kMissing = kChannel == kAlphaChannel ? 1 : 0;
      const GLfloat value = kComponent == kAbsent ? kMissing : reader.peek(kComponent);
      writer.put(kScaled ? value * scales[kChannel] : value);
    });
    reader.skip(componentsOfFormat(kFormat));
  }
}

// Walks the format's components and takes each from the first channel that it feeds: GL_BGRA_EXT
// reads channels 2, 1, 0, 3. The reader then moves on by four floats whatever the format, since
// the input is RGBA.
template <GLenum kFormat, bool kScaled>
void __glSpanReduce(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out) {
  const ChannelFactors inverses = inverseColorScales(gc);
  RowReader<GLfloat> reader(in);
  RowWriter<GLfloat> writer(out);
  for (GLint left = info->spanWidth; left > 0; --left) {
    unrolled<componentsOfFormat(kFormat)>([&]<GLint kComponent> {
      constexpr GLint kChannel = channelOf(kFormat, kComponent);
      writer.put(kScaled ? reader.peek(kChannel) * inverses[kChannel] : reader.peek(kChannel));
    });
    reader.skip(kChannelCount);
  }
}

template <bool kWithAlpha>
void __glSpanReduceLuminance(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out) {
  const ChannelFactors inverses = inverseColorScales(gc);
  RowReader<GLfloat> reader(in);
  RowWriter<GLfloat> writer(out);
  // Scaled channels do not share one unit, so each is divided back by its own scale before they
  // are added. The sum is kept in double and rounded to float once.
  const auto unscaled = [&](GlChannel channel) { return double{reader.peek(channel)} * inverses[channel]; };
  for (GLint left = info->spanWidth; left > 0; --left) {
    const double luminance = unscaled(kGreenChannel) + unscaled(kBlueChannel) + unscaled(kRedChannel);
    // Three channels of up to 1 can add up to 3: 0.5, 0.25 and 0.5 make 1.25, which is written as
    // 1.
    writer.put(luminance > 1 ? 1 : static_cast<GLfloat>(luminance));
    if (kWithAlpha) writer.put(static_cast<GLfloat>(unscaled(kAlphaChannel)));
    reader.skip(kChannelCount);
  }
}

}  // namespace

void __glSpanClampPreFloat(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  clampRow(in, out, info->spanWidth * info->src.components);
}

void __glSpanClampPostFloat(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  clampRow(in, out, info->spanWidth * info->dst.components);
}

// Values above 1 pass unchanged here, unlike in the two clamps above.
void __glSpanClampSigned(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  convertRow<GLfloat, GLfloat>(in, out, info->spanWidth * info->dst.components,
                               [](GLfloat value) { return isBelowZero(value) ? 0 : value; });
}

// A scaled GL_RGBA still needs its instance for the multiplication; unscaled it would be a plain
// copy and gets null. A format outside ColorFormats gives null too, so null alone does not prove
// that the format is RGBA.
GlSpanModifier pickExpand(GLenum format, bool scaled) {
  if (scaled) return ColorFormats::pick(format, []<GLenum kFormat> { return __glSpanExpand<kFormat, true>; });
  if (format == GL_RGBA) return nullptr;
  return ColorFormats::pick(format, []<GLenum kFormat> { return __glSpanExpand<kFormat, false>; });
}

GlSpanModifier pickReduce(GLenum format, bool scaled) {
  if (scaled) return ColorFormats::pick(format, []<GLenum kFormat> { return __glSpanReduce<kFormat, true>; });
  if (format == GL_RGBA) return nullptr;
  return ColorFormats::pick(format, []<GLenum kFormat> { return __glSpanReduce<kFormat, false>; });
}

GlSpanModifier pickReduceLuminance(GLenum format) {
  if (format == GL_LUMINANCE) return __glSpanReduceLuminance<false>;
  return format == GL_LUMINANCE_ALPHA ? __glSpanReduceLuminance<true> : nullptr;
}
