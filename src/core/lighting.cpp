// The commands that set lights, the light model and materials. Each is a template over the type of its
// values: integer colours span [-1, 1], and all other integers stand for themselves.
#include "core/lighting.h"

#include "core/command.h"
#include "core/components.h"
#include "geometry/color.h"

namespace {

// Checks and stores the parameters of lights, the light model and materials. The scalar commands
// admit only names that take a single value, then pass its address to the same template as the
// array commands. Changes to lights and the light model are marked dirty and wait for validation,
// whereas material changes are passed on at once. A rejected call returns before it stores
// anything.
constexpr GLfloat kMaxExponent = 128;
constexpr GLfloat kMaxSpotCutoff = 90;
constexpr GLfloat kNoSpotCutoff = 180;

// False for NaN.
bool fromZeroTo(GLfloat limit, GLfloat value) { return value >= 0 && value <= limit; }

// The overloads let the templates below pick the conversion by the type of the caller's values.
void scaleColor(GlColor* out, const GLfloat* in) { __glScaleColorf(out, in); }
void scaleColor(GlColor* out, const GLint* in) { __glScaleColori(out, in); }

template <class Value>
GlColor unscaledColor(const Value* v) {
  // Stays in the unit range, unlike scaleColor. Used for the material colours that are kept
  // without the pipeline's scale.
  return {normalizedComponent(v[0]), normalizedComponent(v[1]), normalizedComponent(v[2]),
          normalizedComponent(v[3])};
}

// Returns the error, if there is one.
GLenum storeLightScalar(GlLight& light, GLenum pname, GLfloat value) {
  switch (pname) {
    case GL_SPOT_EXPONENT:
      if (!fromZeroTo(kMaxExponent, value)) return GL_INVALID_VALUE;
      light.spotExponent = value;
      return GL_NO_ERROR;
    case GL_SPOT_CUTOFF:
      // 180 is a special value outside the normal range: 45 and 90 pass, 180 passes, 120 is
      // refused. NaN is refused too, since it differs from 180 and fails the range test.
      if (value != kNoSpotCutoff && !fromZeroTo(kMaxSpotCutoff, value)) return GL_INVALID_VALUE;
      light.spotCutoff = value;
      return GL_NO_ERROR;
  }
  // Only the three attenuations get this far, because setLight admits no names but those of
  // isLightScalar.
  if (value < 0) return GL_INVALID_VALUE;
  if (pname == GL_CONSTANT_ATTENUATION) light.constantAttenuation = value;
  if (pname == GL_LINEAR_ATTENUATION) light.linearAttenuation = value;
  if (pname == GL_QUADRATIC_ATTENUATION) light.quadraticAttenuation = value;
  return GL_NO_ERROR;
}

// The five names are consecutive, from 0x1205 to 0x1209: exponent, cutoff, then the three
// attenuations.
bool isLightScalar(GLenum pname) { return inEnumRange(pname, GL_SPOT_EXPONENT, GL_QUADRATIC_ATTENUATION); }

template <class Value>
void setLight(GLenum name, GLenum pname, const Value* v) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // A name below GL_LIGHT0 wraps to a large unsigned value and is caught by the same test.
  const GLuint index = name - GL_LIGHT0;
  if (index >= kMaxLights) return __glSetError(GL_INVALID_ENUM);

  GlLight& light = gc->state.lighting.lights[index];
  switch (pname) {
    case GL_AMBIENT: scaleColor(&light.ambient, v); break;
    case GL_DIFFUSE: scaleColor(&light.diffuse, v); break;
    case GL_SPECULAR: scaleColor(&light.specular, v); break;
    case GL_POSITION: {
      const GlMatrix& modelView = gc->transform.modelView.top->matrix;
      // The object-space position is kept beside the transformed one because
      // __glTransformLightDirection needs it to work out its plane.
      light.position = {GLfloat(v[0]), GLfloat(v[1]), GLfloat(v[2]), GLfloat(v[3])};
      // Uses the modelview matrix in force now; later changes to the matrix don't move the light.
      modelView.transform4(&light.eyePosition, light.position.data(), &modelView);
      break;
    }
    case GL_SPOT_DIRECTION:
      // The 1 is only a filler, as the next call computes w before it transforms the direction.
      light.spotDirection = {GLfloat(v[0]), GLfloat(v[1]), GLfloat(v[2]), 1};
      __glTransformLightDirection(gc, index);
      break;
    default:
      if (!isLightScalar(pname)) return __glSetError(GL_INVALID_ENUM);
      // GL_NO_ERROR is zero, so the branch is taken for real errors alone.
      if (const GLenum error = storeLightScalar(light, pname, *v)) return __glSetError(error);
  }
  requestValidation(gc, kDirtyLight);
}

template <class Value>
void setLightScalar(GLenum name, GLenum pname, Value value) {
  // Keeps out names with several values: GL_POSITION would make setLight read v[1] to v[3] beyond
  // the single value.
  if (!isLightScalar(pname)) return __glSetError(GL_INVALID_ENUM);
  setLight(name, pname, &value);
}

template <class Value>
void setLightModel(GLenum pname, const Value* v) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlLightModel& model = gc->state.lighting.model;
  switch (pname) {
    case GL_LIGHT_MODEL_LOCAL_VIEWER: model.localViewer = *v != 0; break;
    case GL_LIGHT_MODEL_TWO_SIDE: model.twoSided = *v != 0; break;
    case GL_LIGHT_MODEL_AMBIENT: scaleColor(&model.ambient, v); break;
    default: return __glSetError(GL_INVALID_ENUM);
  }
  requestValidation(gc, kDirtyLight);
}

template <class Value>
void setLightModelScalar(GLenum pname, Value value) {
  // GL_LIGHT_MODEL_AMBIENT is refused here because it needs four values and only one is at hand.
  if (pname != GL_LIGHT_MODEL_LOCAL_VIEWER && pname != GL_LIGHT_MODEL_TWO_SIDE) {
    return __glSetError(GL_INVALID_ENUM);
  }
  setLightModel(pname, &value);
}

bool isMaterialColor(GLenum pname) {
  // Ambient, diffuse and specular are 0x1200 to 0x1202; the other two lie elsewhere.
  // GL_COLOR_INDEXES isn't a colour here, which also bars it from __glim_ColorMaterial.
  return inEnumRange(pname, GL_AMBIENT, GL_SPECULAR) || pname == GL_EMISSION ||
         pname == GL_AMBIENT_AND_DIFFUSE;
}

// Returns the GlMaterialChange bits.
template <class Value>
GLuint storeMaterial(GlMaterial& material, GLenum pname, const Value* v) {
  switch (pname) {
    case GL_AMBIENT: material.ambient = unscaledColor(v); return kMaterialAmbient;
    case GL_DIFFUSE: material.diffuse = unscaledColor(v); return kMaterialDiffuse;
    case GL_SPECULAR: material.specular = unscaledColor(v); return kMaterialSpecular;
    // Emission alone is stored in the pipeline's scale. materialValue in the queries relies on
    // this difference.
    case GL_EMISSION: scaleColor(&material.emission, v); return kMaterialEmission;
    case GL_SHININESS: material.shininess = *v; return kMaterialShininess;
    case GL_AMBIENT_AND_DIFFUSE:
      material.ambient = material.diffuse = unscaledColor(v);
      return kMaterialAmbient | kMaterialDiffuse;
    // Only GL_COLOR_INDEXES arrives here, as setMaterial has already refused unknown names.
    default:
      material.ambientIndex = v[0];
      material.diffuseIndex = v[1];
      material.specularIndex = v[2];
      return kMaterialColorIndexes;
  }
}

// Allowed inside a primitive, so it cannot wait for validation and updates the lighting caches itself.
template <class Value>
void setMaterial(GLenum face, GLenum pname, const Value* v) {
  // Only shininess has a range to check; for other names the 0 is ignored.
  const GLfloat shininess = pname == GL_SHININESS ? *v : 0;
  if (const GLenum error = __glErrorCheckMaterial(face, pname, shininess)) return __glSetError(error);

  GlContext* gc = currentContext();
  // Runs ahead of the stores, while the materials still hold their old values.
  if (gc->beginMode == kInsideBegin && gc->needs.smoothExtra) gc->procs.matValidate(gc);

  GlMaterial* materials = gc->state.lighting.materials;
  // GL_FRONT_AND_BACK passes both tests and stores twice. A face that isn't named reports no
  // changes.
  const GLuint backChanges = face != GL_FRONT ? storeMaterial(materials[kBackFace], pname, v) : 0;
  const GLuint frontChanges = face != GL_BACK ? storeMaterial(materials[kFrontFace], pname, v) : 0;
  __glValidateMaterial(gc, frontChanges, backChanges);
  // The store may have overwritten a parameter that follows the current colour, so the colour is
  // applied over it again.
  if (gc->enabled(kEnableColorMaterial)) gc->procs.applyColor(gc);
}

template <class Value>
void setMaterialScalar(GLenum face, GLenum pname, Value value) {
  if (pname != GL_SHININESS) return __glSetError(GL_INVALID_ENUM);
  setMaterial(face, pname, &value);
}

}  // namespace

GLenum __glErrorCheckMaterial(GLenum face, GLenum pname, GLfloat firstValue) {
  if (!isFaceEnum(face)) return GL_INVALID_ENUM;
  // firstValue counts only for shininess, from 0 to 128 inclusive.
  if (pname == GL_SHININESS) return fromZeroTo(kMaxExponent, firstValue) ? GL_NO_ERROR : GL_INVALID_VALUE;
  return isMaterialColor(pname) || pname == GL_COLOR_INDEXES ? GL_NO_ERROR : GL_INVALID_ENUM;
}

// The direction is taken as the normal of a plane through the light's position.
void __glTransformLightDirection(GlContext* gc, GLuint index) {
  GlLight& light = gc->state.lighting.lights[index];
  const GlCoord& p = light.position;
  GlCoord& direction = light.spotDirection;
  // Chooses w so that the plane contains the position. Position (0, 0, 5, 1) with direction (0, 0,
  // -1) gives w = 5, and -1 * 5 + 5 * 1 is 0. A light at infinity has a position w of 0 and gets
  // 0, which also avoids the division.
  direction.w = p.w != 0 ? -(p.x * direction.x + p.y * direction.y + p.z * direction.z) / p.w : 0;

  GlMatrixStackEntry* modelView = gc->transform.modelView.top;
  // The inverse is computed on demand, so it must be brought up to date before it is used.
  if (modelView->inverseStale) gc->procs.computeInverseTranspose(gc, modelView);
  // Planes transform by the inverse transpose. The result replaces the input, so this may run only
  // once for each newly set direction; a second call would transform eye coordinates again.
  modelView->inverseTranspose.transform4(&direction, direction.data(), &modelView->inverseTranspose);
  __glNormalizeLightDirection(gc, index);
}

void __glNormalizeLightDirection(GlContext* gc, GLuint index) {
  // The unit vector goes to the lighting sources, while the state keeps the unnormalized direction
  // that queries return.
  gc->procs.normalize(gc->light.sources[index].spotDirection.data(),
                      gc->state.lighting.lights[index].spotDirection.data());
}

void APIENTRY __glim_Lightfv(GLenum light, GLenum pname, const GLfloat* v) { setLight(light, pname, v); }
void APIENTRY __glim_Lightiv(GLenum light, GLenum pname, const GLint* v) { setLight(light, pname, v); }
void APIENTRY __glim_Lightf(GLenum light, GLenum pname, GLfloat v) { setLightScalar(light, pname, v); }
void APIENTRY __glim_Lighti(GLenum light, GLenum pname, GLint v) { setLightScalar(light, pname, v); }

void APIENTRY __glim_LightModelfv(GLenum pname, const GLfloat* v) { setLightModel(pname, v); }
void APIENTRY __glim_LightModeliv(GLenum pname, const GLint* v) { setLightModel(pname, v); }
void APIENTRY __glim_LightModelf(GLenum pname, GLfloat v) { setLightModelScalar(pname, v); }
void APIENTRY __glim_LightModeli(GLenum pname, GLint v) { setLightModelScalar(pname, v); }

void APIENTRY __glim_Materialfv(GLenum face, GLenum pname, const GLfloat* v) { setMaterial(face, pname, v); }
void APIENTRY __glim_Materialiv(GLenum face, GLenum pname, const GLint* v) { setMaterial(face, pname, v); }
void APIENTRY __glim_Materialf(GLenum face, GLenum pname, GLfloat v) { setMaterialScalar(face, pname, v); }
void APIENTRY __glim_Materiali(GLenum face, GLenum pname, GLint v) { setMaterialScalar(face, pname, v); }

void APIENTRY __glim_ColorMaterial(GLenum face, GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!isFaceEnum(face) || !isMaterialColor(mode)) return __glSetError(GL_INVALID_ENUM);
  gc->state.lighting.colorMaterialFace = face;
  gc->state.lighting.colorMaterialParam = mode;
  // While colour material is disabled the choice is just recorded and the materials stay as they
  // are.
  if (gc->enabled(kEnableColorMaterial)) reapplyCurrentColor(gc);
}

void reapplyCurrentColor(GlContext* gc) {
  // Picking comes first because it may change which procedure applyColor is.
  gc->procs.pickColorMaterialProcs(gc);
  gc->procs.applyColor(gc);
  __glInvalidateLockedVertices(gc);
}
