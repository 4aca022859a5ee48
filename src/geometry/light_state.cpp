// Works out, when lights or materials change, all of the lighting equation that does not depend on the
// vertex.
#include <cmath>

#include "geometry/color.h"
#include "geometry/lighting.h"
#include "geometry/matrix_math.h"
#include "geometry/matrix_stack.h"

namespace {

// GL reserves this cutoff for a light that shines all round. It is compared exactly, so a cutoff
// of 90 still makes the light a spot.
constexpr GLfloat kNoCutoff = 180;

// Alpha is set to 0 because products are only ever summed as RGB; a lit vertex takes its alpha
// from the material cache.
GlColor modulate(const GlColor& a, const GlColor& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, 0}; }

// From 0 to 1.
GLfloat luminance(const GlColor& c) { return (0.59f * c.g + 0.11f * c.b + 0.30f * c.r) / kColorScale; }

// Writes only the fields that this light's kind needs, so a slot may keep old values in the rest.
// Check `isSpot` before reading the spot fields, and `slow` before reading `unitDirection` or
// `halfVector`.
void computeLightSource(GlContext* gc, const GlLight& light, GlLightSourceCache* source) {
  source->light = &light;
  source->position = light.eyePosition;

  source->isSpot = light.spotCutoff != kNoCutoff;
  if (source->isSpot) {
    source->spotDirection = normalized(light.spotDirection);
    // Stored as a cosine so that the per-vertex test is a plain comparison: a cutoff of 60 degrees
    // gives 0.5, and points inside the cone have a cosine of at least that.
    source->cosCutoff = static_cast<GLfloat>(std::cos(double{light.spotCutoff * kRadiansPerDegree}));
    __glUsePowerTable(gc, &source->spotPower, light.spotExponent);
  }

  source->constantAttenuation = light.constantAttenuation;
  source->linearAttenuation = light.linearAttenuation;
  source->quadraticAttenuation = light.quadraticAttenuation;
  if (light.constantAttenuation != 0) source->inverseConstantAttenuation = 1 / light.constantAttenuation;

  // Only IndexSum reads the luminances, so RGB contexts skip them.
  if (gc->modes.colorIndexMode) {
    source->specularLuminance = luminance(light.specular);
    source->diffuseLuminance = luminance(light.diffuse);
  }

  // A `w` of 0 marks a directional light. Position (0, 0, 1, 0) with a distant viewer is fast; (0,
  // 0, 5, 1) is slow, since its direction differs from vertex to vertex.
  source->slow = gc->state.lighting.model.localViewer || source->isSpot || light.eyePosition.w != 0;
  if (source->slow) return;
  const GlCoord direction = source->unitDirection = normalized(light.eyePosition);
  // Adding 1 to z adds the unit vector towards a distant viewer. Direction (1, 0, 0) gives (1, 0,
  // 1), which normalizes to about (0.707, 0, 0.707).
  source->halfVector = normalized({direction.x, direction.y, direction.z + 1, 0});
}

// Rebuilds the chain in order of light number. `link` is the pointer to fill next, so the head
// needs no special case: with lights 0 and 2 enabled, `enabled` points to slot 0, its `next` to
// slot 2, and the null written after the loop ends the chain there.
void ComputeLightState(GlContext* gc) {
  GlLightSourceCache** link = &gc->light.enabled;
  for (int i = 0; i < kMaxLights; ++i) {
    if (!(gc->state.enables.lights & (1u << i))) continue;
    GlLightSourceCache* source = *link = &gc->light.sources[i];
    computeLightSource(gc, gc->state.lighting.lights[i], source);
    link = &source->next;
  }
  *link = nullptr;
}

void ComputeMaterialState(GlContext* gc, const GlMaterial& material, GlMaterialCache* cache, GLuint changes) {
  if (changes & kMaterialShininess) __glUsePowerTable(gc, &cache->specularPower, material.shininess);
  // The scene colour is one sum of both properties, so a change to either rebuilds it whole. The
  // light model's ambient has no bit of its own; a change to it must arrive with one of these two
  // set.
  if (changes & (kMaterialAmbient | kMaterialEmission)) {
    cache->sceneColor = modulate(gc->state.lighting.model.ambient, material.ambient);
    addRgb(&cache->sceneColor, material.emission);
  }
  if (changes & kMaterialDiffuse) cache->alpha = clampByBits(material.diffuse.a, 1) * kColorScale;
  if (changes & kMaterialColorIndexes) {
    // Differences are kept so that IndexSum need not subtract at each vertex. Indexes of 10
    // ambient, 40 diffuse and 60 specular give 30 and 50.
    cache->diffuseMinusAmbientIndex = material.diffuseIndex - material.ambientIndex;
    cache->specularMinusAmbientIndex = material.specularIndex - material.ambientIndex;
  }
}

// Walks only the enabled chain, so a disabled light's products go stale. Enabling one therefore
// calls for a pass with every bit set, as __glValidateLighting makes after rebuilding the chain.
void ComputeLightMaterialState(GlContext* gc, GlFace face, GLuint changes) {
  const GlMaterial& material = gc->state.lighting.materials[face];
  for (GlLightSourceCache* source = gc->light.enabled; source; source = source->next) {
    GlLightProducts& products = source->products[face];
    if (changes & kMaterialAmbient) products.ambient = modulate(source->light->ambient, material.ambient);
    if (changes & kMaterialDiffuse) products.diffuse = modulate(source->light->diffuse, material.diffuse);
    if (changes & kMaterialSpecular) products.specular = modulate(source->light->specular, material.specular);
  }
}

// Clamps once, after the last term; clamping on the way would change the total whenever a later
// term is negative.
void computeFrontAmbientTotal(GlLightMachine* light) {
  GlColor total = light->material[kFrontFace].sceneColor;
  for (const GlLightSourceCache* source = light->enabled; source; source = source->next) {
    addRgb(&total, source->products[kFrontFace].ambient);
  }
  __glClampRGBColor(&light->frontAmbientTotal, &total);
}

}  // namespace

void updateMaterialCaches(GlContext* gc, GlFace face, GLuint changes) {
  ComputeMaterialState(gc, gc->state.lighting.materials[face], &gc->light.material[face], changes);
  ComputeLightMaterialState(gc, face, changes);
  // Must come last, since the total reads both the scene colour and the light products that the
  // two calls above refresh.
  if (face == kFrontFace && (changes & (kMaterialAmbient | kMaterialEmission))) {
    computeFrontAmbientTotal(&gc->light);
  }
}

void __glValidateMaterial(GlContext* gc, GLuint frontChanges, GLuint backChanges) {
  if (frontChanges) updateMaterialCaches(gc, kFrontFace, frontChanges);
  if (backChanges) updateMaterialCaches(gc, kBackFace, backChanges);
  __glInvalidateLockedVertices(gc);
}

// Vertex validation uses the inverse transpose without asking whether it is stale.
void __glValidateLightingModelView(GlContext* gc) {
  if (gc->enabled(kEnableLighting)) currentInverseTranspose(gc);
}

// The order matters: the material pass walks the chain that ComputeLightState builds, and
// ComputeLightProcs reads its `slow` flags. The last two calls run even when no light changed,
// because they also depend on enables and modes.
void __glValidateLighting(GlContext* gc) {
  if (gc->dirty.state & kDirtyLight) {
    ComputeLightState(gc);
    __glValidateMaterial(gc, kMaterialAll, kMaterialAll);
  }
  __glValidateLightingModelView(gc);
  ComputeLightProcs(gc);
}

void __glFreeLightState(GlContext* gc) {
  // Goes over every slot rather than the enabled chain, because a light that is now disabled, or
  // no longer a spot, may still hold a table.
  for (GlLightSourceCache& source : gc->light.sources) __glSetPowerTable(gc, &source.spotPower, nullptr);
  for (GlMaterialCache& cache : gc->light.material) __glSetPowerTable(gc, &cache.specularPower, nullptr);
  __glFreeLUTCache(gc);
}
