// Decodes the drawing registers, and takes fragments through the tests and into the surfaces.
// The depth scales and the dither matrix are those of the driver's software, so both can share a frame.

#include "chip/pixel_engine.h"

#include <algorithm>

namespace zelhost::chip {

using namespace zel64;

namespace {

// Shifted down by 16 bits, this stores a z of 1.0 as 0xFFFF.
constexpr uint32_t kDepthRange16 = 0xFFFF0000;
// Used without a shift, so a z of 1.0 is stored as this very value.
constexpr uint32_t kDepthRange32 = 0x7FFFFF80;

// Holds each of 0 to 15 once. draw() turns them into biases from 2040 to 63240, all below kFull
// (65280) as pack() demands.
constexpr uint8_t kDitherMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Indexed by the width field of the pixel format.
constexpr uint32_t kPixelBytes[] = {1, 2, 4, 3};

// The constructor rejects a pixel format with any bit outside these.
constexpr uint32_t kKnownPixelFormatBits = kPixelWidthMask | kPixelDepth32 | kPixelNoDither | kPixel555;

ChannelMasks channelMasks(uint32_t pixelFormat, uint32_t planeMask) {
  ChannelMasks masks = kA8R8G8B8;
  switch (pixelFormat & kPixelWidthMask) {
    case kPixel8: masks = kR3G3B2; break;
    case kPixel16: masks = pixelFormat & kPixel555 ? kA1R5G5B5 : kR5G6B5; break;
    case kPixel24: masks.alpha = 0; break;
  }
  // When the plane mask shuts alpha out entirely, the channel has no bits left, and unpack() then
  // reads the destination alpha as full.
  masks.alpha &= planeMask;
  return masks;
}

// The clip rows arrive multiplied by the pitch: with a pitch of 640, a top of 6400 is row 10.
ClipBox decodeClipBox(const RegisterFile& registers) {
  const auto pitch = static_cast<int32_t>(registers[kRegPitch]);
  const auto top = static_cast<int32_t>(registers[kRegClipTop]);
  const auto bottom = static_cast<int32_t>(registers[kRegClipBottom]);
  // The pitch is tested first because the remainders divide by it. A bottom of minus one pitch
  // passes and gives row -1, an empty box.
  if (pitch <= 0 || top < 0 || top % pitch || bottom % pitch) {
    reject("the clip rows %d and %d do not suit the pitch %d", top, bottom, pitch);
  }
  const uint32_t columns = registers[kRegClipColumns];
  return {static_cast<int>(columns & kClipColumnMask), top / pitch,
          static_cast<int>(columns >> kClipLastColumnShift & kClipColumnMask), bottom / pitch};
}

uint32_t decodeCompare(uint32_t bits) {
  const uint32_t code = bits & kCompareMask;
  if (code != kCompareAlways && code < kCompareEqual) reject("there is no comparison %u", code);
  return code;
}

// The incoming value stands on the left: "less" passes when the fragment is below what is stored
// or set as reference.
bool compare(uint32_t code, uint32_t incoming, uint32_t reference) {
  switch (code) {
    case kCompareEqual: return incoming == reference;
    case kCompareNotEqual: return incoming != reference;
    case kCompareLess: return incoming < reference;
    case kCompareLessEqual: return incoming <= reference;
    case kCompareGreater: return incoming > reference;
    case kCompareGreaterEqual: return incoming >= reference;
    default: return true;
  }
}

// `other` is the opposite colour, the destination for the source's factor and the source for the
// destination's. That lets one set of codes serve both sides.
uint32_t blendFactor(uint32_t code, int channel, const Color& other, uint32_t sourceAlpha,
                     uint32_t destAlpha) {
  switch (code) {
    case kBlendZero: return 0;
    case kBlendOne: return kFull;
    case kBlendOtherColor: return other[channel];
    case kBlendOneMinusOtherColor: return kFull - other[channel];
    case kBlendSourceAlpha: return sourceAlpha;
    case kBlendOneMinusSourceAlpha: return kFull - sourceAlpha;
    case kBlendDestAlpha: return destAlpha;
    case kBlendOneMinusDestAlpha: return kFull - destAlpha;
    // The saturating factor, which decodeAlpha admits for the source only: colours take no more
    // than the destination alpha leaves room for.
    default: return channel == kAlpha ? kFull : std::min(sourceAlpha, kFull - destAlpha);
  }
}

}  // namespace

// Decodes everything once, so later register writes do not affect an existing engine. The members
// initialize in declaration order, and layout_ needs planeMask_ before it.
PixelEngine::PixelEngine(const RegisterFile& registers)
    : pitch_(registers[kRegPitch]),
      planeMask_(registers[kRegPlaneMask]),
      rasterOp_(registers[kRegDrawControl] >> kDrawRasterOpShift & kDrawRasterOpMask),
      clip_(decodeClipBox(registers)),
      color_(registers[kRegColorOrigin], kPixelBytes[registers[kRegPixelFormat] & kPixelWidthMask], "colour"),
      layout_(channelMasks(registers[kRegPixelFormat], planeMask_)),
      dither_(!(registers[kRegPixelFormat] & kPixelNoDither)) {
  registers.require(kRegPixelFormat, 0, ~kKnownPixelFormatBits);
  registers.require(kRegDrawControl, kDrawBase, kDrawBase);
  registers.require(kRegAlphaControl, kAlphaBase, kAlphaBase);
  registers.require(kRegRowOrigin, 0);

  const uint32_t control = registers[kRegDrawControl];
  // A null pattern means solid, and draw() then skips the stipple test.
  stipple_ =
      control & kDrawSolid ? nullptr : kStipplePatterns[control >> kDrawStippleShift & kDrawStippleMask];
  decodeDepth(registers);
  decodeAlpha(registers[kRegAlphaControl]);
}

void PixelEngine::decodeDepth(const RegisterFile& registers) {
  const uint32_t control = registers[kRegDrawControl];
  const uint32_t mode = control & kDrawDepthModeMask;
  if (mode != kDrawDepthWrite && mode != kDrawDepthReadOnly) reject("there is no depth mode 0x%X", mode);
  depthWrite_ = mode == kDrawDepthWrite;
  depthCompare_ = decodeCompare(control >> kDrawDepthCompareShift);

  const bool wide = registers[kRegPixelFormat] & kPixelDepth32;
  depthRange_ = wide ? kDepthRange32 : kDepthRange16;
  depthShift_ = wide ? 0 : 16;
  // The surface is set up only if depth is read or written. Otherwise the depth origin register
  // may even be unwritten, which reading it would reject.
  if (depthWrite_ || depthCompare_ != kCompareAlways) {
    depth_ = Surface(registers[kRegDepthOrigin], wide ? 4 : 2, "depth");
  }
}

void PixelEngine::decodeAlpha(uint32_t control) {
  alphaCompare_ = decodeCompare(control >> kAlphaCompareShift);
  alphaReference_ = static_cast<uint8_t>(control >> kAlphaReferenceShift);
  sourceFactor_ = control & kBlendFactorMask;
  destFactor_ = control >> kAlphaDestFactorShift & kBlendFactorMask;
  if (sourceFactor_ > kBlendSourceAlphaSaturate || destFactor_ >= kBlendSourceAlphaSaturate) {
    reject("there are no blend factors %u and %u", sourceFactor_, destFactor_);
  }
}

void PixelEngine::draw(int x, int y, uint32_t z, Color color) const {
  // A pattern is four rows of 32 pixels with the leftmost in the top bit: x = 33 wraps to 1 and
  // tests bit 30.
  if (stipple_ && !(stipple_[y & 3] >> (31 - (x & 31)) & 1)) return;
  // Brings alpha from 8.8 to the 0 to 255 of the reference, rounded: 32640 becomes 128.
  if (!compare(alphaCompare_, scale(color[kAlpha], 255), alphaReference_)) return;
  const uint32_t index = y * pitch_ + x;
  // Comes after the stipple and alpha tests because it also writes: a fragment they drop must
  // leave the depth surface alone.
  if (!passesDepth(index, z >> depthShift_)) return;

  const uint32_t dest = color_.load(index);
  // One times the source plus zero times the destination is the source itself, so that case needs
  // no blending.
  if (sourceFactor_ != kBlendOne || destFactor_ != kBlendZero) color = blend(color, layout_.unpack(dest));
  // Without dithering, half a step of bias rounds to the nearest value.
  const uint32_t bias = dither_ ? (2 * kDitherMatrix[y & 3][x & 3] + 1) * kFull / 32 : kFull / 2;
  const uint32_t pixel = applyRasterOp(layout_.pack(color, bias), dest);
  // Bits outside the plane mask keep what the surface held.
  color_.store(index, (pixel & planeMask_) | (dest & ~planeMask_));
}

bool PixelEngine::passesDepth(uint32_t index, uint32_t z) const {
  // An "always" comparison must not load: without depth writes there is no surface behind depth_.
  if (depthCompare_ != kCompareAlways && !compare(depthCompare_, z, depth_.load(index))) return false;
  if (depthWrite_) depth_.store(index, z);
  return true;
}

Color PixelEngine::blend(const Color& source, const Color& dest) const {
  Color result;
  for (int c = 0; c < kChannelCount; ++c) {
    const uint32_t sourceFactor = blendFactor(sourceFactor_, c, dest, source[kAlpha], dest[kAlpha]);
    const uint32_t destFactor = blendFactor(destFactor_, c, source, source[kAlpha], dest[kAlpha]);
    // Two full terms add up to 2 * kFull, so the sum is capped to stay a valid channel.
    result[c] = std::min(scale(source[c], sourceFactor) + scale(dest[c], destFactor), kFull);
  }
  return result;
}

// Each bit of the operation switches on one combination of source and destination bits: 12 (bits 2
// and 3) copies the source, and 6 (bits 1 and 2) is exclusive or.
uint32_t PixelEngine::applyRasterOp(uint32_t source, uint32_t dest) const {
  const uint32_t terms[] = {~source & ~dest, ~source & dest, source & ~dest, source & dest};
  uint32_t result = 0;
  for (int bit = 0; bit < 4; ++bit) {
    if (rasterOp_ >> bit & 1) result |= terms[bit];
  }
  return result;
}

}  // namespace zelhost::chip
