// How each internal format is stored, which surface format serves it, and what the chip calls that.
#pragma once

#include <GL/gl.h>

#include "zel64/texture_formats.h"

struct GlDDrawTexFormat;
struct GlTexFormat;

// Null for an internal format that does not exist.
const GlTexFormat* __glZelLookupTextureFormat(GLenum internalFormat, GLenum* baseFormat);

// These take the id of a GlTexFormat, and answer null and kTextureFormatNone when it has no surface format.
const GlDDrawTexFormat* __glZelLookupDDTextureFormat(GLint id);
zel64::TextureFormat __glZelLookupHWTextureFormat(GLint id);
