// Blending, in colour-buffer units. The four commonest pairs of factors have a procedure of their own; any
// other is a source term and a destination term, each chosen by its factor.

#include "core/context.h"
#include "core/picks.h"
#include "raster/fragment.h"

namespace {

constexpr GlColor uniform(GLfloat value) { return {value, value, value, value}; }
constexpr GlColor operator+(const GlColor& p, const GlColor& q) {
  return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
constexpr GlColor operator*(const GlColor& p, const GlColor& q) {
  return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}
constexpr GlColor complement(const GlColor& c) { return {1 - c.r, 1 - c.g, 1 - c.b, 1 - c.a}; }
constexpr GLfloat smaller(GLfloat p, GLfloat q) { return p < q ? p : q; }

// `dest` is null when no factor needs it.
template <GLenum kFactor>
GlColor weights(const GlContext* gc, const GlColor* source, const GlColor* dest) {
  // Colours arrive in colour-buffer units, and inverseScale brings them to 0..1. It is read from
  // the front record even when the back buffer is drawn.
  const GlColor& inverse = gc->frontBuffer.inverseScale;
  switch (kFactor) {
    case GL_SRC_COLOR: return *source * inverse;
    case GL_ONE_MINUS_SRC_COLOR: return complement(*source * inverse);
    case GL_DST_COLOR: return *dest * inverse;
    case GL_ONE_MINUS_DST_COLOR: return complement(*dest * inverse);
    case GL_SRC_ALPHA: return uniform(source->a * inverse.a);
    case GL_ONE_MINUS_SRC_ALPHA: return uniform(1 - source->a * inverse.a);
    case GL_DST_ALPHA: return uniform(dest->a * inverse.a);
    case GL_ONE_MINUS_DST_ALPHA: return uniform(1 - dest->a * inverse.a);
    // Red, green and blue get the smaller of the source alpha and what the destination alpha
    // leaves free, while alpha itself gets 1. With a source alpha of 0.75 over a stored 0.5, room
    // is min(0.75, 0.5) = 0.5.
    case GL_SRC_ALPHA_SATURATE: {
      const GLfloat room = smaller(source->a * inverse.a, 1 - dest->a * inverse.a);
      return {room, room, room, 1};
    }
    default: return uniform(1);
  }
}

template <GLenum kFactor>
GlColor term(const GlContext* gc, const GlColor* color, const GlColor* source, const GlColor* dest) {
  // Zero must not touch *color: as the destination factor it is used with a null `dest`, which
  // NoFetchBlend passes on.
  if constexpr (kFactor == GL_ZERO) {
    return uniform(0);
  } else {
    return *color * weights<kFactor>(gc, source, dest);
  }
}

// Limits the upper end only. With a 5-bit red, 25 + 10 = 35 comes back as 31.
GlColor saturated(const GlContext* gc, const GlColor& c) {
  const GlColor& full = gc->frontBuffer.scale;
  return {smaller(c.r, full.r), smaller(c.g, full.g), smaller(c.b, full.b), smaller(c.a, full.a)};
}

// False where colours and weights within 0..1 cannot sum past full intensity.
// GL_ONE_MINUS_DST_COLOR as source gives at most s(1 - d) + d, which is 1 when s is 1; the alpha
// pairs are weighted averages. A pair that is not listed here gets the clamp.
constexpr bool canExceedFullIntensity(GLenum source, GLenum dest) {
  const auto isPair = [=](GLenum p, GLenum q) {
    return (source == p && dest == q) || (source == q && dest == p);
  };
  return !(source == GL_ZERO || dest == GL_ZERO || source == GL_ONE_MINUS_DST_COLOR ||
           dest == GL_ONE_MINUS_SRC_COLOR || isPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) ||
           isPair(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA));
}

template <GLenum kFactor>
void __glDoBlendSource(GlContext* gc, const GlColor* source, const GlColor* dest, GlColor* out) {
  *out = term<kFactor>(gc, source, source, dest);
}

template <GLenum kFactor>
void __glDoBlendDest(GlContext* gc, const GlColor* source, const GlColor* dest, GlColor* out) {
  // Adds to what is already in `out`, so blendSource must have run before.
  const GlColor weighted = term<kFactor>(gc, dest, source, dest);
  gc->procs.blendAdd(gc, &weighted, out);
}

void BlendAdd(GlContext*, const GlColor* addend, GlColor* sum) { *sum = *sum + *addend; }

// `out` may alias neither `source` nor `dest`: blendSource overwrites it before blendDest reads
// them.
void __glDoBlendNoClamp(GlContext* gc, const GlColor* source, const GlColor* dest, GlColor* out) {
  gc->procs.blendSource(gc, source, dest, out);
  gc->procs.blendDest(gc, source, dest, out);
}

void __glDoBlend(GlContext* gc, const GlColor* source, const GlColor* dest, GlColor* out) {
  __glDoBlendNoClamp(gc, source, dest, out);
  *out = saturated(gc, *out);
}

template <GLenum kSource, GLenum kDest>
void __glDoBlendPair(GlContext* gc, const GlColor* source, const GlColor* dest, GlColor* out) {
  // Both terms are computed before `out` is written. blendSource, blendDest and blendAdd are
  // bypassed, so a change to those entries does not reach the common pairs.
  const GlColor sum = term<kSource>(gc, source, source, dest) + term<kDest>(gc, dest, source, dest);
  *out = canExceedFullIntensity(kSource, kDest) ? saturated(gc, sum) : sum;
}

void FetchBlend(GlContext* gc, GlColorBuffer* buffer, const GlFragment* fragment, GlColor* out) {
  GlColor dest;
  // The result is in colour-buffer units, like the fragment's colour. Where the pixel has memory
  // but its format stores no alpha, alpha reads as full, so GL_DST_ALPHA weighs 1.
  buffer->readPixel(buffer, fragment->x, fragment->y, &dest);
  gc->procs.blend(gc, &fragment->color, &dest, out);
}

void NoFetchBlend(GlContext* gc, GlColorBuffer*, const GlFragment* fragment, GlColor* out) {
  gc->procs.blend(gc, &fragment->color, nullptr, out);
}

struct BlendFactor {
  GLenum name;
  bool readsDest;
  GlBlendProc asSource, asDest;
};

template <GLenum kFactor>
constexpr BlendFactor factor(bool readsDest) {
  return {kFactor, readsDest, __glDoBlendSource<kFactor>, __glDoBlendDest<kFactor>};
}

constexpr BlendFactor kFactors[] = {
    factor<GL_ZERO>(false),
    factor<GL_ONE>(false),
    factor<GL_SRC_COLOR>(false),
    factor<GL_ONE_MINUS_SRC_COLOR>(false),
    factor<GL_SRC_ALPHA>(false),
    factor<GL_ONE_MINUS_SRC_ALPHA>(false),
    factor<GL_DST_COLOR>(true),
    factor<GL_ONE_MINUS_DST_COLOR>(true),
    factor<GL_DST_ALPHA>(true),
    factor<GL_ONE_MINUS_DST_ALPHA>(true),
    factor<GL_SRC_ALPHA_SATURATE>(true),
};

const BlendFactor& findFactor(GLenum name) {
  for (const BlendFactor& candidate : kFactors) {
    if (candidate.name == name) return candidate;
  }
  // An unlisted name acts as GL_ZERO, so that entry has to stay first in the table.
  return kFactors[0];
}

struct BlendPair {
  GLenum source, dest;
  GlBlendProc blend;
};

template <GLenum kSource, GLenum kDest>
constexpr BlendPair kPair = {kSource, kDest, __glDoBlendPair<kSource, kDest>};

constexpr BlendPair kCommonPairs[] = {
    kPair<GL_SRC_ALPHA, GL_ZERO>,
    kPair<GL_SRC_ALPHA, GL_ONE>,
    kPair<GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA>,
    kPair<GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA>,
};

// The order within a pair matters: (GL_ONE, GL_SRC_ALPHA) misses the entry (GL_SRC_ALPHA, GL_ONE)
// and takes the general path with its clamp.
GlBlendProc chooseBlend(GLenum source, GLenum dest) {
  for (const BlendPair& pair : kCommonPairs) {
    if (pair.source == source && pair.dest == dest) return pair.blend;
  }
  return canExceedFullIntensity(source, dest) ? __glDoBlend : __glDoBlendNoClamp;
}

}  // namespace

void __glGenericPickBlendProcs(GlContext* gc) {
  if (!gc->modes.rgbMode) return;
  const BlendFactor& source = findFactor(gc->state.colorBuffer.blendSource);
  const BlendFactor& dest = findFactor(gc->state.colorBuffer.blendDest);

  GlProcTable& procs = gc->procs;
  // A destination factor other than GL_ZERO multiplies the stored colour, so even GL_ONE, whose
  // readsDest is false, needs the fetch. With GL_SRC_ALPHA and GL_ZERO neither side uses that
  // colour, and the read is saved.
  procs.blendFetch = source.readsDest || dest.name != GL_ZERO ? FetchBlend : NoFetchBlend;
  procs.blend = __glNop;
  if (gc->inMode(kModeBlend)) procs.blend = chooseBlend(source.name, dest.name);
  procs.blendSource = source.asSource;
  procs.blendDest = dest.asDest;
  procs.blendAdd = BlendAdd;
}
