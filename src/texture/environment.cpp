// The texture environments: how a filtered texel and a fragment's colour, which is in colour-buffer units,
// give the textured colour. There is a procedure for each mode and base format.
#include "core/context.h"
#include "pixel/span_layout.h"
#include "texture/sampling.h"
#include "texture/texture_object.h"

namespace {

// The mode that holds for one channel; GL_NONE leaves it alone.
constexpr GLenum channelMode(GLenum mode, GLenum baseFormat, GLint channel) {
  if (componentOf(baseFormat, channel) == kAbsent) return GL_NONE;
  const bool alpha = channel == kAlphaChannel;
  if (mode == GL_BLEND && alpha && baseFormat != GL_INTENSITY) return GL_MODULATE;
  if (mode != GL_DECAL) return mode;
  if (baseFormat == GL_RGB) return GL_REPLACE;
  return baseFormat == GL_RGBA && !alpha ? GL_DECAL : GL_NONE;
}

template <GLenum kMode, GLenum kBaseFormat>
void __glTextureEnvironment(const GlContext* gc, GlColor* color, GlTexel texel) {
  unrolled<kChannelCount>([&]<GLint kChannel> {
    constexpr GLenum kRule = channelMode(kMode, kBaseFormat, kChannel);
    if constexpr (kRule != GL_NONE) {
      constexpr GLint kSource = channelOf(kBaseFormat, componentOf(kBaseFormat, kChannel));
      const GLfloat value = kByteToFloat[texel.data()[kSource]];
      const GLfloat scale = gc->frontBuffer.scale.data()[kChannel];
      GLfloat& fragment = color->data()[kChannel];
      if constexpr (kRule == GL_MODULATE) {
        fragment *= value;
      } else if constexpr (kRule == GL_REPLACE) {
        fragment = value * scale;
      } else if constexpr (kRule == GL_BLEND) {
        fragment = (1 - value) * fragment + value * gc->state.texture.env.color.data()[kChannel];
      } else {
        const GLfloat opacity = kByteToFloat[texel.a];
        fragment = (1 - opacity) * fragment + opacity * (value * scale);
      }
    }
  });
}

template <GLenum kMode>
GlTextureEnvProc environmentFor(GLenum baseFormat) {
  switch (baseFormat) {
    case GL_ALPHA: return __glTextureEnvironment<kMode, GL_ALPHA>;
    case GL_LUMINANCE: return __glTextureEnvironment<kMode, GL_LUMINANCE>;
    case GL_LUMINANCE_ALPHA: return __glTextureEnvironment<kMode, GL_LUMINANCE_ALPHA>;
    case GL_INTENSITY: return __glTextureEnvironment<kMode, GL_INTENSITY>;
    case GL_RGB: return __glTextureEnvironment<kMode, GL_RGB>;
    default: return __glTextureEnvironment<kMode, GL_RGBA>;
  }
}

}  // namespace

// No texture is consistent under GL_ADD.
GlTextureEnvProc environmentProc(GLenum mode, GLenum baseFormat) {
  switch (mode) {
    case GL_REPLACE: return environmentFor<GL_REPLACE>(baseFormat);
    // Decal suits colour textures alone; no other is consistent under it.
    case GL_DECAL:
      return baseFormat == GL_RGB ? __glTextureEnvironment<GL_DECAL, GL_RGB>
                                  : __glTextureEnvironment<GL_DECAL, GL_RGBA>;
    case GL_BLEND: return environmentFor<GL_BLEND>(baseFormat);
    default: return environmentFor<GL_MODULATE>(baseFormat);
  }
}
