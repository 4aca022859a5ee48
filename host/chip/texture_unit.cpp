// Decodes the texture registers, chooses the level of detail, filters and combines.

#include "chip/texture_unit.h"

#include <algorithm>
#include <cmath>

#include "base/convert.h"
#include "zel64/texture_formats.h"

namespace zelhost::chip {

using namespace zel64;

namespace {

// Decodes the texture registers once, on construction, then turns a fragment's colour and texture
// point into the textured colour. A call to apply() runs through filter(), which picks one or two
// levels from the pixel's footprint, then sample(), which blends one or four taps in a level, then
// fetch(), which reads and unpacks a texel. The control words, border and level surfaces are kept
// from construction. Palette entries are read through the register file at each fetch, so the
// register file must outlive the unit.
constexpr Register kLevelOrigins[kMaxTextureLevels] = {
    kRegTextureOrigin0, kRegTextureOrigin1, kRegTextureOrigin2, kRegTextureOrigin3, kRegTextureOrigin4};

struct TexelFormat {
  uint32_t bytes;
  ChannelMasks masks;  // of the palette's entries, for indices
};

TexelFormat texelFormat(uint32_t control) {
  switch (control & kTextureFormatMask) {
    case kTextureFormatIndex8: return {1, kR5G6B5};
    case kTextureFormatA1R5G5B5: return {2, kA1R5G5B5};
    case kTextureFormatR5G6B5: return {2, kR5G6B5};
    case kTextureFormatA4R4G4B4: return {2, kA4R4G4B4};
    case kTextureFormatA8R8G8B8: return {4, kA8R8G8B8};
    default: reject("there is no texture format %u", control & kTextureFormatMask);
  }
}

// The logarithm is the one form of a size that never wraps; the others must agree with it.
int decodeSize(const RegisterFile& registers, Register reg) {
  // The bias comes off before the mask, so a borrow from the fields above is cut away with them.
  const uint32_t log = (registers[reg] - kSizeLogBias) & kSizeLogMask;
  if (log > kMaxTextureSizeLog) reject("a texture of 2^%u texels is too large", log);
  const uint32_t size = 1u << log;
  // For a log of 8 the size is 256, so the register must also hold the inverse bias less 8 and a
  // last texel of 255. The log's own bits are left out of the comparison.
  registers.require(reg,
                    kSizeBase | ((kSizeInverseLogBias - log) & kSizeLogMask) << kSizeInverseLogShift |
                        ((size - 1) & kSizeLastTexelMask) << kSizeLastTexelShift,
                    ~uint32_t{kSizeLogMask});
  return size;
}

Color mixColors(const Color& from, const Color& to, uint32_t weight) {
  Color result;
  for (int c = 0; c < kChannelCount; ++c) result[c] = mix(from[c], to[c], weight);
  return result;
}

// Measuring from the floor keeps the weight positive below zero: -0.25 gives three quarters of
// kFull.
uint32_t fractionWeight(float value) {
  return saturateToUint(clampTo(value - std::floor(value), 0.f, 1.f) * kFull);
}

// The mask wraps correctly, for negative indices too, only because sizes are powers of two. With
// 64 texels, 1.25 becomes index 80, which wraps to 16 or clamps to 63.
int nearestTap(float coordinate, int size, bool clamp) {
  const int index = floorToInt(coordinate * size);
  return clamp ? std::clamp(index, 0, size - 1) : index & (size - 1);
}

// Half the base-2 logarithm of the squared footprint, taken as linear between powers of two.
float levelOfDetail(float footprint) {
  constexpr int kMantissaBits = 23;
  // A float's bits, read as an integer, grow by 2^23 for each doubling, so dividing by 2^24 halves
  // the logarithm. A footprint of 16 gives 2, and 6 gives 1.25. The floor of 1 keeps the result
  // from going negative.
  return static_cast<float>(floatBits(std::max(footprint, 1.f)) - floatBits(1.f)) / (2 << kMantissaBits);
}

}  // namespace

TextureUnit::TextureUnit(const RegisterFile& registers)
    : registers_(registers),
      control_(registers[kRegTextureControl]),
      filter_(registers[kRegTextureFilter]),
      combine_(registers[kRegTextureCombine]),
      alphaSource_(registers[kRegAlphaControl] & kAlphaSourceMask),
      layout_(texelFormat(control_).masks),
      border_(unpackColorWord(registers[kRegTextureBorder])),
      levelCount_(filter_ >> kFilterLevelsShift) {
  const int width = decodeSize(registers, kRegTextureWidth);
  const int height = decodeSize(registers, kRegTextureHeight);
  // fetch() steps from row to row by the level's width, so the row length has to match it.
  registers.require(kRegTextureControl,
                    kTextureControlBase | (width & kTextureRowLengthMask) << kTextureRowLengthShift,
                    kTextureControlBase | kTextureRowLengthMask << kTextureRowLengthShift);
  registers.require(kRegTextureFilter, kFilterBase, kFilterBase);
  registers.require(kRegTextureKey, kTextureKeyOff);
  registers.require(kRegTextureKeyMask, kTextureKeyOff);
  if (alphaSource_ == kAlphaSourceMask) reject("there is no alpha source 3");
  // The count is checked before it serves as a shift. The shorter side must still be at least one
  // texel in the last level: with a side of 8, four levels pass (8 >> 3 is 1) and five do not.
  if (levelCount_ < 1 || levelCount_ > kMaxTextureLevels ||
      std::min(width, height) >> (levelCount_ - 1) == 0) {
    reject("a %d x %d texture cannot have %d levels", width, height, levelCount_);
  }

  for (int i = 0; i < levelCount_; ++i) {
    levels_[i] = {Surface(registers[kLevelOrigins[i]], texelFormat(control_).bytes, "texture"), width >> i,
                  height >> i};
  }
}

Color TextureUnit::apply(const Color& fragment, const TexturePoint& point) const {
  const Color texel = filter(point);
  // Starting from the texel means that it replaces the fragment's colour when neither modulate nor
  // decal is set, and that its alpha stays unless one of the sources below overrides it. Modulate
  // wins when both are set.
  Color result = texel;
  for (const int c : {kRed, kGreen, kBlue}) {
    if (control_ & kTextureModulate) {
      result[c] = scale(fragment[c], texel[c]);
    } else if (combine_ & kCombineDecal) {
      result[c] = mix(fragment[c], texel[c], texel[kAlpha]);
    }
  }
  if (alphaSource_ == kAlphaFromVertex) result[kAlpha] = fragment[kAlpha];
  if (alphaSource_ == kAlphaFromProduct) result[kAlpha] = scale(fragment[kAlpha], texel[kAlpha]);
  return result;
}

Color TextureUnit::filter(const TexturePoint& point) const {
  // The changes are scaled to texels of level 0. The length stays squared, since levelOfDetail()
  // halves the logarithm instead of taking a root.
  const auto squaredLength = [&](float ds, float dt) {
    const float du = ds * levels_[0].width, dv = dt * levels_[0].height;
    return du * du + dv * dv;
  };
  const float footprint =
      std::max(squaredLength(point.dsdx, point.dtdx), squaredLength(point.dsdy, point.dtdy));
  const uint32_t threshold = filter_ >> kFilterThresholdShift & kFilterThresholdMask;
  // Written as a negated comparison so that a NaN footprint also ends at level 0 and never becomes
  // a level index.
  if (!(footprint * +kFilterThresholdOne > threshold)) return sample(0, filter_ & kMagnifyLinear, point);

  const uint32_t mode = filter_ & kMinifyMask;
  const float lod = std::min<float>(levelOfDetail(footprint), levelCount_ - 1);
  switch (mode) {
    case kMinifyNearest:
    case kMinifyLinear: return sample(0, mode == kMinifyLinear, point);
    case kMinifyNearestMipNearest:
    case kMinifyLinearMipNearest:
      // Rounds to the nearest level with halves going to the finer one: 1.5 gives level 1 and 1.6
      // gives level 2.
      return sample(static_cast<int>(std::ceil(lod - 0.5f)), mode == kMinifyLinearMipNearest, point);
    case kMinifyNearestMipLinear:
    case kMinifyLinearMipLinear: {
      const bool linear = mode == kMinifyLinearMipLinear;
      const int finer = static_cast<int>(lod);
      // At the last level both samples come from the same image. Before it, a level of detail of
      // 1.25 mixes levels 1 and 2 with a quarter of the weight on level 2.
      const int coarser = std::min(finer + 1, levelCount_ - 1);
      return mixColors(sample(finer, linear, point), sample(coarser, linear, point), fractionWeight(lod));
    }
    default: reject("there is no minification filter %u", mode);
  }
}

Color TextureUnit::sample(int level, bool linear, const TexturePoint& point) const {
  const Level& image = levels_[level];
  const bool clampS = control_ & kTextureClampS;
  const bool clampT = control_ & kTextureClampT;
  if (!linear) {
    return fetch(image, nearestTap(point.s, image.width, clampS), nearestTap(point.t, image.height, clampT));
  }

  const Taps columns = linearTaps(point.s, image.width, clampS);
  const Taps rows = linearTaps(point.t, image.height, clampT);
  const auto sampleRow = [&](int row) {
    return mixColors(fetch(image, columns.first, row), fetch(image, columns.second, row), columns.weight);
  };
  return mixColors(sampleRow(rows.first), sampleRow(rows.second), rows.weight);
}

TextureUnit::Taps TextureUnit::linearTaps(float coordinate, int size, bool clamp) const {
  // Texel centres lie at half positions, hence the shift: 0.5 across four texels is position 1.5,
  // an even mix of texels 1 and 2.
  const float position = (clamp ? clampTo(coordinate, 0.f, 1.f) : coordinate) * size - 0.5f;
  const int first = floorToInt(position);
  const uint32_t weight = fractionWeight(position);
  if (!clamp) return {first & (size - 1), ((first & (size - 1)) + 1) & (size - 1), weight};
  // The clamped position runs from -0.5 to size - 0.5, so a tap may be -1 or size. Those are left
  // outside on purpose, for fetch() to answer with the border colour; without the border, the edge
  // texel is repeated.
  if ((combine_ & kCombineBorder) == kCombineBorder) return {first, first + 1, weight};
  return {std::max(first, 0), std::min(first + 1, size - 1), weight};
}

Color TextureUnit::fetch(const Level& level, int column, int row) const {
  if (column < 0 || column >= level.width || row < 0 || row >= level.height) return border_;
  const uint32_t texel = level.texels.load(row * level.width + column);
  const bool indexed = (control_ & kTextureFormatMask) == kTextureFormatIndex8;
  return layout_.unpack(indexed ? registers_.paletteEntry(static_cast<uint8_t>(texel)) : texel);
}

}  // namespace zelhost::chip
