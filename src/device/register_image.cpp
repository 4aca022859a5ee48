// The register words for everything but the surfaces and the texture.

#include "device/register_image.h"

#include <algorithm>
#include <array>

#include "core/context.h"
#include "device/bus_master.h"
#include "device/color_word.h"
#include "device/device_info.h"
#include "texture/texture_object.h"
#include "zel64/registers.h"

using namespace zel64;

namespace {

// Indexed by function - GL_NEVER, for which nothing is sent to the chip at all.
constexpr Compare kCompares[] = {kCompareAlways,  kCompareLess,     kCompareEqual,        kCompareLessEqual,
                                 kCompareGreater, kCompareNotEqual, kCompareGreaterEqual, kCompareAlways};

// Indexed by operation - GL_CLEAR. That number is a truth table too, in the opposite order.
constexpr std::array<uint32_t, 16> xlatRop = [] {
  std::array<uint32_t, 16> table{};
  for (uint32_t op = 0; op < table.size(); ++op) {
    for (uint32_t bit = 0; bit < 4; ++bit) table[op] |= (op >> bit & 1) << (kDrawRasterOpShift + 3 - bit);
  }
  return table;
}();
static_assert(xlatRop[GL_COPY - GL_CLEAR] == kDrawRasterOpCopy);

constexpr GLuint kGreenMask555 = 0x03E0;

BlendFactor blendFactor(GLenum factor, bool destHasAlpha) {
  switch (factor) {
    case GL_ZERO: return kBlendZero;
    case GL_SRC_COLOR:
    case GL_DST_COLOR: return kBlendOtherColor;
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_ONE_MINUS_DST_COLOR: return kBlendOneMinusOtherColor;
    case GL_SRC_ALPHA: return kBlendSourceAlpha;
    case GL_ONE_MINUS_SRC_ALPHA: return kBlendOneMinusSourceAlpha;
    case GL_DST_ALPHA: return destHasAlpha ? kBlendDestAlpha : kBlendOne;
    case GL_ONE_MINUS_DST_ALPHA: return destHasAlpha ? kBlendOneMinusDestAlpha : kBlendZero;
    case GL_SRC_ALPHA_SATURATE: return kBlendSourceAlphaSaturate;
    default: return kBlendOne;
  }
}

uint32_t blendBits(const GlContext* gc) {
  if (!gc->inMode(kModeBlend)) return kBlendOne;
  const GlColorBufferState& state = gc->state.colorBuffer;
  const bool destHasAlpha = gc->modes.alphaBits > 0;
  return blendFactor(state.blendSource, destHasAlpha) | blendFactor(state.blendDest, destHasAlpha)
                                                            << kAlphaDestFactorShift;
}

uint32_t alphaTestBits(const GlContext* gc) {
  if (!gc->inMode(kModeAlphaTest)) return 0;
  const GlColorBufferState& state = gc->state.colorBuffer;
  return kCompares[state.alphaFunc - GL_NEVER] << kAlphaCompareShift |
         chipByte(state.alphaReference * kColorScale) << kAlphaReferenceShift;
}

uint32_t alphaSourceBits(const GlContext* gc) {
  if (!gc->inMode(kModeTexture)) return kAlphaFromVertex;
  const GLenum environment = gc->state.texture.env.mode;
  const GLenum format = gc->texture.current->effectiveBaseFormat;
  if (environment == GL_DECAL || format == GL_RGB || format == GL_LUMINANCE) return kAlphaFromVertex;
  return environment == GL_MODULATE ? kAlphaFromProduct : kAlphaFromTexture;
}

void setPixelFormat(GlContext* gc) {
  struct Width {
    uint32_t code, repeat;
  };
  // Indexed by the bytes in a pixel, less one.
  constexpr Width kWidths[] = {{kPixel8, 0x01010101}, {kPixel16, 0x00010001}, {kPixel24, 1}, {kPixel32, 1}};

  const GlContextModes& modes = gc->modes;
  const Width& width = kWidths[std::clamp((modes.rgbBits - 1) / 8, 0, 3)];
  GlZelRasterState& raster = gc->device.triState.raster;
  raster.planeMask = (modes.redMask | modes.greenMask | modes.blueMask | modes.alphaMask) * width.repeat;
  raster.pixelFormat = width.code;
  if (modes.greenMask == kGreenMask555) raster.pixelFormat |= kPixel555;
  if (modes.depthBits == 32) raster.pixelFormat |= kPixelDepth32;
  if (!gc->inMode(kModeDither)) raster.pixelFormat |= kPixelNoDither;
}

void setPipe(const GlZelContext& device, GlZelPipeState& state, Pipe pipe, uint32_t kindAndStipple) {
  const GlZelVexaPipeInfo& info = __glZelVexaPipeInfo[pipe];
  state.drawControl = kDrawBase | device.depthFunc | device.depthMode | device.rasterOp | kindAndStipple;
  state.pipeConfig = info.config;
  state.pipeAddress = (__glZelDeviceInfo.virtualSetup() ? 0 : info.busWord) | kPipeStart;
}

}  // namespace

void initRegisterImage(GlContext* gc) {
  GlZelRasterState& raster = gc->device.triState.raster;
  raster.index0 = kGroupIndex<kRegCullControl, kRegSetupControl, kRegPitch, kRegRowOrigin>;
  raster.index1 = kGroupIndex<kRegColorOrigin, kRegDepthOrigin, kRegClipColumns, kRegClipTop>;
  raster.index2 = kGroupIndex<kRegClipBottom, kRegSetupScale, kRegSetupMask, kRegSetupLimit>;
  raster.index3 = kGroupIndex<kRegPlaneMask, kRegPixelFormat, kRegAlphaControl, kRegTextureCombine>;
  raster.index4 = kGroupIndex<kRegFogColor, kRegSync, kRegPadding, kRegPadding>;
  raster.setupControl = kSetupControl;
  raster.pitch = __glZelDeviceInfo.pitch;
  raster.setupScale = kSetupScale;
  raster.setupMask = kSetupMask;
  raster.setupLimit = kSetupLimit;
  raster.textureCombine = kCombineBorder;
  // The fog colour stays black: fog reaches the chip in the vertex colours.

  gc->device.triState.pipe.index = gc->device.lineState.index =
      kGroupIndex<kRegPipeAddress, kRegDrawControl, kRegPipeConfig, kRegPipeAddress>;

  GlZelTextureState& texture = gc->device.triState.texture;
  texture.index0 = kGroupIndex<kRegTextureControl, kRegTextureKey, kRegTextureKeyMask, kRegTextureFilter>;
  texture.index1 = kGroupIndex<kRegTextureBorder, kRegTextureWidth, kRegTextureHeight, kRegTextureOrigin0>;
  texture.index2 =
      kGroupIndex<kRegTextureOrigin1, kRegTextureOrigin2, kRegTextureOrigin3, kRegTextureOrigin4>;
  texture.index3 = kGroupIndex<kRegSync, kRegPadding, kRegPadding, kRegPadding>;
  texture.key = texture.keyMask = kTextureKeyOff;
}

void setDepthRegisters(GlContext* gc) {
  GlZelContext& device = gc->device;
  const GlDepthState& state = gc->state.depth;
  const GLenum func = gc->inMode(kModeDepthTest) ? state.func : GL_ALWAYS;
  const bool writes = gc->inMode(kModeDepthTest) && state.writeMask && func != GL_NEVER;
  device.depthMode = writes ? kDrawDepthWrite : kDrawDepthReadOnly;
  device.depthFunc = kCompares[func - GL_NEVER] << kDrawDepthCompareShift;
  device.nullPipeMask &= ~kNullByDepth;
  if (func == GL_NEVER) device.nullPipeMask |= kNullByDepth;
}

void setFragmentRegisters(GlContext* gc) {
  GlZelContext& device = gc->device;
  const GlColorBufferState& state = gc->state.colorBuffer;
  setPixelFormat(gc);
  device.rasterOp = xlatRop[(gc->inMode(kModeLogicOp) ? state.logicOp : GL_COPY) - GL_CLEAR];
  device.triState.raster.alphaControl = kAlphaBase | blendBits(gc) | alphaTestBits(gc) | alphaSourceBits(gc);
  device.nullPipeMask &= ~kNullByAlpha;
  if (gc->inMode(kModeAlphaTest) && state.alphaFunc == GL_NEVER) device.nullPipeMask |= kNullByAlpha;
}

void setCullRegister(GlContext* gc) {
  const GlPolygonMachine& polygon = gc->polygon;
  uint32_t& control = gc->device.triState.raster.cullControl;
  control = polygon.cullFace == kNoFace ? 0 : uint32_t{kCullEnable};
  if (polygon.cullFace == polygon.faceBySign[1]) control |= kCullPositive;
}

void setTrianglePipe(GlContext* gc, Pipe pipe) {
  GlZelContext& device = gc->device;
  device.triPipe = pipe;
  const uint32_t kind = gc->inMode(kModeTexture) ? kDrawTexturedTriangles : kDrawTriangles;
  setPipe(device, device.triState.pipe, pipe, kind | device.stippleMode);
}

void setLinePipe(GlContext* gc, Pipe pipe) {
  gc->device.linePipe = pipe;
  setPipe(gc->device, gc->device.lineState, pipe, kDrawLines | kDrawSolid);
}

bool GetHwStipple(const GLuint (&rows)[32], uint32_t* code) {
  constexpr size_t kPeriod = std::size(kStipplePatterns[0]);
  if (!std::equal(rows + kPeriod, std::end(rows), rows)) return false;
  for (uint32_t number = 0; number < std::size(kStipplePatterns); ++number) {
    if (!std::equal(rows, rows + kPeriod, kStipplePatterns[number])) continue;
    *code = number << kDrawStippleShift;
    return true;
  }
  return false;
}
