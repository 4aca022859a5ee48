// The queries for state of which there are several instances: lights, materials, clip planes, textures,
// evaluator maps and pixel maps; and for the polygon stipple.
#include <limits>

#include "core/query_answer.h"
#include "pixel/span_info.h"
#include "texture/texture_object.h"

namespace {

// Answers queries in two steps: a reader picks the state for one instance and wraps it in a
// GlAnswer that records how the values are to be converted, and deliver writes it in the caller's
// type. Most entry points hand a reader to get; texture levels have their own variant because they
// take a level as well. An empty answer stands for a name that the reader doesn't know. Map
// coefficients and pixel maps vary in length, so they are converted element by element into the
// caller's array. The stipple goes through the pixel copying procedures instead.
GlAnswer lightValue(const GlContext* gc, GLenum name, GLenum pname) {
  // The subtraction is unsigned, so a name below GL_LIGHT0 wraps to a huge index and fails this
  // one comparison: 0x3FFF - 0x4000 gives 0xFFFFFFFF.
  if (name - GL_LIGHT0 >= kMaxLights) return {};
  const GlLight& light = gc->state.lighting.lights[name - GL_LIGHT0];
  switch (pname) {
    // setLight stores the light colours in the pipeline's scale, so they have to be brought back
    // before they are returned.
    case GL_AMBIENT: return unscaled(light.ambient);
    case GL_DIFFUSE: return unscaled(light.diffuse);
    case GL_SPECULAR: return unscaled(light.specular);
    // The position after the modelview transform of the moment it was set, not the object-space
    // copy in light.position.
    case GL_POSITION: return plain(light.eyePosition);
    // Already in eye coordinates, because __glTransformLightDirection overwrites the direction in
    // place. It isn't normalized, and its w, a plane term, is left out.
    case GL_SPOT_DIRECTION: return plain(light.spotDirection.x, light.spotDirection.y, light.spotDirection.z);
    case GL_SPOT_EXPONENT: return plain(light.spotExponent);
    case GL_SPOT_CUTOFF: return plain(light.spotCutoff);
    case GL_CONSTANT_ATTENUATION: return plain(light.constantAttenuation);
    case GL_LINEAR_ATTENUATION: return plain(light.linearAttenuation);
    case GL_QUADRATIC_ATTENUATION: return plain(light.quadraticAttenuation);
    default: return {};
  }
}

GlAnswer materialValue(const GlContext* gc, GLenum face, GLenum pname) {
  // A query needs one face, so GL_FRONT_AND_BACK is turned down here although the setting commands
  // take it.
  if (face != GL_FRONT && face != GL_BACK) return {};
  const GlMaterial& material = gc->state.lighting.materials[face == GL_FRONT ? kFrontFace : kBackFace];
  switch (pname) {
    // storeMaterial keeps ambient, diffuse and specular unscaled but emission in the pipeline's
    // scale. The helper for each case must match the way the value was stored.
    case GL_AMBIENT: return normalized(material.ambient);
    case GL_DIFFUSE: return normalized(material.diffuse);
    case GL_SPECULAR: return normalized(material.specular);
    case GL_EMISSION: return unscaled(material.emission);
    case GL_SHININESS: return plain(material.shininess);
    case GL_COLOR_INDEXES: return plain(material.ambientIndex, material.diffuseIndex, material.specularIndex);
    default: return {};
  }
}

GlAnswer texEnvValue(const GlContext* gc, GLenum target, GLenum pname) {
  if (target != GL_TEXTURE_ENV) return {};
  const GlTextureEnv& env = gc->state.texture.env;
  const GlColor& color = env.color;
  const GlColor& scale = gc->frontBuffer.scale;
  switch (pname) {
    case GL_TEXTURE_ENV_MODE: return plain(env.mode);
    case GL_TEXTURE_ENV_COLOR:
      // Divides each component by its own scale to get back to the unit range. With a red scale of
      // 255, a stored 127.5 gives 0.5.
      return normalized(GlColor{color.r / scale.r, color.g / scale.g, color.b / scale.b, color.a / scale.a});
    default: return {};
  }
}

GlAnswer texGenValue(const GlContext* gc, GLenum coord, GLenum pname) {
  // GL_S to GL_Q are consecutive, so a coordinate that passes becomes an index from 0 to 3; GL_R
  // gives 2.
  if (!inEnumRange(coord, GL_S, GL_Q)) return {};
  const GlTexGenCoord& gen = gc->state.texture.gen[coord - GL_S];
  switch (pname) {
    case GL_TEXTURE_GEN_MODE: return plain(gen.mode);
    case GL_OBJECT_PLANE: return plain(gen.objectPlane);
    case GL_EYE_PLANE: return plain(gen.eyePlane);
    default: return {};
  }
}

GlAnswer texParameterValue(const GlContext* gc, GLenum target, GLenum pname) {
  // Has to come before textureKindOf, whose result indexes the arrays below.
  if (!isTextureTarget(target)) return {};
  const GlTextureKind kind = textureKindOf(target);
  const GlTextureTargetState& state = gc->state.texture.targets[kind];
  switch (pname) {
    case GL_TEXTURE_WRAP_S: return plain(state.params.wrapS);
    case GL_TEXTURE_WRAP_T: return plain(state.params.wrapT);
    case GL_TEXTURE_MIN_FILTER: return plain(state.params.minFilter);
    case GL_TEXTURE_MAG_FILTER: return plain(state.params.magFilter);
    case GL_TEXTURE_BORDER_COLOR: return normalized(state.params.borderColor);
    case GL_TEXTURE_PRIORITY: return normalized(state.priority);
    // Residency belongs to the texture object bound to the target, while the other answers come
    // from the target's state.
    case GL_TEXTURE_RESIDENT: return plain(gc->texture.bound[kind]->resident);
    default: return {};
  }
}

// Uses index without checking it; getTexLevel limits it to 0 through kMaxTextureLevels - 1
// beforehand.
GlAnswer texLevelValue(const GlTextureObject& texture, GLint index, GLenum pname) {
  const GlTextureLevel& level = *texture.levels[index];
  switch (pname) {
    case GL_TEXTURE_WIDTH: return plain(level.width);
    case GL_TEXTURE_HEIGHT:
      // For a one-dimensional texture the border on both sides is taken off the stored height: 3
      // with a border of 1 answers 1. In two dimensions the height is returned with its border, as
      // the width is.
      return plain(texture.dimension == 1 ? level.height - 2 * level.border : level.height);
    case GL_TEXTURE_BORDER: return plain(level.border);
    case GL_TEXTURE_INTERNAL_FORMAT: return plain(level.requestedFormat);
    case GL_TEXTURE_RED_SIZE: return plain(level.bits.red);
    case GL_TEXTURE_GREEN_SIZE: return plain(level.bits.green);
    case GL_TEXTURE_BLUE_SIZE: return plain(level.bits.blue);
    case GL_TEXTURE_ALPHA_SIZE: return plain(level.bits.alpha);
    case GL_TEXTURE_LUMINANCE_SIZE: return plain(level.bits.luminance);
    case GL_TEXTURE_INTENSITY_SIZE: return plain(level.bits.intensity);
    case GL_TEXTURE_INDEX_SIZE_EXT: return plain(level.bits.index);
    default: return {};
  }
}

// Result is deduced from the caller's pointer, so one reader serves the double, float and integer
// entry points. Without a usable context the reader isn't called and results stays untouched.
template <class Result>
void get(GlAnswer (*read)(const GlContext*, GLenum, GLenum), GLenum instance, GLenum pname, Result* results) {
  if (const GlContext* gc = contextOutsideBegin()) deliver(read(gc, instance, pname), results);
}

template <class Result>
void getTexLevel(GLenum target, GLint level, GLenum pname, Result* results) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GlTextureObject* texture = __glLookUpTexture(gc, target);
  // An unknown target is reported ahead of a bad level, and the parameter name is looked at last.
  if (!texture) return __glSetError(GL_INVALID_ENUM);
  // The level is signed, so negative values need their own test.
  if (level < 0 || level >= kMaxTextureLevels) return __glSetError(GL_INVALID_VALUE);
  deliver(texLevelValue(*texture, level, pname), results);
}

// Brings one- and two-dimensional maps to a common form, so that getMap needs no further
// distinction. The points are borrowed from the map and must not outlive it.
struct MapDescription {
  GlAnswer order, domain;
  const GLfloat* points;
  GLint valueCount;
};

MapDescription describe(const GlMap1& map) {
  // One order and two domain limits; the overload for GlMap2 gives two orders and four limits, u
  // before v.
  return {plain(map.order), plain(map.u1, map.u2), map.points, __glMap1_size(map.k, map.order)};
}

MapDescription describe(const GlMap2& map) {
  return {plain(map.uOrder, map.vOrder), plain(map.u1, map.u2, map.v1, map.v2), map.points,
          __glMap2_size(map.k, map.uOrder, map.vOrder)};
}

template <class Result>
void getMap(GLenum target, GLenum query, Result* results) {
  const GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // At most one of the two indices is in range. GL_MAP2_VERTEX_3 gives 39 and 7; GL_MAP1_VERTEX_3
  // gives 7 and, by unsigned wrap, 0xFFFFFFE7.
  const GLuint index1 = target - GL_MAP1_COLOR_4, index2 = target - GL_MAP2_COLOR_4;
  if (index1 >= kMapCount && index2 >= kMapCount) return __glSetError(GL_INVALID_ENUM);

  // The check above guarantees that index2 is valid whenever index1 is not.
  const MapDescription map =
      index1 < kMapCount ? describe(gc->eval.map1[index1]) : describe(gc->eval.map2[index2]);
  if (query == GL_ORDER) return deliver(map.order, results);
  if (query == GL_DOMAIN) return deliver(map.domain, results);
  if (query != GL_COEFF) return __glSetError(GL_INVALID_ENUM);
  // Writes valueCount elements with no limit from the caller, whose array must have room for the
  // whole map. Coefficients of colour maps are converted as plain numbers too.
  for (GLint i = 0; i < map.valueCount; ++i) {
    results[i] = __glConvertResult<Result>(GlGetValueKind::kPlain, map.points[i]);
  }
}

// As an unsigned integer, a colour component covers the type's whole range.
template <class Result>
Result pixelMapComponent(GLfloat component) {
  // Floating-point results get the component as it is stored, without scaling.
  if constexpr (std::is_floating_point_v<Result>) return component;
  // The product needs double precision: for GLuint a component of 1 gives 4294967295.5, which a
  // float can't hold. For GLushort 0.5 gives 32768.
  return saturateToUint(double{component} * std::numeric_limits<Result>::max() + 0.5);
}

template <class Result>
void getPixelMap(GLenum name, Result* results) {
  const GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Must precede the lookup by name in the next statement.
  if (!isPixelMap(name)) return __glSetError(GL_INVALID_ENUM);
  const GlPixelMap& map = gc->state.pixel.map(name);
  // The map's current size decides how many values are written, so the caller's array has to be at
  // least that long.
  for (GLint i = 0; i < map.size; ++i) {
    const GlPixelMapEntry entry = map.entries[i];
    // The map's name, not the entry, tells which member is meaningful. Indices are cast without
    // scaling.
    results[i] =
        mapHoldsIndices(name) ? static_cast<Result>(entry.index) : pixelMapComponent<Result>(entry.component);
  }
}

}  // namespace

void APIENTRY __glim_GetLightfv(GLenum light, GLenum pname, GLfloat* v) { get(lightValue, light, pname, v); }
void APIENTRY __glim_GetLightiv(GLenum light, GLenum pname, GLint* v) { get(lightValue, light, pname, v); }

void APIENTRY __glim_GetMaterialfv(GLenum face, GLenum pname, GLfloat* v) {
  get(materialValue, face, pname, v);
}
void APIENTRY __glim_GetMaterialiv(GLenum face, GLenum pname, GLint* v) {
  get(materialValue, face, pname, v);
}

void APIENTRY __glim_GetTexEnvfv(GLenum env, GLenum pname, GLfloat* v) { get(texEnvValue, env, pname, v); }
void APIENTRY __glim_GetTexEnviv(GLenum env, GLenum pname, GLint* v) { get(texEnvValue, env, pname, v); }

void APIENTRY __glim_GetTexGendv(GLenum coord, GLenum pname, GLdouble* v) {
  get(texGenValue, coord, pname, v);
}
void APIENTRY __glim_GetTexGenfv(GLenum coord, GLenum pname, GLfloat* v) {
  get(texGenValue, coord, pname, v);
}
void APIENTRY __glim_GetTexGeniv(GLenum coord, GLenum pname, GLint* v) { get(texGenValue, coord, pname, v); }

void APIENTRY __glim_GetTexParameterfv(GLenum target, GLenum pname, GLfloat* v) {
  get(texParameterValue, target, pname, v);
}

void APIENTRY __glim_GetTexParameteriv(GLenum target, GLenum pname, GLint* v) {
  get(texParameterValue, target, pname, v);
}

void APIENTRY __glim_GetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat* v) {
  getTexLevel(target, level, pname, v);
}

void APIENTRY __glim_GetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* v) {
  getTexLevel(target, level, pname, v);
}

void APIENTRY __glim_GetMapdv(GLenum target, GLenum query, GLdouble* v) { getMap(target, query, v); }
void APIENTRY __glim_GetMapfv(GLenum target, GLenum query, GLfloat* v) { getMap(target, query, v); }
void APIENTRY __glim_GetMapiv(GLenum target, GLenum query, GLint* v) { getMap(target, query, v); }

void APIENTRY __glim_GetPixelMapfv(GLenum map, GLfloat* values) { getPixelMap(map, values); }
void APIENTRY __glim_GetPixelMapuiv(GLenum map, GLuint* values) { getPixelMap(map, values); }
void APIENTRY __glim_GetPixelMapusv(GLenum map, GLushort* values) { getPixelMap(map, values); }

void APIENTRY __glim_GetClipPlane(GLenum plane, GLdouble* equation) {
  const GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Unsigned as in lightValue, so a name below GL_CLIP_PLANE0 fails as well.
  if (plane - GL_CLIP_PLANE0 >= kMaxClipPlanes) return __glSetError(GL_INVALID_ENUM);
  deliver(plain(gc->state.transform.clipPlanes[plane - GL_CLIP_PLANE0]), equation);
}

void APIENTRY __glim_GetPolygonStipple(GLubyte* mask) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlPixelSpanInfo info;
  // The context's own pattern is the source, described as a bitmap of colour indexes. The
  // assignment replaces the whole of src, so members not named here take their defaults.
  info.src = {.format = GL_COLOR_INDEX, .type = GL_BITMAP, .image = gc->state.polygonStipple.bytes};
  // Ties the caller's mask to the copy. Both ends must be described in info before the unpacker
  // and packer are set up from it, and copyImage comes last because it works from the finished
  // record.
  __glInitImagePack(gc, &info, kPolygonStippleSize, kPolygonStippleSize, GL_COLOR_INDEX, GL_BITMAP, mask);
  __glInitUnpacker(gc, &info);
  __glInitPacker(gc, &info);
  gc->procs.copyImage(gc, &info, false);
}
