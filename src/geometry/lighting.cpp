// The lighting equation for one vertex, in eye space, and per-vertex fog. While every light is directional
// and the viewer at infinity, a light costs two dot products and a table look-up.
#include "geometry/lighting.h"

#include <cmath>

#include "geometry/color.h"
#include "geometry/matrix_math.h"

namespace {

// Its `w` is 1, so a vertex without eye coordinates does not count as lying at infinity in
// __glCalcColor.
constexpr GlCoord kEyeOrigin = {0, 0, 0, 1};
constexpr GlCoord kTowardsDistantViewer = {0, 0, 1, 0};

// How strongly a light's diffuse and specular colours count at a vertex.
struct Reflection {
  // Both already include spot and distance attenuation when they come from a light that has them.
  GLfloat diffuse, specular;
};

// Accumulates colour for RGB mode, starting from the scene colour and clamping only in store(). It
// offers the same methods as IndexSum, which is what lets LitSurface take either.
class RgbSum {
 public:
  RgbSum(const GlContext* gc, GlFace face)
      : face_(face), material_(gc->light.material[face]), sum_(material_.sceneColor) {}

  void addAmbient(const GlLightSourceCache& source, GLfloat strength) {
    addRgb(&sum_, source.products[face_].ambient, strength);
  }

  void addReflection(const GlLightSourceCache& source, const Reflection& reflection) {
    // The power table yields 0 for every x below its threshold, so this often saves three
    // multiplications.
    if (reflection.specular != 0) addRgb(&sum_, source.products[face_].specular, reflection.specular);
    addRgb(&sum_, source.products[face_].diffuse, reflection.diffuse);
  }

  void store(GlColor* color) const {
    *color = {clampByBits(sum_.r, kColorScale), clampByBits(sum_.g, kColorScale),
              clampByBits(sum_.b, kColorScale), material_.alpha};
  }

 private:
  GlFace face_;
  const GlMaterialCache& material_;
  GlColor sum_;
};

// Accumulates two scalar weights instead of a colour. Ambient light is ignored here, as the
// material's ambient index enters as a constant in store().
class IndexSum {
 public:
  IndexSum(const GlContext* gc, GlFace face)
      : material_(gc->state.lighting.materials[face]), cache_(gc->light.material[face]) {}

  void addAmbient(const GlLightSourceCache&, GLfloat) {}

  void addReflection(const GlLightSourceCache& source, const Reflection& reflection) {
    sum_.diffuse += source.diffuseLuminance * reflection.diffuse;
    sum_.specular += source.specularLuminance * reflection.specular;
  }

  void store(GlColor* color) const {
    // Moves from the ambient index towards the diffuse one, then towards the specular one. With
    // indexes 10, 40 and 60 and sums of 0.5 diffuse and 0.2 specular: 0.8 * 30 * 0.5 + 0.2 * 50 +
    // 10 = 32.
    const GLfloat index = (1 - sum_.specular) * cache_.diffuseMinusAmbientIndex * sum_.diffuse +
                          sum_.specular * cache_.specularMinusAmbientIndex + material_.ambientIndex;
    // The specular index is the ceiling, and is also the result once the specular sum reaches 1.
    // Only `r` is written, since it carries the index in this mode.
    color->r = sum_.specular < 1 && index < material_.specularIndex ? index : material_.specularIndex;
  }

 private:
  const GlMaterial& material_;
  const GlMaterialCache& cache_;
  Reflection sum_ = {0, 0};
};

// The direction from p to q, either of which may lie at infinity.
GlCoord Vvec(const GlCoord& p, const GlCoord& q) {
  if (q.w == 0) return p.w == 0 ? GlCoord{q.x - p.x, q.y - p.y, q.z - p.z, 0} : q;
  if (p.w == 0) return {-p.x, -p.y, -p.z, 0};
  // Cross-multiplying avoids two divisions. The result is the true offset times both `w` values,
  // so its length is the distance when both are 1.
  return {p.w * q.x - q.w * p.x, p.w * q.y - q.w * p.y, p.w * q.z - q.w * p.z, 0};
}

GLfloat attenuation(const GlLightSourceCache& source, const GlCoord& toLight) {
  if (source.position.w == 0) return 1;
  // With only a constant term the distance drops out, and with it the square root and the
  // division.
  if (source.linearAttenuation == 0 && source.quadraticAttenuation == 0)
    return source.inverseConstantAttenuation;
  const GLfloat distance = std::sqrt(dot3(toLight, toLight));
  // With constant 1, linear 0 and quadratic 0.25, a distance of 2 gives 1 / (1 + 2 * (0 + 2 *
  // 0.25)) = 0.5.
  return 1 / (source.constantAttenuation +
              distance * (source.linearAttenuation + distance * source.quadraticAttenuation));
}

GLfloat spotFactor(const GlLightSourceCache& source, const GlCoord& direction) {
  if (!source.isSpot) return 1;
  // `direction` runs from the vertex to the light and the spot direction away from the light,
  // hence the minus sign. For a cutoff of 60 degrees, a vertex 45 degrees off the axis has cosine
  // 0.707 and passes 0.5; one at 75 degrees has 0.259 and gets nothing.
  const GLfloat cosine = -dot3(direction, source.spotDirection);
  return cosine > 0 && cosine >= source.cosCutoff ? source.spotPower.power(cosine) : 0;
}

// One face of a vertex, gathering light. Sum is RgbSum or IndexSum.
template <class Sum>
class LitSurface {
 public:
  // The back face is lit with the reversed normal. `shininess_` refers into the context's cache,
  // so a surface must not outlive a material update; the callers keep it for one vertex only.
  LitSurface(const GlContext* gc, GlFace face, const GlCoord& normal)
      : normal_(face == kFrontFace ? normal : GlCoord{-normal.x, -normal.y, -normal.z, 0}),
        shininess_(gc->light.material[face].specularPower),
        sum_(gc, face) {}

  // Valid only for a light that is not slow, because it relies on the cached unit direction and
  // half vector. Ambient counts even when the face is turned away; specular needs a positive
  // diffuse term.
  void addDistantLight(const GlLightSourceCache& source) {
    sum_.addAmbient(source, 1);
    const GLfloat diffuse = dot3(normal_, source.unitDirection);
    if (diffuse > 0)
      sum_.addReflection(source, {diffuse, shininess_.power(dot3(normal_, source.halfVector))});
  }

  void addAnyLight(const GlLightSourceCache& source, const GlCoord& eye, const GlCoord& toViewer) {
    const GlCoord toLight = Vvec(eye, source.position);
    const GlCoord direction = normalized(toLight);
    const GLfloat spot = spotFactor(source, direction);
    // Outside the cone a light adds nothing, not even ambient, and the attenuation is never
    // computed.
    if (spot == 0) return;
    const GLfloat strength = spot * attenuation(source, toLight);

    sum_.addAmbient(source, strength);
    const GLfloat diffuse = dot3(normal_, direction);
    if (!(diffuse > 0)) return;
    // The half vector is worked out here because the direction to the light, to the viewer, or
    // both can vary by vertex.
    const GlCoord half =
        normalized({direction.x + toViewer.x, direction.y + toViewer.y, direction.z + toViewer.z, 0});
    sum_.addReflection(source, {strength * diffuse, strength * shininess_.power(dot3(normal_, half))});
  }

  void store(GlColor* color) const { sum_.store(color); }

 private:
  GlCoord normal_;
  const GlPowerTable& shininess_;
  Sum sum_;
};

// For when no enabled light is slow.
template <class Sum>
void __glFastCalcColor(GlContext* gc, GlFace face, GlVertex* v) {
  LitSurface<Sum> surface(gc, face, v->normal);
  for (const GlLightSourceCache* source = gc->light.enabled; source; source = source->next) {
    surface.addDistantLight(*source);
  }
  surface.store(&v->colors[face]);
}

template <class Sum>
void __glCalcColor(GlContext* gc, GlFace face, GlVertex* v) {
  // A directional spot is slow, yet the same everywhere; no eye coordinates are computed for its sake.
  const GlCoord& eye = v->flags & kHasEye ? v->eye : kEyeOrigin;
  // For a local viewer at exactly the vertex's position the vector stays zero, and the half vector
  // is then simply the direction to the light.
  const GlCoord toViewer =
      gc->state.lighting.model.localViewer ? normalized({-eye.x, -eye.y, -eye.z, 0}) : kTowardsDistantViewer;

  LitSurface<Sum> surface(gc, face, v->normal);
  for (const GlLightSourceCache* source = gc->light.enabled; source; source = source->next) {
    // Fast lights keep the short path even among slow ones. A vertex at infinity cannot use it:
    // Vvec() then subtracts the two directions, so the cached unit direction does not apply.
    if (source->slow || eye.w == 0) {
      surface.addAnyLight(*source, eye, toViewer);
    } else {
      surface.addDistantLight(*source);
    }
  }
  surface.store(&v->colors[face]);
}

// Blends towards the fog colour as `fog` falls from 1 to 0, leaving alpha alone. At 0.75, a
// component of 200 with fog of 100 becomes 150 + 25 = 175.
void __glFogRGBColor(GlContext* gc, GlFace face, GlVertex* v) {
  GlColor& color = v->colors[face];
  color = {color.r * v->fog, color.g * v->fog, color.b * v->fog, color.a};
  addRgb(&color, gc->state.fog.color, 1 - v->fog);
}

// Adds a share of the fog index rather than blending, so the sum can pass the largest index the
// buffer holds and is capped there.
void __glFogCIColor(GlContext* gc, GlFace face, GlVertex* v) {
  const auto maximum = static_cast<GLfloat>(lowBitsMask(gc->modes.indexBits));
  const GLfloat index = v->colors[face].r + (1 - v->fog) * gc->state.fog.index;
  v->colors[face].r = index > maximum ? maximum : index;
}

// Lights through `calcColorInner`, then fogs. That slot must hold an unfogged procedure; with this
// one in it the call would recurse without end.
template <GlCalcColorProc kFog>
void __glFogLitColor(GlContext* gc, GlFace face, GlVertex* v) {
  gc->procs.calcColorInner(gc, face, v);
  kFog(gc, face, v);
}

struct ColorProcs {
  GlCalcColorProc fast, full, fog, fogLit;
};

template <class Sum, GlCalcColorProc kFog>
constexpr ColorProcs kColorProcs = {__glFastCalcColor<Sum>, __glCalcColor<Sum>, kFog, __glFogLitColor<kFog>};

// One slow light is enough to send every vertex through __glCalcColor.
bool anyLightIsSlow(const GlContext* gc) {
  for (const GlLightSourceCache* source = gc->light.enabled; source; source = source->next) {
    if (source->slow) return true;
  }
  return false;
}

}  // namespace

// Must run after the light chain is rebuilt, and again whenever lighting, fog, shading, colour or
// render mode changes, as the choice depends on them all.
void ComputeLightProcs(GlContext* gc) {
  const ColorProcs& choices =
      gc->modes.rgbMode ? kColorProcs<RgbSum, __glFogRGBColor> : kColorProcs<IndexSum, __glFogCIColor>;
  const bool lit = gc->enabled(kEnableLighting);
  const bool fogged =
      gc->inMode(kModeCheapFog) && gc->inMode(kModeSmoothShading) && gc->renderMode == GL_RENDER;

  GlCalcColorProc unfogged = __glNop;
  if (lit) unfogged = anyLightIsSlow(gc) ? choices.full : choices.fast;
  // The inner and raster procedures stay unfogged; only `calcColor` is replaced when fog applies.
  // With neither lighting nor fog, all three do nothing and the vertex colours stand.
  gc->procs.calcColor = gc->procs.calcColorInner = gc->procs.calcRasterColor = unfogged;
  if (fogged) gc->procs.calcColor = lit ? choices.fogLit : choices.fog;
}
