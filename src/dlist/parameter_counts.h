// How many values the fog and lighting commands read for a parameter: -1 for a name they do not know.
#pragma once

#include <GL/gl.h>

#include "core/command.h"

constexpr GLint __glFogfv_size(GLenum pname) {
  if (pname == GL_FOG_COLOR) return 4;
  return inEnumRange(pname, GL_FOG_INDEX, GL_FOG_MODE) ? 1 : -1;
}

constexpr GLint __glLightfv_size(GLenum pname) {
  if (inEnumRange(pname, GL_AMBIENT, GL_POSITION)) return 4;
  if (pname == GL_SPOT_DIRECTION) return 3;
  return inEnumRange(pname, GL_SPOT_EXPONENT, GL_QUADRATIC_ATTENUATION) ? 1 : -1;
}

constexpr GLint __glLightModelfv_size(GLenum pname) {
  if (pname == GL_LIGHT_MODEL_AMBIENT) return 4;
  return pname == GL_LIGHT_MODEL_LOCAL_VIEWER || pname == GL_LIGHT_MODEL_TWO_SIDE ? 1 : -1;
}

constexpr GLint __glMaterialfv_size(GLenum pname) {
  switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: return 4;
    case GL_COLOR_INDEXES: return 3;
    case GL_SHININESS: return 1;
    default: return -1;
  }
}
