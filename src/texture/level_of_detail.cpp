// Rho, the square of the number of texels that a pixel spans, and the fragment procedures that choose a
// filter by it. Keeping it squared spares every fragment a square root.
#include <algorithm>
#include <bit>

#include "core/context.h"
#include "geometry/matrix_math.h"
#include "texture/sampling.h"
#include "texture/texture_object.h"

namespace {

GLfloat squaredTexels(const GlContext* gc, GLfloat ds, GLfloat dt) {
  const GlTextureObject& texture = *gc->texture.current;
  const GLfloat du = ds * texture.levels[0]->innerWidthF;
  const GLfloat dv = dt * texture.texelsAlongT();
  return du * du + dv * dv;
}

// At one fragment of a polygon, from its own s, t and q, not yet divided by q, and the polygon's gradients.
// In perspective the footprint changes as 1 / q^4 across a polygon, so it cannot be carried from the
// vertices. The derivative of s / q is (ds * q - s * dq) / q^2, and likewise for t.
GLfloat __glComputePolygonRho(GlContext* gc, const GlSpanState* gradients, GLfloat s, GLfloat t, GLfloat q) {
  const GLfloat w = inverseOrZero(q);
  const GLfloat perQSquared = w * w;
  const auto along = [&](const GlInterpolants& step) {
    return squaredTexels(gc, (step.s * q - s * step.q) * perQSquared,
                         (step.t * q - t * step.q) * perQSquared);
  };
  return std::max(along(gradients->dx), along(gradients->dy));
}

// From the derivatives of s / q and t / q along the line.
GLfloat __glComputeLineRho(GlContext* gc, GLfloat s, GLfloat t, GLfloat q) {
  const GlVertex& start = *gc->line.startVertex;
  const GlVertex& end = *gc->line.endVertex;
  const bool perspective = gc->inMode(kModeTexturePerspective);
  const auto change = [&](GLfloat GlCoord::*coord) {
    return end.texture.*coord * (perspective ? end.window.w : 1) -
           start.texture.*coord * (perspective ? start.window.w : 1);
  };
  const GLfloat inverseQ = inverseOrZero(q);
  const GLfloat relativeDq = change(&GlCoord::w) * inverseQ;
  const GLfloat dx = end.window.x - start.window.x;
  const GLfloat dy = end.window.y - start.window.y;
  return squaredTexels(gc, (change(&GlCoord::x) - s * relativeDq) * inverseQ,
                       (change(&GlCoord::y) - t * relativeDq) * inverseQ) *
         inverseOrZero(dx * dx + dy * dy);
}

GLfloat __glNopPolygonRho(GlContext*, const GlSpanState*, GLfloat, GLfloat, GLfloat) { return 0; }
GLfloat __glNopLineRho(GlContext*, GLfloat, GLfloat, GLfloat) { return 0; }

// Half the base-2 logarithm, taken as linear between powers of two. Rho is above 1.
GLfloat levelOfDetail(GLfloat rho) {
  const GLuint power = std::bit_floor(saturateToUint(rho));
  return (rho / GLfloat(power) - 1 + GLfloat(std::countr_zero(power))) * 0.5f;
}

void __glFastTextureFragment(GlContext* gc, GlColor* color, GLfloat s, GLfloat t, GLfloat) {
  const GlTextureMachine& machine = gc->texture;
  machine.environment(gc, color, machine.magnify(machine, 0, s, t));
}

void __glTextureFragment(GlContext* gc, GlColor* color, GLfloat s, GLfloat t, GLfloat rho) {
  const GlTextureMachine& machine = gc->texture;
  const GlTextureFilterProc filter = rho > machine.current->crossOver ? machine.minify : machine.magnify;
  machine.environment(gc, color, filter(machine, 0, s, t));
}

void __glMipMapFragment(GlContext* gc, GlColor* color, GLfloat s, GLfloat t, GLfloat rho) {
  const GlTextureMachine& machine = gc->texture;
  if (!(rho > machine.current->crossOver)) return __glFastTextureFragment(gc, color, s, t, rho);
  machine.environment(gc, color, machine.minify(machine, levelOfDetail(rho), s, t));
}

// A filter that takes the nearest mipmap stays on level 0 for half a level, and must not look sharper
// there than linear magnification does.
GLfloat crossOver(const GlTextureParams& params) {
  const bool nearestMipmap =
      params.minFilter == GL_NEAREST_MIPMAP_NEAREST || params.minFilter == GL_LINEAR_MIPMAP_NEAREST;
  return params.magFilter == GL_LINEAR && nearestMipmap ? 2.0f : 1.0f;
}

}  // namespace

void pickLevelOfDetail(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  const GlTextureParams& params = gc->texture.current->params;
  gc->texture.current->crossOver = crossOver(params);

  const bool oneFilter = params.minFilter == params.magFilter;
  procs.computeLineRho = oneFilter ? __glNopLineRho : __glComputeLineRho;
  procs.computePolygonRho = oneFilter ? __glNopPolygonRho : __glComputePolygonRho;
  procs.textureFragment = oneFilter                          ? __glFastTextureFragment
                          : isMipmapFilter(params.minFilter) ? __glMipMapFragment
                                                             : __glTextureFragment;
  procs.textureFragmentScaled = procs.textureFragment;
}
