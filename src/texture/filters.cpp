// The texture filters: nearest and linear within one level, and the six ways of choosing levels.
// Whatever the coordinates, NaN included, no texel beyond a level's border is asked for.
#include <algorithm>

#include "pixel/span_layout.h"
#include "texture/sampling.h"
#include "texture/texture_object.h"

namespace {

// Row comes before column here, the reverse of the u, v order that the filters take. The level's
// own procedure fetches the texel, and it may be asked for row or column -1 or the level's size,
// since linear taps can reach the border.
GlTexel extract(const GlTextureObject& texture, const GlTextureLevel& level, GLint row, GLint column) {
  GlTexel texel;
  level.extract(&level, &texture, row, column, &texel);
  return texel;
}

// In this form two equal values give just that value, which the truncation to a byte would expose.
GLfloat mix(GLfloat from, GLfloat to, GLfloat weight) { return from + (to - from) * weight; }

// The floor, not the truncation: below zero the two are a texel apart, and a repeating texture shows it.
GLint nearestTap(GLfloat coordinate, GLint size, GLenum wrap) {
  // At -0.25 the floor is -1, which a repeating level of 8 wraps to texel 7; truncation would give
  // 0.
  const GLint index = floorToInt(coordinate);
  // The mask wraps correctly only because inner sizes are powers of two. Every other wrap mode
  // clamps to the inner texels, so nearest filtering never reads the border: in a level of 8,
  // coordinate 8.0 gives texel 7, where repeating gives 0.
  return wrap == GL_REPEAT ? index & (size - 1) : clampTo(index, 0, size - 1);
}

// Two neighbouring rows or columns. -1 and the level's size stand for the border.
struct LinearTaps {
  // Under GL_CLAMP first runs from -1 to size - 1 and second from 0 to size; the other modes keep
  // both within 0 to size - 1.
  GLint first, second;
  GLfloat weight;  // Of the second.
};

// Texel i has its centre at i + 0.5. With size 4 and coordinate 0.25, fromCenter is -0.25, first
// is -1 and weight is 0.75. Repeating then takes texels 3 and 0, GL_CLAMP takes the border and
// texel 0, and the default takes texel 0 twice.
LinearTaps linearTaps(GLfloat coordinate, GLint size, GLenum wrap) {
  // This has to come first: a NaN fails every comparison, a repeating coordinate is not clamped at
  // all, and a NaN weight would reach the conversion to a byte.
  if (isNan(coordinate)) coordinate = 0;
  // With the coordinate in 0 to size, fromCenter stays within -0.5 to size - 0.5, so neither tap
  // passes the border.
  if (wrap != GL_REPEAT) coordinate = clampTo(coordinate, 0.0f, GLfloat(size));
  const GLfloat fromCenter = coordinate - 0.5f;
  const GLint first = floorToInt(fromCenter);
  // A repeating coordinate may be too large for a GLint, and the difference is then no fraction.
  // The clamp keeps the mix between its two texels, and so within a byte.
  const GLfloat weight = clampTo(fromCenter - GLfloat(first), 0.0f, 1.0f);
  const GLint last = size - 1;
  switch (wrap) {
    // The first mask comes before the addition, so that adding 1 cannot overflow; the second wraps
    // the last texel's neighbour to 0.
    case GL_REPEAT: return {first & last, ((first & last) + 1) & last, weight};
    case GL_CLAMP: return {first, first + 1, weight};
    default: return {std::max(first, 0), std::min(first + 1, last), weight};
  }
}

template <GLint kDimension>
GlTexel __glNearestLevelFilter(const GlTextureObject& texture, const GlTextureLevel& level, GLfloat u,
                               GLfloat v) {
  // A one-dimensional texture ignores v and reads row 0, the first row inside the border.
  const GLint row = kDimension == 1 ? 0 : nearestTap(v, level.innerHeight, texture.params.wrapT);
  return extract(texture, level, row, nearestTap(u, level.innerWidth, texture.params.wrapS));
}

// Computes only the channels that hold the base format's components.
template <GLenum kBaseFormat, class Filter>
GlTexel filterComponents(Filter filter) {
  // Zeroed because the loop writes only the base format's channels, while linearMipmapFilter later
  // reads all four.
  GlTexel texel{};
  unrolled<componentsOfFormat(kBaseFormat)>([&]<GLint kComponent> {
    constexpr GLint kChannel = channelOf(kBaseFormat, kComponent);
    texel.data()[kChannel] = static_cast<GLubyte>(filter(kChannel));
  });
  return texel;
}

// Mixes along each row first and then between the rows, with two fetches in one dimension and four
// in two. The values stay floating point until filterComponents truncates them once. Rows that
// give 15 and 35, with a row weight of 0.25, give 20.
template <GLint kDimension, GLenum kBaseFormat>
GlTexel __glLinearLevelFilter(const GlTextureObject& texture, const GlTextureLevel& level, GLfloat u,
                              GLfloat v) {
  const LinearTaps columns = linearTaps(u, level.innerWidth, texture.params.wrapS);
  // The returned lambda copies both texels, because they are gone once alongRow returns.
  const auto alongRow = [&](GLint row) {
    const GlTexel left = extract(texture, level, row, columns.first);
    const GlTexel right = extract(texture, level, row, columns.second);
    return [=](GLint channel) { return mix(left.data()[channel], right.data()[channel], columns.weight); };
  };
  if constexpr (kDimension == 1) return filterComponents<kBaseFormat>(alongRow(0));

  const LinearTaps rows = linearTaps(v, level.innerHeight, texture.params.wrapT);
  const auto lower = alongRow(rows.first);
  const auto upper = alongRow(rows.second);
  return filterComponents<kBaseFormat>(
      [&](GLint channel) { return mix(lower(channel), upper(channel), rows.weight); });
}

template <GLint kDimension>
GlLevelFilterProc linearLevelFilter(GLenum baseFormat) {
  switch (baseFormat) {
    case GL_ALPHA: return __glLinearLevelFilter<kDimension, GL_ALPHA>;
    case GL_LUMINANCE_ALPHA: return __glLinearLevelFilter<kDimension, GL_LUMINANCE_ALPHA>;
    case GL_RGB: return __glLinearLevelFilter<kDimension, GL_RGB>;
    case GL_RGBA: return __glLinearLevelFilter<kDimension, GL_RGBA>;
    // GL_INTENSITY has no case of its own and shares the one-component luminance filter.
    default: return __glLinearLevelFilter<kDimension, GL_LUMINANCE>;
  }
}

using LevelFilterSlot = GlLevelFilterProc GlTextureMachine::*;

// The template argument names a slot of the machine, not a function, so each way of choosing
// levels is written once and serves both nearest and linear.
template <LevelFilterSlot kWithin>
GlTexel sampleLevel(const GlTextureMachine& machine, GLint index, GLfloat s, GLfloat t) {
  const GlTextureLevel& level = *machine.current->levels[index];
  // The inner size leaves out the border, so s from 0 to 1 spans just the inner texels: 0.5
  // becomes 4.0 in a level 8 wide and 2.0 in one 4 wide.
  return (machine.*kWithin)(*machine.current, level, s * level.innerWidthF, t * level.innerHeightF);
}

template <LevelFilterSlot kWithin>
GlTexel baseLevelFilter(const GlTextureMachine& machine, GLfloat, GLfloat s, GLfloat t) {
  return sampleLevel<kWithin>(machine, 0, s, t);
}

template <LevelFilterSlot kWithin>
GlTexel nearestMipmapFilter(const GlTextureMachine& machine, GLfloat lod, GLfloat s, GLfloat t) {
  constexpr GLfloat kJustUnderHalf = 0.49995f;  // A tie goes to the finer level.
  // Lod 1.5 becomes 1.99995 and picks level 1, while 1.6 picks level 2. The clamp holds a larger
  // lod at the last level.
  const GLint index = clampTo(saturateToInt(lod + kJustUnderHalf), 0, machine.current->sizeLog2);
  return sampleLevel<kWithin>(machine, index, s, t);
}

template <LevelFilterSlot kWithin>
GlTexel linearMipmapFilter(const GlTextureMachine& machine, GLfloat lod, GLfloat s, GLfloat t) {
  const GLint last = machine.current->sizeLog2;
  const GLint index = clampTo(saturateToInt(lod), 0, last);
  const GlTexel finer = sampleLevel<kWithin>(machine, index, s, t);
  // Returning here keeps index + 1 within the levels, and also keeps a lod beyond the last level
  // from giving a weight above 1.
  if (index == last) return finer;
  const GlTexel coarser = sampleLevel<kWithin>(machine, index + 1, s, t);
  // Lod 2.25 mixes levels 2 and 3 with weight 0.25. A negative lod would give a negative weight,
  // so callers must pass 0 or more, as levelOfDetail does for a rho above 1.
  const GLfloat weight = lod - GLfloat(index);
  return filterComponents<GL_RGBA>(
      [&](GLint channel) { return mix(finer.data()[channel], coarser.data()[channel], weight); });
}

// These read the slot through the machine at each call, so they need no change when pickFilters
// puts another procedure there.
constexpr GlTextureFilterProc __glNearestFilter = baseLevelFilter<&GlTextureMachine::nearest>;
constexpr GlTextureFilterProc __glLinearFilter = baseLevelFilter<&GlTextureMachine::linear>;
constexpr GlTextureFilterProc __glNMNFilter = nearestMipmapFilter<&GlTextureMachine::nearest>;
constexpr GlTextureFilterProc __glLMNFilter = nearestMipmapFilter<&GlTextureMachine::linear>;
constexpr GlTextureFilterProc __glNMLFilter = linearMipmapFilter<&GlTextureMachine::nearest>;
constexpr GlTextureFilterProc __glLMLFilter = linearMipmapFilter<&GlTextureMachine::linear>;

GlTextureFilterProc filterProc(GLenum filter) {
  switch (filter) {
    case GL_NEAREST: return __glNearestFilter;
    case GL_LINEAR: return __glLinearFilter;
    case GL_NEAREST_MIPMAP_NEAREST: return __glNMNFilter;
    case GL_LINEAR_MIPMAP_NEAREST: return __glLMNFilter;
    case GL_NEAREST_MIPMAP_LINEAR: return __glNMLFilter;
    default: return __glLMLFilter;
  }
}

}  // namespace

// The choices depend on the current texture's dimension, effective base format and filter
// parameters, so this must run again when any of them changes. Both slots are filled whatever the
// parameters say, since magnify and minify may use different ones.
void pickFilters(GlTextureMachine& machine) {
  const GlTextureObject& texture = *machine.current;
  const bool flat = texture.dimension == 1;
  machine.nearest = flat ? __glNearestLevelFilter<1> : __glNearestLevelFilter<2>;
  machine.linear = (flat ? linearLevelFilter<1> : linearLevelFilter<2>)(texture.effectiveBaseFormat);
  machine.magnify = filterProc(texture.params.magFilter);
  machine.minify = filterProc(texture.params.minFilter);
}
