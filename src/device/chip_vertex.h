// From the pipeline's vertex records to the setup engine's. DMA memory is written and never read.
#pragma once

#include "core/context.h"
#include "device/color_word.h"

// For a LineVertex or a TriangleVertex.
template <class ChipVertex>
inline void writePosition(ChipVertex* out, const GlZelContext& device, const GlVertex* v, GLfloat z) {
  out->x = v->window.x + device.xOffset;
  out->y = v->window.y + device.yOffset;
  out->z = z;
}

// The chip has no q, but it interpolates s, t and 1 weighted by 1/w, and q can be folded into that weight.
inline void writeTexture(zel64::TriangleVertex* out, const GlVertex* v) {
  const GlCoord& texture = v->texture;
  if (floatBits(texture.w) == floatBits(1.0f) || texture.w == 0) {
    out->inverseW = v->window.w;
    out->s = texture.x;
    out->t = texture.y;
    return;
  }
  out->inverseW = v->window.w * texture.w;
  out->s = texture.x / texture.w;
  out->t = texture.y / texture.w;
}
