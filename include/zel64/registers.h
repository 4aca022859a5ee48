// The chip's registers and their fields. Registers are written through the DMA stream in groups of four
// and keep their values until they are written again.
#pragma once

#include <cstdint>

namespace zel64 {

enum Register : uint8_t {
  kRegDrawControl = 0x00,
  kRegPixelFormat = 0x01,
  kRegDepthOrigin = 0x03,
  kRegPlaneMask = 0x07,     // writable bits; narrow pixels repeat theirs through the word
  kRegPaletteData0 = 0x0C,  // two 5-6-5 entries each, low half first
  kRegPaletteData1 = 0x0D,
  kRegPaletteData2 = 0x0E,
  kRegPaletteData3 = 0x0F,
  kRegPadding = 0x15,  // ignores what is written
  kRegLoadLast = 0x18,
  kRegLoadFirst = 0x1B,
  kRegClipColumns = 0x20,
  kRegLoadTarget = 0x21,
  kRegLoadCount = 0x22,
  kRegPitch = 0x23,  // in pixels, for colour and depth alike
  kRegRowOrigin = 0x25,
  kRegClipTop = 0x26,     // first row x pitch, signed
  kRegClipBottom = 0x27,  // last row x pitch, signed; less than the top, it clips everything
  kRegFogColor = 0x3D,
  kRegLoadStart = 0x40,
  kRegPipeAddress = 0x70,
  kRegCullControl = 0x71,
  kRegSetupControl = 0x72,
  kRegPipeConfig = 0x73,
  kRegTextureOrigin0 = 0x89,
  kRegTextureControl = 0x8C,
  kRegTextureKey = 0x8D,
  kRegTextureKeyMask = 0x8E,
  kRegTextureCombine = 0x8F,
  kRegSync = 0x93,
  kRegTextureFilter = 0x96,
  kRegTextureBorder = 0x97,
  kRegAlphaControl = 0x9F,
  kRegTextureOrigin1 = 0xA9,
  kRegTextureOrigin2 = 0xAA,
  kRegTextureOrigin3 = 0xAB,
  kRegTextureOrigin4 = 0xAC,
  kRegColorOrigin = 0xAE,
  kRegTextureWidth = 0xD8,
  kRegSetupScale = 0xD9,
  kRegTextureHeight = 0xE2,
  kRegSetupMask = 0xEA,
  kRegSetupLimit = 0xFC,
};

// The index word that opens a group and names its four registers.
template <Register kA, Register kB, Register kC, Register kD>
inline constexpr uint32_t kGroupIndex = kA | kB << 8 | kC << 16 | uint32_t{kD} << 24;

struct RegisterGroup {
  uint32_t index;
  uint32_t values[4];
};
static_assert(sizeof(RegisterGroup) == 20);

// Values that drawing requires in the registers of the same names.
inline constexpr uint32_t kSetupControl = 0x1606;
inline constexpr uint32_t kSetupScale = 0x100;
inline constexpr uint32_t kSetupMask = 0xFFFF;
inline constexpr uint32_t kSetupLimit = 0x7FFF;
inline constexpr uint32_t kTextureKeyOff = 0xFFFF;

// An origin is an offset into video memory, or a bus address in AGP memory with this bit set.
inline constexpr uint32_t kOriginInAgp = 1;

// Depth and alpha comparisons. There is none that always fails.
enum Compare : uint32_t {
  kCompareAlways = 0,
  kCompareEqual = 2,
  kCompareNotEqual = 3,
  kCompareLess = 4,
  kCompareLessEqual = 5,
  kCompareGreater = 6,
  kCompareGreaterEqual = 7,
  kCompareMask = 7,
};

enum DrawControl : uint32_t {
  kDrawLines = 0,
  kDrawTriangles = 4,
  kDrawTexturedTriangles = 6,
  kDrawKindMask = 7,
  kDrawDepthWrite = 0x30,
  kDrawDepthReadOnly = 0x70,
  kDrawDepthModeMask = 0x70,
  kDrawDepthCompareShift = 8,
  kDrawSolid = 0x800,  // no stipple
  kDrawBase = 0x4000,  // always set
  // A truth table: bit (2 x source + destination) of the field is the result for that pair of bits.
  kDrawRasterOpShift = 16,
  kDrawRasterOpMask = 0xF,
  kDrawRasterOpCopy = 0xC << kDrawRasterOpShift,
  kDrawStippleShift = 20,
  kDrawStippleMask = 0xF,
};

// Indexed by pattern number and by surface y modulo 4. Bit 31 is surface column 0.
inline constexpr uint32_t kStipplePatterns[16][4] = {
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    {0xAAAAAAAA, 0x55555555, 0xAAAAAAAA, 0x55555555},
    {0x55555555, 0xAAAAAAAA, 0x55555555, 0xAAAAAAAA},
    {0xAAAAAAAA, 0, 0xAAAAAAAA, 0},
    {0x55555555, 0, 0x55555555, 0},
    {0, 0xAAAAAAAA, 0, 0xAAAAAAAA},
    {0, 0x55555555, 0, 0x55555555},
    {0x88888888, 0, 0x22222222, 0},
    {0, 0x44444444, 0, 0x11111111},
    {0x11111111, 0, 0x44444444, 0},
    {0, 0x22222222, 0, 0x88888888},
    {0, 0x88888888, 0, 0x22222222},
    {0x44444444, 0, 0x11111111, 0},
    {0, 0x11111111, 0, 0x44444444},
    {0x22222222, 0, 0x88888888, 0},
    {0, 0, 0, 0},
};

enum PixelFormat : uint32_t {
  kPixel8 = 0,
  kPixel16 = 1,
  kPixel32 = 2,
  kPixel24 = 3,
  kPixelWidthMask = 3,
  kPixelDepth32 = 0x8,
  kPixelPaletteLoad = 0x20000000,
  kPixelNoDither = 0x40000000,
  kPixel555 = 0x80000000,
};

// The first column in the low half, the last in the high half.
enum ClipColumns : uint32_t { kClipColumnMask = 0xFFF, kClipLastColumnShift = 16 };

// A triangle's area is (xa - xc)(yb - yc) - (xb - xc)(ya - yc).
enum CullControl : uint32_t {
  kCullEnable = 0x800,  // by itself, culls negative areas
  kCullPositive = 0x10020,
};

// Low bits of kRegPipeAddress, under the pipe's bus address. Writing 0 stops the setup engine.
enum PipeAddress : uint32_t { kPipeStart = 3, kPipeInAgp = 4, kPipeFlagsMask = 7 };

// "Other" is the destination in a source factor, and the source in a destination factor.
enum BlendFactor : uint32_t {
  kBlendZero,
  kBlendOne,
  kBlendOtherColor,
  kBlendOneMinusOtherColor,
  kBlendSourceAlpha,
  kBlendOneMinusSourceAlpha,
  kBlendDestAlpha,
  kBlendOneMinusDestAlpha,
  kBlendSourceAlphaSaturate,  // source factor only
  kBlendFactorMask = 0xF,
};

enum AlphaControl : uint32_t {
  kAlphaDestFactorShift = 4,  // the source factor is in the lowest bits
  kAlphaBase = 0x100,         // always set
  kAlphaCompareShift = 13,
  kAlphaReferenceShift = 16,
  kAlphaFromTexture = 0,
  kAlphaFromVertex = 0x01000000,
  kAlphaFromProduct = 0x02000000,
  kAlphaSourceMask = 0x03000000,
};

enum TextureControl : uint32_t {
  kTextureFormatMask = 0xFF,  // a TextureFormat
  kTextureControlBase = 0x02000100,
  kTextureRowLengthShift = 9,  // in texels
  kTextureRowLengthMask = 0x7FF,
  kTextureClampT = 0x08000000,
  kTextureClampS = 0x10000000,
  kTextureModulate = 0x20000000,
};

enum TextureCombine : uint32_t {
  kCombineDecal = 0x01,   // with neither this nor kTextureModulate, the texel replaces the colour
  kCombineBorder = 0x34,  // clamping blends with the border colour; without it, it stops at the edge
};

enum TextureFilter : uint32_t {
  kMinifyNearest = 0x0,
  kMinifyLinear = 0x2,
  kMinifyNearestMipNearest = 0x8,
  kMinifyNearestMipLinear = 0x9,
  kMinifyLinearMipNearest = 0xA,
  kMinifyLinearMipLinear = 0xC,
  kMinifyMask = 0xF,
  kMagnifyLinear = 0x20,
  kFilterBase = 0x100000,
  kFilterThresholdShift = 21,  // the squared footprint up to which a texture is magnified
  kFilterThresholdMask = 0xFF,
  kFilterThresholdOne = 16,
  kFilterLevelsShift = 29,
};

// kRegTextureWidth and kRegTextureHeight give a size of level 0 in three forms.
enum TextureSize : uint32_t {
  kSizeLogBias = 28,  // log2 + 28 in the lowest bits
  kSizeLogMask = 0x3F,
  kSizeBase = 0x40,
  kSizeInverseLogBias = 2,  // 2 - log2
  kSizeInverseLogShift = 9,
  kSizeLastTexelMask = 0x3FF,  // size - 1
  kSizeLastTexelShift = 18,
};

inline constexpr int kMaxTextureLevels = 5;
inline constexpr int kMaxTextureSizeLog = 12;

// A palette load borrows the pitch and pixel-format registers, starts when kRegLoadStart is written, and
// then takes its entries through the four palette data registers.
inline constexpr uint32_t kPaletteEntries = 256;
inline constexpr uint32_t kPaletteLoadPitch = 1024;
inline constexpr uint32_t kPaletteLoadCommand = 0x040C6099;

}  // namespace zel64
