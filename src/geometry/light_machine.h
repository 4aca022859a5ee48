// Everything about lighting that does not depend on the vertex: a cache for each light and each face's
// material, and the tables that stand in for the specular and spot powers.
#pragma once

#include <GL/gl.h>

#include "base/convert.h"
#include "core/limits.h"
#include "geometry/vertex.h"

struct GlContext;
struct GlLight;

inline constexpr int kSpecLUTSize = 256;

// x^exponent for x from `threshold` to 1. Display lists share these between contexts, so the count only
// changes through __glRetainSpecLUT and __glFreeSpecLUT.
struct GlSpecLUT {
  GLint refCount;
  GLfloat threshold;  // Below it the power is taken as 0.
  GLfloat scale;      // Table entries per unit of x.
  GLfloat exponent;
  GLfloat entries[kSpecLUTSize];
};

// The tables that a context has built, sorted by exponent; each entry holds one reference.
struct GlSpecLUTCache {
  struct Entry {
    GLfloat exponent;
    GlSpecLUT* table;
  };
  Entry* entries;
  GLint count;
  GLint capacity;
};

// A light's or a material's hold on a table, with the table's parameters beside it. All zero is "no table
// yet". After validation `entries` is never null: without a table it points at zeros.
struct GlPowerTable {
  const GLfloat* entries;
  GLfloat threshold;
  GLfloat scale;
  GlSpecLUT* table;

  // Normals need not be of unit length, so x may be anything at all.
  GLfloat power(GLfloat x) const {
    const GLfloat index = (x - threshold) * scale;
    if (!(index >= 0)) return 0;
    // Ties to even, as the generated routines' conversion rounds them.
    return index < kSpecLUTSize - 1 ? entries[roundToLowBits(index)] : 1;
  }
};

// A light's colours times those of one face's material.
struct GlLightProducts {
  GlColor ambient;
  GlColor diffuse;
  GlColor specular;
};

struct GlLightSourceCache {
  GlLightProducts products[2];  // Indexed by GlFace.
  const GlLight* light;

  GLfloat constantAttenuation;
  GLfloat linearAttenuation;
  GLfloat quadraticAttenuation;
  GLfloat inverseConstantAttenuation;

  GlCoord position;       // Eye space, as are the next three.
  GlCoord spotDirection;  // Unit length.
  GlCoord halfVector;     // This and the unit direction are only kept for lights that are not slow.
  GlCoord unitDirection;

  GLfloat cosCutoff;
  GlPowerTable spotPower;

  // What the light weighs in colour-index mode.
  GLfloat specularLuminance;
  GLfloat diffuseLuminance;

  GlLightSourceCache* next;  // The next enabled light.
  bool isSpot;
  bool slow;  // A spot, a positional light, or any light seen by a local viewer.
};

struct GlMaterialCache {
  GlColor sceneColor;  // Light-model ambient times material ambient, plus emission.
  GlPowerTable specularPower;
  GLfloat alpha;  // Diffuse alpha, clamped and scaled.
  GLfloat diffuseMinusAmbientIndex;
  GLfloat specularMinusAmbientIndex;
};

// Which properties of a material changed.
enum GlMaterialChange : GLuint {
  kMaterialAmbient = 0x01,
  kMaterialDiffuse = 0x02,
  kMaterialSpecular = 0x04,
  kMaterialEmission = 0x08,
  kMaterialShininess = 0x10,
  kMaterialColorIndexes = 0x20,
  kMaterialAll = 0x3F,
};

// Starts out zero-filled; the first validation fills it.
struct GlLightMachine {
  GlLightSourceCache sources[kMaxLights];
  GlLightSourceCache* enabled;  // The head of the chain of enabled lights.
  GlMaterialCache material[2];  // Indexed by GlFace.
  GlColor frontAmbientTotal;    // The front scene colour plus every light's ambient product, clamped.
  GlSpecLUTCache lutCache;
};

// Releases every table that the context holds, those of its cache included.
void __glFreeLightState(GlContext* gc);

void __glValidateLighting(GlContext* gc);
void __glValidateLightingModelView(GlContext* gc);
// The masks are GlMaterialChange bits.
void __glValidateMaterial(GlContext* gc, GLuint frontChanges, GLuint backChanges);

// A table with one reference for the caller. Records GL_OUT_OF_MEMORY and returns null on failure.
GlSpecLUT* __glCreateSpecLUT(GlContext* gc, GLfloat exponent);
// Both accept null.
void __glRetainSpecLUT(GlSpecLUT* table);
void __glFreeSpecLUT(GlContext* gc, GlSpecLUT* table);
// Makes `holder` use `table` (or none), taking over the caller's reference and releasing its old table.
void __glSetPowerTable(GlContext* gc, GlPowerTable* holder, GlSpecLUT* table);
// The same with the table for an exponent, unless the holder has that already.
void __glUsePowerTable(GlContext* gc, GlPowerTable* holder, GLfloat exponent);

// Drops the cache's own references, and leaves it empty.
void __glFreeLUTCache(GlContext* gc);
