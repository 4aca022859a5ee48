// The direct packers: from an image of unsigned bytes to the chip's texel layouts in one step, by
// dropping low bits. Most texture images take this road and never become floats.
#include "pixel/span_layout.h"
#include "pixel/span_modifiers.h"

namespace {

// B, G, R, A in memory, seen as one word.
constexpr PackedLayout kBgra8 = {4, {{16, 8}, {8, 8}, {0, 8}, {24, 8}}};

// A channel that the source lacks is stored as all ones.
template <GLenum kFormat, class Texel, PackedLayout kLayout>
void __glSpanPackTexels(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  RowReader<GLubyte> reader(in);
  RowWriter<Texel> writer(out);
  for (GLint left = info->spanWidth; left > 0; --left) {
    GLuint texel = kLayout.spareBits;
    unrolled<kLayout.fieldCount>([&]<GLint kChannel> {
      constexpr PackedField kField = kLayout.fields[kChannel];
      constexpr GLint kComponent = componentOf(kFormat, kChannel);
      const GLuint value = kComponent == kAbsent ? UINT8_MAX : reader.peek(kComponent);
      texel |= value >> (kByteBits - kField.bits) << kField.shift;
    });
    writer.put(static_cast<Texel>(texel));
    reader.skip(componentsOfFormat(kFormat));
  }
}

template <GLenum kType, GLenum... kFormats>
GlSpanModifier pickAmong(GLenum format) {
  return InstanceTable<kFormats...>::pick(
      format, []<GLenum kFormat> { return __glSpanPackTexels<kFormat, GLushort, layoutOf(kType)>; });
}

}  // namespace

GlSpanModifier pickPackTexels(GLenum sourceFormat, GLenum texelType) {
  switch (texelType) {
    case kTypeRgb565:
      return pickAmong<kTypeRgb565, GL_LUMINANCE, GL_INTENSITY, GL_RGB, GL_RGBA>(sourceFormat);
    case kTypeXrgb1555: return pickAmong<kTypeXrgb1555, GL_LUMINANCE, GL_RGB, GL_RGBA>(sourceFormat);
    case kTypeArgb1555: return pickAmong<kTypeArgb1555, GL_LUMINANCE_ALPHA, GL_RGBA>(sourceFormat);
    case kTypeArgb4444:
      return pickAmong<kTypeArgb4444, GL_ALPHA, GL_INTENSITY, GL_LUMINANCE_ALPHA, GL_RGBA>(sourceFormat);
    default: return nullptr;
  }
}

GlSpanModifier pickPackBGRA8(GLenum sourceFormat) {
  return InstanceTable<GL_RGB, GL_RGBA, GL_BGR_EXT>::pick(
      sourceFormat, []<GLenum kFormat> { return __glSpanPackTexels<kFormat, GLuint, kBgra8>; });
}

void __glSpanSetOpaqueBGRA8(GlContext*, const GlPixelSpanInfo* info, const void* in, void* out) {
  constexpr PackedField kField = kBgra8.fields[kAlphaChannel];
  constexpr GLuint kOpaque = kField.maximum() << kField.shift;
  convertRow<GLuint, GLuint>(in, out, info->spanWidth, [](GLuint texel) { return texel | kOpaque; });
}
