// Per-vertex lighting and fog, and the material state that colour material keeps up to date for them.
#pragma once

#include "core/context.h"

// Chooses `calcColor`, `calcColorInner` and `calcRasterColor`.
void ComputeLightProcs(GlContext* gc);

// Refreshes what depends on the GlMaterialChange properties of one face's material.
void updateMaterialCaches(GlContext* gc, GlFace face, GLuint changes);

// The next two leave alpha alone: lighting takes that from the diffuse material.
inline void addRgb(GlColor* sum, const GlColor& term) {
  sum->r += term.r;
  sum->g += term.g;
  sum->b += term.b;
}

inline void addRgb(GlColor* sum, const GlColor& term, GLfloat weight) {
  sum->r += term.r * weight;
  sum->g += term.g * weight;
  sum->b += term.b * weight;
}
