// Puts the current texture on the chip when the chip can sample it: its registers, its surfaces and,
// for indices, its palette.

#include <algorithm>

#include "core/picks.h"
#include "device/color_word.h"
#include "device/device_info.h"
#include "device/dma.h"
#include "device/picks.h"
#include "device/texture_formats.h"
#include "geometry/color.h"
#include "texture/texture_object.h"

using namespace zel64;

namespace {

// A register group carries four values, and each value packs two 16-bit entries.
constexpr uint32_t kPaletteEntriesPerGroup = 8;

// The chip always looks up all 256 entries. A narrower palette repeats, so that an index beyond its width
// takes the entry that software sampling takes (its low bits).
uint32_t paletteEntry565(const GlColorTable& palette, GLint index) {
  // A missing or empty palette reads as black, and the test also keeps the mask below from being
  // built out of a width of 0.
  if (palette.width <= 0 || !palette.data) return 0;
  // The mask works because widths are powers of two: with 16 entries, index 35 takes entry 3.
  const GLubyte* entry = palette.data + (index & (palette.width - 1)) * palette.components;
  // A step of 0 reads the single component three times, which makes grey of luminance and
  // intensity. For RGB, the bytes 255, 128 and 8 become 31, 32 and 1, or 0xFC01.
  const int step = palette.baseFormat == GL_RGB ? 1 : 0;
  return (entry[0] >> 3) << 11 | (entry[step] >> 2) << 5 | entry[2 * step] >> 3;
}

// The chip's palette has no alpha.
bool paletteSuitsChip(const GlContext* gc, const GlColorTable& palette) {
  // An intensity palette also supplies alpha, which would be lost, so it will do only while alpha
  // is not needed. Palettes with a separate alpha are always refused.
  if (palette.baseFormat == GL_INTENSITY) return !gc->inMode(kModeAlphaNeeded);
  return palette.baseFormat == GL_RGB || palette.baseFormat == GL_LUMINANCE;
}

// Writes the palette into the DMA buffer as two groups of load setup followed by the entries.
// False means that the palette does not suit the chip or that no space was had, and nothing has
// been written then.
bool __glZelLoadTextureLUT(GlContext* gc) {
  const GlColorTable& palette = gc->texture.current->palette;
  if (!paletteSuitsChip(gc, palette)) return false;
  // Space is taken for the whole load at once: 2 groups of setup and 256 / 8 = 32 of data.
  RegisterGroup* group = GET_TEXLUT_DMA_DATA_SPACE(gc, 2 + kPaletteEntries / kPaletteEntriesPerGroup);
  if (!group) return false;

  *group++ = {kGroupIndex<kRegLoadLast, kRegLoadFirst, kRegPitch, kRegLoadCount>,
              {kPaletteEntries - 1, 0, kPaletteLoadPitch, kPaletteEntries}};
  *group++ = {kGroupIndex<kRegRowOrigin, kRegLoadTarget, kRegPixelFormat, kRegLoadStart>,
              {0, 0, kPixelPaletteLoad | kPixel16, kPaletteLoadCommand}};
  // The index advances in the inner loop, by 8 for each group. The even entry of a pair goes in
  // the low half.
  for (GLint index = 0; index < GLint{kPaletteEntries}; ++group) {
    group->index = kGroupIndex<kRegPaletteData0, kRegPaletteData1, kRegPaletteData2, kRegPaletteData3>;
    for (uint32_t& pair : group->values) {
      pair = paletteEntry565(palette, index) | paletteEntry565(palette, index + 1) << 16;
      index += 2;
    }
  }
  return true;
}

// Packs the log, a biased inverse of it and the last texel's index, which is 63 for a log of 6.
// The subtraction is unsigned and may wrap, so the mask must come before the shift to keep it
// within its field.
uint32_t sizeWord(uint32_t log) {
  return kSizeBase | ((log + kSizeLogBias) & kSizeLogMask) |
         ((kSizeInverseLogBias - log) & kSizeLogMask) << kSizeInverseLogShift |
         (((1u << log) - 1) & kSizeLastTexelMask) << kSizeLastTexelShift;
}

// GL_NEAREST takes the default.
uint32_t minifyBits(GLenum filter) {
  switch (filter) {
    case GL_LINEAR: return kMinifyLinear;
    case GL_NEAREST_MIPMAP_NEAREST: return kMinifyNearestMipNearest;
    case GL_LINEAR_MIPMAP_NEAREST: return kMinifyLinearMipNearest;
    case GL_NEAREST_MIPMAP_LINEAR: return kMinifyNearestMipLinear;
    case GL_LINEAR_MIPMAP_LINEAR: return kMinifyLinearMipLinear;
    default: return kMinifyNearest;
  }
}

// The crossover between magnifying and minifying is turned into fixed point and masked, so that it
// cannot spill into the level count.
uint32_t filterWord(const GlTextureObject& texture, uint32_t levels) {
  const uint32_t threshold = saturateToUint(texture.crossOver * +kFilterThresholdOne) & kFilterThresholdMask;
  uint32_t word = kFilterBase | minifyBits(texture.params.minFilter) | threshold << kFilterThresholdShift |
                  levels << kFilterLevelsShift;
  if (texture.params.magFilter == GL_LINEAR) word |= kMagnifyLinear;
  return word;
}

// The chip filters the border with the texels, so it must look as one of them does in the surface.
uint32_t borderWord(const GlTextureObject& texture) {
  // Scaled first, so that kColorScale stands for full intensity beside the other components.
  GlColor color;
  __glScaleColorf(&color, texture.params.borderColor.data());
  const auto [r, g, b, a] = color;
  switch (texture.effectiveBaseFormat) {
    // White with the border's alpha, to match the texels that whiteWithAlpha makes.
    case GL_ALPHA: return chipColorWord({kColorScale, kColorScale, kColorScale, a});
    case GL_LUMINANCE: return chipColorWord({r, r, r, kColorScale});
    case GL_LUMINANCE_ALPHA: return chipColorWord({r, r, r, a});
    case GL_INTENSITY: return chipColorWord({r, r, r, r});
    case GL_RGB: return chipColorWord({r, g, b, kColorScale});
    default: return chipColorWord(color);
  }
}

uint32_t controlWord(const GlTextureObject& texture, TextureFormat format, GLenum environment) {
  uint32_t word = kTextureControlBase | static_cast<uint32_t>(format) |
                  (texture.levels[0]->innerWidth & kTextureRowLengthMask) << kTextureRowLengthShift;
  // An alpha texture is white in its surface, and must leave the fragment's colour alone.
  if (environment == GL_MODULATE || texture.effectiveBaseFormat == GL_ALPHA) word |= kTextureModulate;
  // Both kinds of clamping set the same bits here. What sets GL_CLAMP_TO_EDGE_EXT apart is the
  // border bit in combineWord.
  if (texture.params.wrapS != GL_REPEAT) word |= kTextureClampS;
  if (texture.params.wrapT != GL_REPEAT) word |= kTextureClampT;
  return word;
}

uint32_t combineWord(const GlTextureParams& params, GLenum environment) {
  // One bit governs the border for both axes, so clamping either to the edge turns it off for
  // both.
  const bool toEdge = params.wrapS == GL_CLAMP_TO_EDGE_EXT || params.wrapT == GL_CLAMP_TO_EDGE_EXT;
  return (toEdge ? 0 : uint32_t{kCombineBorder}) | (environment == GL_DECAL ? uint32_t{kCombineDecal} : 0);
}

// Fills the register image except for the origins. It must run before __glZelSetTextureSurface,
// which loops over the textureLevels worked out here.
void setTextureRegisters(GlContext* gc, const GlTextureObject& texture, TextureFormat format) {
  GlZelContext& device = gc->device;
  const GlTextureLevel& base = *texture.levels[0];
  const GLenum environment = gc->state.texture.env.mode;
  // The chip cannot follow a level that is thinner than one texel.
  const int fullLevels = std::min(base.widthLog2, base.heightLog2) + 1;
  // A 64 by 16 texture has logs 6 and 4 and so uses 5 levels, down to 4 by 1; the 2 by 1 and 1 by
  // 1 levels are left out.
  device.textureLevels = gc->inMode(kModeMipmap) ? std::min(fullLevels, zel64::kMaxTextureLevels) : 1;

  GlZelTextureState& registers = device.triState.texture;
  registers.control = controlWord(texture, format, environment);
  registers.filter = filterWord(texture, device.textureLevels);
  registers.border = borderWord(texture);
  registers.width = sizeWord(base.widthLog2);
  registers.height = sizeWord(base.heightLog2);
  device.triState.raster.textureCombine = combineWord(texture.params, environment);
}

// Makes the texture resident before reading its surface addresses, then aims the chip at each
// level in use. The stale flag is cleared only after every origin was accepted, so a failure part
// of the way leaves the texture marked stale.
bool __glZelSetTextureSurface(GlContext* gc) {
  GlZelContext& device = gc->device;
  GlTextureObject* texture = gc->texture.current;
  if (!texture->makeResident(gc, texture)) return false;

  GlZelTextureState& registers = device.triState.texture;
  for (int i = 0; i < device.textureLevels; ++i) {
    const auto origin =
        chipOrigin(static_cast<const GlDDrawTextureLevel*>(texture->levels[i])->surfaceAddress);
    if (!origin) return false;
    (i == 0 ? registers.baseOrigin : registers.mipOrigins[i - 1]) = *origin;
  }
  device.surfaceFlags &= ~kSurfaceTextureStale;
  return true;
}

// Refuses what the chip path cannot take before anything is sent or changed. The palette comes
// next, as its load may fail too, and the stale flag is raised before the registers change, to be
// cleared only by success.
bool putTextureOnChip(GlContext* gc) {
  const GlTextureObject& texture = *gc->texture.current;
  const GlTextureLevel& base = *texture.levels[0];
  if (texture.dimension != 2 || base.border != 0 || gc->state.texture.env.mode == GL_BLEND) return false;
  if (std::max(base.widthLog2, base.heightLog2) > kMaxTextureSizeLog) return false;
  const TextureFormat format = __glZelLookupHWTextureFormat(base.format->id);
  if (format == kTextureFormatNone) return false;
  if (base.baseFormat == GL_COLOR_INDEX && !__glZelLoadTextureLUT(gc)) return false;

  gc->device.surfaceFlags |= kSurfaceTextureStale;
  setTextureRegisters(gc, texture, format);
  return __glZelSetTextureSurface(gc);
}

}  // namespace

// The generic procedures are picked whether or not the chip takes the texture. If it does not,
// triangles must leave the chip as well, since it would draw them without their texture. With
// texturing off, kHwTriangles is left as it was.
void __glZelPickTextureProcs(GlContext* gc) {
  uint32_t& hwFlags = gc->device.hwFlags;
  hwFlags &= ~kHwTexture;
  if (!gc->inMode(kModeTexture)) return;

  __glGenericPickTextureProcs(gc);
  if (putTextureOnChip(gc)) {
    hwFlags |= kHwTexture;
  } else {
    // Phase 1 may have had better luck with video memory than phase 2 has now.
    hwFlags &= ~kHwTriangles;
  }
}
