// The texture commands in the forms that display lists need: how many values a parameter has, the
// argument checks, and the image commands for an image that __glFillImage has packed.
#pragma once

#include <GL/gl.h>

struct GlContext;

// Each gives -1 for a name that its command does not know.
constexpr GLint __glTexParameterfv_size(GLenum pname) {
  if (pname == GL_TEXTURE_BORDER_COLOR) return 4;
  const bool filterOrWrap = pname >= GL_TEXTURE_MAG_FILTER && pname <= GL_TEXTURE_WRAP_T;
  return filterOrWrap || pname == GL_TEXTURE_PRIORITY ? 1 : -1;
}

constexpr GLint __glTexEnvfv_size(GLenum pname) {
  return pname == GL_TEXTURE_ENV_MODE ? 1 : pname == GL_TEXTURE_ENV_COLOR ? 4 : -1;
}

constexpr GLint __glTexGenfv_size(GLenum pname) {
  return pname == GL_TEXTURE_GEN_MODE ? 1 : pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE ? 4 : -1;
}

constexpr bool isProxyTarget(GLenum target) {
  return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D;
}

// These answer the error, or GL_NO_ERROR, and record nothing.
GLenum __glCheckColorTableArgs(GlContext* gc, GLenum target, GLenum internalFormat, GLsizei width,
                               GLenum format, GLenum type);
GLenum __glCheckColorSubTableArgs(GlContext* gc, GLenum target, GLsizei start, GLsizei count, GLenum format,
                                  GLenum type);

// The colorTable and colorSubTable slots. An internal format of 0 empties a proxy's palette.
void __glColorTableEXT(GlContext* gc, GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                       GLenum type, const void* table, bool packed);
void __glColorSubTableEXT(GlContext* gc, GLenum target, GLsizei start, GLsizei count, GLenum format,
                          GLenum type, const void* table, bool packed);

// The whole of each command, begin mode and errors included. The image may be null.
void __gllei_TexImage1D(GlContext* gc, GLenum target, GLint level, GLint components, GLsizei width,
                        GLint border, GLenum format, GLenum type, const void* image);
void __gllei_TexImage2D(GlContext* gc, GLenum target, GLint level, GLint components, GLsizei width,
                        GLsizei height, GLint border, GLenum format, GLenum type, const void* image);
void __gllei_TexSubImage1D(GlContext* gc, GLenum target, GLint level, GLint xoffset, GLsizei width,
                           GLenum format, GLenum type, const void* image);
void __gllei_TexSubImage2D(GlContext* gc, GLenum target, GLint level, GLint xoffset, GLint yoffset,
                           GLsizei width, GLsizei height, GLenum format, GLenum type, const void* image);
