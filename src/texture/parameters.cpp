// glTexParameter, glTexEnv and glTexGen. Each has one body for all its value types, which answers the
// error if there is one.
#include "base/convert.h"
#include "core/command.h"
#include "core/components.h"
#include "geometry/matrix_stack.h"
#include "texture/texture_commands.h"
#include "texture/texture_object.h"

namespace {

// The shape that texParameter, texEnv and texGen share, so that setVector can run any of them.
// They return the error and leave recording it to setVector. For texGen the target is the
// coordinate.
template <class Value>
using Setter = GLenum (*)(GlContext* gc, GLenum target, GLenum pname, const Value* values);

// Values outside 0 to 1 are clamped, not refused.
template <class Value>
GLfloat unitValue(Value value) {
  return clampTo(normalizedComponent(value), 0.0f, 1.0f);
}

template <class Value>
GlColor unitColor(const Value* values) {
  return {unitValue(values[0]), unitValue(values[1]), unitValue(values[2]), unitValue(values[3])};
}

// A double holds every GLint and GLfloat exactly, so one body serves all value types. Saturating
// keeps a huge value such as 1e20 from an undefined conversion; it becomes the largest int, which
// the predicates here refuse. The setting is written only after the value is accepted.
GLenum setEnum(GLenum& setting, GLdouble given, bool (*accepts)(GLenum)) {
  const GLenum value = saturateToInt(given);
  if (!accepts(value)) return GL_INVALID_ENUM;
  setting = value;
  return GL_NO_ERROR;
}

bool isMagFilter(GLenum value) { return value == GL_NEAREST || value == GL_LINEAR; }

// Minification takes the two plain filters and also the four mipmapped ones, which have
// consecutive values.
bool isMinFilter(GLenum value) {
  return isMagFilter(value) || inEnumRange(value, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR);
}

bool isWrapMode(GLenum value) {
  return value == GL_CLAMP || value == GL_REPEAT || value == GL_CLAMP_TO_EDGE_EXT;
}

bool isEnvironmentMode(GLenum value) {
  return value == GL_MODULATE || value == GL_DECAL || value == GL_BLEND || value == GL_REPLACE ||
         value == GL_ADD;
}

bool isPlaneMode(GLenum value) { return value == GL_EYE_LINEAR || value == GL_OBJECT_LINEAR; }
// Sphere mapping is defined for S and T only, so texGen uses the narrower predicate for R and Q.
bool isPlaneOrSphereMode(GLenum value) { return isPlaneMode(value) || value == GL_SPHERE_MAP; }

// Only the border colour reads four values; the other parameters read the first alone. A refused
// name or value leaves the state unchanged.
template <class Value>
GLenum setTargetState(GlTextureTargetState& state, GLenum pname, const Value* values) {
  GlTextureParams& params = state.params;
  switch (pname) {
    case GL_TEXTURE_MAG_FILTER: return setEnum(params.magFilter, *values, isMagFilter);
    case GL_TEXTURE_MIN_FILTER: return setEnum(params.minFilter, *values, isMinFilter);
    case GL_TEXTURE_WRAP_S: return setEnum(params.wrapS, *values, isWrapMode);
    case GL_TEXTURE_WRAP_T: return setEnum(params.wrapT, *values, isWrapMode);
    case GL_TEXTURE_BORDER_COLOR: params.borderColor = unitColor(values); return GL_NO_ERROR;
    case GL_TEXTURE_PRIORITY: state.priority = unitValue(*values); return GL_NO_ERROR;
    default: return GL_INVALID_ENUM;
  }
}

template <class Value>
GLenum texParameter(GlContext* gc, GLenum target, GLenum pname, const Value* values) {
  if (!isTextureTarget(target)) return GL_INVALID_ENUM;
  GlTextureObject* texture = __glLookUpTexture(gc, target);
  // Refused before anything is written, so neither the context's state nor the object changes.
  if (texture->inSharedUse()) return GL_INVALID_OPERATION;
  GlTextureTargetState& state = gc->state.texture.targets[texture->kind];
  const GLenum error = setTargetState(state, pname, values);
  // The parameters live in two places: the context's state for this kind of target, and the
  // object, from which the texel layouts read the border colour. They are copied whole after each
  // call. After an error the state is as it was, so copying is harmless.
  texture->params = state.params;
  return error;
}

template <class Value>
GLenum texEnv(GlContext* gc, GLenum target, GLenum pname, const Value* values) {
  if (target != GL_TEXTURE_ENV) return GL_INVALID_ENUM;
  GlTextureEnv& env = gc->state.texture.env;
  if (pname == GL_TEXTURE_ENV_MODE) return setEnum(env.mode, *values, isEnvironmentMode);
  if (pname != GL_TEXTURE_ENV_COLOR) return GL_INVALID_ENUM;
  const GlColor color = unitColor(values);
  const GlColor& scale = gc->frontBuffer.scale;
  // The colour is clamped first and then stored in the front buffer's units, not as 0 to 1. With a
  // red scale of 255, a red of 0.5 is kept as 127.5, so a reader has to divide by the same scale
  // to recover what was given.
  env.color = {color.r * scale.r, color.g * scale.g, color.b * scale.b, color.a * scale.a};
  return GL_NO_ERROR;
}

template <class Value>
GLenum texGen(GlContext* gc, GLenum coord, GLenum pname, const Value* values) {
  if (!inEnumRange(coord, GL_S, GL_Q)) return GL_INVALID_ENUM;
  // GL_S to GL_Q are consecutive, so the difference indexes the four coordinates from 0 to 3; the
  // range check above keeps it in bounds.
  GlTexGenCoord& gen = gc->state.texture.gen[coord - GL_S];
  if (pname == GL_TEXTURE_GEN_MODE)
    return setEnum(gen.mode, *values, coord <= GL_T ? isPlaneOrSphereMode : isPlaneMode);
  if (pname != GL_OBJECT_PLANE && pname != GL_EYE_PLANE) return GL_INVALID_ENUM;

  // Plane coefficients are converted without normalising or clamping: an integer 3 becomes 3.0,
  // unlike an integer colour component.
  const GlCoord plane = {GLfloat(values[0]), GLfloat(values[1]), GLfloat(values[2]), GLfloat(values[3])};
  if (pname == GL_OBJECT_PLANE) {
    gen.objectPlane = plane;
  } else {
    // An eye plane is transformed by the matrix current at the time of this call, and the result
    // is what is stored. Later matrix changes do not move it. An object plane is kept as given.
    const GlMatrix& toEye = currentInverseTranspose(gc);
    toEye.transform4(&gen.eyePlane, plane.data(), &toEye);
  }
  return GL_NO_ERROR;
}

// The one place that checks for begin mode, records the setter's error and requests validation.
// Validation is requested only on success.
template <class Value>
void setVector(Setter<Value> set, GLenum target, GLenum pname, const Value* values) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (const GLenum error = set(gc, target, pname, values)) return __glSetError(error);
  requestValidation(gc, kDirtyGeneric);
}

template <class Value>
void setScalar(Setter<Value> set, GLint (*sizeOf)(GLenum), GLenum target, GLenum pname, Value value) {
  // A scalar call supplies one value, so names that need four are refused along with unknown ones,
  // whose size is -1. GL_TEXTURE_BORDER_COLOR, for example, has size 4 and gives GL_INVALID_ENUM.
  if (sizeOf(pname) != 1) return __glSetError(GL_INVALID_ENUM);
  // The remaining three elements are zero, so a setter may index four values without leaving the
  // array.
  const Value values[4] = {value};
  setVector(set, target, pname, values);
}

}  // namespace

void APIENTRY __glim_TexParameterf(GLenum target, GLenum pname, GLfloat value) {
  setScalar(texParameter<GLfloat>, __glTexParameterfv_size, target, pname, value);
}

void APIENTRY __glim_TexParameterfv(GLenum target, GLenum pname, const GLfloat* values) {
  setVector(texParameter<GLfloat>, target, pname, values);
}

// The size of a parameter does not depend on the value type, so the integer form uses the same
// size function as the float form.
void APIENTRY __glim_TexParameteri(GLenum target, GLenum pname, GLint value) {
  setScalar(texParameter<GLint>, __glTexParameterfv_size, target, pname, value);
}

void APIENTRY __glim_TexParameteriv(GLenum target, GLenum pname, const GLint* values) {
  setVector(texParameter<GLint>, target, pname, values);
}

void APIENTRY __glim_TexEnvf(GLenum target, GLenum pname, GLfloat value) {
  setScalar(texEnv<GLfloat>, __glTexEnvfv_size, target, pname, value);
}

void APIENTRY __glim_TexEnvfv(GLenum target, GLenum pname, const GLfloat* values) {
  setVector(texEnv<GLfloat>, target, pname, values);
}

void APIENTRY __glim_TexEnvi(GLenum target, GLenum pname, GLint value) {
  setScalar(texEnv<GLint>, __glTexEnvfv_size, target, pname, value);
}

// Integer colour components are normalised by unitValue before the clamp, whereas
// GL_TEXTURE_ENV_MODE is taken as a plain number.
void APIENTRY __glim_TexEnviv(GLenum target, GLenum pname, const GLint* values) {
  setVector(texEnv<GLint>, target, pname, values);
}

void APIENTRY __glim_TexGend(GLenum coord, GLenum pname, GLdouble value) {
  setScalar(texGen<GLdouble>, __glTexGenfv_size, coord, pname, value);
}

void APIENTRY __glim_TexGendv(GLenum coord, GLenum pname, const GLdouble* values) {
  setVector(texGen<GLdouble>, coord, pname, values);
}

void APIENTRY __glim_TexGenf(GLenum coord, GLenum pname, GLfloat value) {
  setScalar(texGen<GLfloat>, __glTexGenfv_size, coord, pname, value);
}

void APIENTRY __glim_TexGenfv(GLenum coord, GLenum pname, const GLfloat* values) {
  setVector(texGen<GLfloat>, coord, pname, values);
}

void APIENTRY __glim_TexGeni(GLenum coord, GLenum pname, GLint value) {
  setScalar(texGen<GLint>, __glTexGenfv_size, coord, pname, value);
}

void APIENTRY __glim_TexGeniv(GLenum coord, GLenum pname, const GLint* values) {
  setVector(texGen<GLint>, coord, pname, values);
}
