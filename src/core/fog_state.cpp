// glFog. Colour and index are also kept in the forms that the rasterizers blend with.
#include "core/command.h"
#include "geometry/color.h"

namespace {

// Two overloads, so that the setFog template picks the float or integer conversion from the type
// of its parameter pointer.
void clampAndScale(GlColor* out, const GLfloat* in) { __glClampAndScaleColorf(out, in); }
void clampAndScale(GlColor* out, const GLint* in) { __glClampAndScaleColori(out, in); }

// Reads fog.color, so it has to run after the new colour has been stored there.
void deriveColors(GlFogState& fog, const GlColor& factors) {
  const GlColor& color = fog.color;
  fog.bufferColor = {color.r * factors.r, color.g * factors.g, color.b * factors.b, color.a * factors.a};
  fog.redByte = saturateToInt(color.r);
  fog.greenByte = saturateToInt(color.g);
  fog.blueByte = saturateToInt(color.b);
}

template <class Value>
void setFog(GLenum pname, const Value* params) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;

  GlFogState& fog = gc->state.fog;
  switch (pname) {
    case GL_FOG_MODE: {
      // The float commands pass the enumerant as a number, so 2048.0 has to become 2048 to match
      // GL_EXP.
      const GLenum mode = saturateToInt(*params);
      if (mode != GL_EXP && mode != GL_EXP2 && mode != GL_LINEAR) return __glSetError(GL_INVALID_ENUM);
      fog.mode = mode;
      break;
    }
    case GL_FOG_DENSITY:
      if (*params < 0) return __glSetError(GL_INVALID_VALUE);
      fog.density = *params;
      break;
    case GL_FOG_START: fog.start = *params; break;
    case GL_FOG_END: fog.end = *params; break;
    case GL_FOG_INDEX: {
      // Bits beyond the visual's index size are dropped, not clamped: with 8 bits, 300 becomes 44.
      const GLuint index = saturateToInt(*params) & lowBitsMask(gc->modes.indexBits);
      fog.index = index;
      fog.indexByte = index;
      break;
    }
    case GL_FOG_COLOR:
      clampAndScale(&fog.color, params);
      deriveColors(fog, gc->constants.bufferFactors);
      break;
    default: return __glSetError(GL_INVALID_ENUM);
  }
  // Recomputed after any accepted parameter, as start and end arrive in separate calls and may be
  // equal in between; zero then stands in for the division. Start 2 and end 10 give 0.125.
  fog.inverseRange = fog.end == fog.start ? 0 : 1 / (fog.end - fog.start);
  requestValidation(gc, kDirtyGeneric);
}

template <class Value>
void setFogScalar(GLenum pname, Value param) {
  // GL_FOG_COLOR lies just past this range and is refused, because setFog would read four
  // components from the address of a single one.
  if (!inEnumRange(pname, GL_FOG_INDEX, GL_FOG_MODE)) return __glSetError(GL_INVALID_ENUM);

  setFog(pname, &param);
}

}  // namespace

void APIENTRY __glim_Fogfv(GLenum pname, const GLfloat* params) { setFog(pname, params); }
void APIENTRY __glim_Fogiv(GLenum pname, const GLint* params) { setFog(pname, params); }
void APIENTRY __glim_Fogf(GLenum pname, GLfloat param) { setFogScalar(pname, param); }
void APIENTRY __glim_Fogi(GLenum pname, GLint param) { setFogScalar(pname, param); }
