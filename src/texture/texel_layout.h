// How a stored texel becomes four bytes. A layout is a format, which says what channel each component
// feeds, and a type, which says where the components lie.
#pragma once

#include <array>

#include "pixel/span_layout.h"
#include "texture/texture_object.h"

// How a field of fewer than eight bits fills a byte.
enum class Widening { kScale, kShift };

// The factor is rounded to single precision, which leaves a full 3-, 5- or 6-bit field at 254.
template <GLint kBits>
inline constexpr auto kScaledField = [] {
  std::array<GLubyte, 1 << kBits> bytes{};
  const double factor = floatFromBits(floatBits(255.0f / lowBitsMask(kBits)));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<GLubyte>(i * factor);
  return bytes;
}();

static_assert(kScaledField<3>.back() == 254 && kScaledField<5>.back() == 254 &&
              kScaledField<6>.back() == 254 && kScaledField<4>.back() == 255);

inline GLubyte colorByte(GLfloat component) { return static_cast<GLubyte>(component * 255.0); }

template <GLenum kFormat, GLenum kType = GL_UNSIGNED_BYTE>
struct ColorLayout {
  static constexpr GLint kBytes = __glElementsPerGroup(kFormat, kType) * __glBytesPerElement(kType);

  template <Widening kWidening = Widening::kScale>
  static GlTexel decode(const GlTextureObject*, const GLubyte* stored) {
    return gather([stored]<GLint kComponent>() -> GLubyte {
      if constexpr (isPackedType(kType)) {
        constexpr PackedField kField = layoutOf(kType).fields[kComponent];
        const GLuint value = loadUnaligned<UnsignedOfSize<kBytes>>(stored) >> kField.shift & kField.maximum();
        if (kWidening == Widening::kShift && kField.bits > 1) return value << (kByteBits - kField.bits);
        return kScaledField<kField.bits>[value];
      } else {
        return stored[kComponent];
      }
    });
  }

  static GlTexel border(const GlTextureObject* texture) {
    const GLfloat* color = texture->params.borderColor.data();
    return gather([color]<GLint kComponent> { return colorByte(color[channelOf(kFormat, kComponent)]); });
  }

 private:
  // What the format lacks is black and opaque.
  template <class Read>
  static GlTexel gather(Read read) {
    GLubyte bytes[kChannelCount] = {0, 0, 0, UINT8_MAX};
    unrolled<kChannelCount>([&]<GLint kChannel> {
      constexpr GLint kComponent = componentOf(kFormat, kChannel);
      if constexpr (kComponent != kAbsent) bytes[kChannel] = read.template operator()<kComponent>();
    });
    return std::bit_cast<GlTexel>(bytes);
  }
};

// Indices beyond the palette wrap.
GlTexel paletteTexel(const GlColorTable& palette, GLuint index);

template <class Index>
struct IndexLayout {
  static constexpr GLint kBytes = sizeof(Index);

  template <Widening = Widening::kScale>
  static GlTexel decode(const GlTextureObject* texture, const GLubyte* stored) {
    return paletteTexel(texture->palette, loadUnaligned<Index>(stored));
  }

  static GlTexel border(const GlTextureObject* texture) {
    return paletteTexel(texture->palette, colorByte(texture->params.borderColor.r));
  }
};

using LayoutL8 = ColorLayout<GL_LUMINANCE>;
using LayoutLA8 = ColorLayout<GL_LUMINANCE_ALPHA>;
using LayoutRGB8 = ColorLayout<GL_RGB>;
using LayoutRGB332 = ColorLayout<GL_RGB, GL_UNSIGNED_BYTE_3_3_2_EXT>;
using LayoutXRGB1555 = ColorLayout<GL_RGB, kTypeXrgb1555>;
using LayoutRGB565 = ColorLayout<GL_RGB, kTypeRgb565>;
using LayoutRGBA8 = ColorLayout<GL_RGBA>;
using LayoutRGBA4 = ColorLayout<GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT>;
using LayoutARGB4 = ColorLayout<GL_RGBA, kTypeArgb4444>;
using LayoutRGBA5551 = ColorLayout<GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1_EXT>;
using LayoutARGB1555 = ColorLayout<GL_RGBA, kTypeArgb1555>;
using LayoutA8 = ColorLayout<GL_ALPHA>;
using LayoutI8 = ColorLayout<GL_INTENSITY>;
using LayoutCI8 = IndexLayout<GLubyte>;
using LayoutCI16 = IndexLayout<GLushort>;

// Inline wherever it is called by name, as a filter that knows the layout does four times a texel.
template <class Layout>
[[gnu::always_inline]] inline void __glExtractTexel(const GlTextureLevel* level,
                                                    const GlTextureObject* texture, GLint row, GLint column,
                                                    GlTexel* texel) {
  const bool inside = GLuint(row) < GLuint(level->innerHeight) && GLuint(column) < GLuint(level->innerWidth);
  *texel =
      inside ? Layout::decode(texture, level->storage + ((row << level->widthLog2) + column) * Layout::kBytes)
             : Layout::border(texture);
}

// For a level with a border. The row and the column run from -1 to the inner size.
template <class Layout>
void __glExtractTexel_B(const GlTextureLevel* level, const GlTextureObject* texture, GLint row, GLint column,
                        GlTexel* texel) {
  *texel = Layout::decode(texture, level->storage + ((row + 1) * level->width + column + 1) * Layout::kBytes);
}

template <class Layout>
constexpr GlTexFormat describeTexFormat(GLint id, GlComponentBits bits, GLenum storageFormat,
                                        GLenum storageType = GL_UNSIGNED_BYTE) {
  return {.id = id,
          .bits = bits,
          .bytesPerTexel = Layout::kBytes,
          .storageFormat = storageFormat,
          .storageType = storageType,
          .extract = __glExtractTexel<Layout>,
          .extractWithBorder = __glExtractTexel_B<Layout>};
}
