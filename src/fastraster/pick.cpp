// Decides whether the fast rasterizer takes the current state, and if so with which set-up, which span loop
// and which chain of spanlets.
#include "fastraster/pick.h"

#include <cmath>

#include "base/environment.h"
#include "fastraster/generated/generators.h"
#include "fastraster/interpolants.h"
#include "fastraster/spanlets/control_spanlets.h"
#include "fastraster/spanlets/kernel_tables.h"
#include "fastraster/spanlets/texel_fetch.h"
#include "geometry/clip.h"
#include "raster/triangle.h"

namespace {

// For finding faults, and for measuring one stage at a time.
struct Switches {
  static bool isOn(const char* name) { return environmentNumber(name, 0) != 0; }

  bool disable_fastpath = isOn("__GL_DISABLE_FASTPATH");
  bool null_triangle_render = isOn("__GL_NULL_TRIANGLE_RENDER");
  bool null_triangle_fill = isOn("__GL_NULL_TRIANGLE_FILL");
  bool null_spanlets = isOn("__GL_NULL_SPANLETS");
  bool disable_og = isOn("__GL_DISABLE_OG");
  bool generic_store = isOn("__GL_GENERIC_STORE");
  bool generic_setup = isOn("__GL_GENERIC_SETUP");
};

// The switches are read on the first call and kept in a static, so a change to the environment
// after the first pick goes unnoticed.
const Switches& checkEnvVars() {
  static const Switches switches;
  return switches;
}

// The kernels step by the visual's pixels and the set-ups by the buffer's elements. The front buffer's follow
// the screen, which may be in another mode for a while; it is then discarded, but still walked.
bool takesBuffers(const GlContext* gc) {
  const GlColorBuffer& color = *gc->buffers.draw;
  // buildChain puts this table's entry into the chain without testing it, so a pixel type with no
  // store has to be refused here.
  if (!__glStoreTab[color.fbType]) return false;
  const auto matches = [&](const GlColorBuffer& buffer) {
    return buffer.drawableBuffer->elementSize == pixelBytesOf(color.fbType);
  };
  // The front buffer is measured against the drawing buffer's type, because that one type selects
  // the kernels for both.
  if (!matches(color) || (gc->buffers.drawBoth && !matches(gc->frontBuffer))) return false;
  return !gc->inMode(kModeDepthTest) || gc->modes.depthBits == 16 || gc->modes.depthBits == 32;
}

// False when the viewport leaves the coordinates that the set-ups can compute with. Where nothing masks the
// spans, a vertex that clipping has left astray must not be believed either.
bool limitCoordinates(GlContext* gc) {
  // Between 4096 and 8192 all floats share one exponent and lie 1/2048 apart. Their bit patterns
  // can therefore be added and compared as integers: a pixel is 2048 steps and a sixteenth is 128.
  constexpr float kLowest = 4096, kHighest = 8192, kSixteenth = 1.0f / 16;
  const GlViewportState& viewport = gc->state.viewport;
  const GlRect& box = gc->transform.clipBox;
  const struct {
    float centre, reach;
    GLint low, high;
  } axes[] = {{viewport.xCenter, std::fabs(viewport.xScale), box.x0, box.x1},
              {viewport.yCenter, std::fabs(viewport.yScale), box.y0, box.y1}};

  // A buffer change that failed leaves the flag as it was, and unmasked spans would write past the buffers.
  bool& unmasked = gc->transform.viewportInsideClipBox;
  for (const auto& [centre, reach, low, high] : axes) {
    // The half is there because the set-up adds half a pixel before it snaps. A centre of 7680
    // with a reach of 512 ends at 8192.5 and is refused.
    if (centre - reach < kLowest || centre + reach + 0.5f >= kHighest) return false;
    // This can clear the flag but never set it. The sixteenth is tolerance for rounding: an edge
    // that lies exactly on the box, or less than a sixteenth beyond it, still counts as inside.
    unmasked &= centre - reach > low - kSixteenth && centre + reach < high + kSixteenth;
  }
  // A second loop, because the flag is not settled until both axes have been looked at.
  for (int i = 0; i < 2; ++i) {
    const auto& [centre, reach, low, high] = axes[i];
    GlFRCoordinateRange& range = gc->fastRaster.ranges[i];
    // These limits apply to snapped coordinates with the half pixel added. For an unmasked
    // viewport from 4096 to 4736 they are 4096.0625 and 4736.9375, whose floors are 4096 and 4736.
    // As ends are exclusive, 4735 is the last row or column that can be reached.
    range.lowest = floatBits(unmasked ? centre - reach + kSixteenth : kLowest);
    // Stored as a distance from the lowest value, so that one unsigned comparison tests both ends.
    range.extent = floatBits(unmasked ? centre + reach + 1 - kSixteenth : kHighest) - range.lowest;
    // Index 1 is y. The snap adds the shortfall before it cuts to sixteenths and takes it off
    // again afterwards, so in an inverted window a y that would land on a whole number ends just
    // below it and its floor is one less.
    range.shortfall = i == 1 && gc->window.yInverted ? kWindowEpsilonBits : 0;
  }
  return true;
}

// Past the last code when a factor has none.
unsigned blendPair(const GlColorBufferState& state) {
  // One missing factor is enough to spoil the sum: the codes are unsigned, so whatever the other
  // factor adds, the result stays above kCombineOperationBits.
  constexpr unsigned kNoCode = kCombineOperationBits + 1;
  // GL_ONE and GL_ZERO have no code as source factors, so blending with them ends in the store
  // span.
  const unsigned source = state.blendSource == GL_SRC_ALPHA             ? kSourceAlpha
                          : state.blendSource == GL_ONE_MINUS_SRC_ALPHA ? kSourceOneMinusAlpha
                          : state.blendSource == GL_SRC_ALPHA_SATURATE  ? kSourceAlphaSaturate
                                                                        : kNoCode;
  const unsigned dest = state.blendDest == GL_ZERO                  ? kDestZero
                        : state.blendDest == GL_ONE                 ? kDestOne
                        : state.blendDest == GL_SRC_ALPHA           ? kDestAlpha
                        : state.blendDest == GL_ONE_MINUS_SRC_ALPHA ? kDestOneMinusAlpha
                                                                    : kNoCode;
  return source + dest;
}

bool masksEverything(const GlContext* gc) {
  const GlColorBufferState& state = gc->state.colorBuffer;
  // The index mask is a set of bits, while RGBA has one switch per channel. Alpha counts too: with
  // alpha alone still writable, the answer is false.
  if (!gc->inMode(kModeRgb)) return state.indexMask == 0;
  return !state.redMask && !state.greenMask && !state.blueMask && !state.alphaMask;
}

// Serves for one pick. The plan methods gather table indices and flags, and buildChain then turns
// them into spanlets. The indices start at zero and bits are only ever added to them, so install
// must not run twice on one object.
class FastPick {
 public:
  FastPick(GlContext* gc, const Switches& switches)
      : gc_(gc), switches_(switches), slots_(gc->procs.spanlets), type_(gc->buffers.draw->fbType) {}

  // False when there is no memory for generated code.
  bool install() {
    planByteScale();
    // Must come before planTexture, which adds to portableSetup_ and genIndex_; planColors assigns
    // portableSetup_ afresh and would wipe out that addition.
    planColors();
    if (gc_->inMode(kModeTexture)) planTexture();
    // Asked after planTexture, since that may switch texturing off and so make the inline loop
    // possible again.
    const bool spanletMode = needsSpanlets();
    if (spanletMode && !buildChain()) return false;

    slots_.spanLoop = __glGenerateRasterizer(gc_, spanletMode);
    if (!slots_.spanLoop) return false;
    // The portable set-up calls spanletHead for its chunks. needsSpanlets is true whenever
    // portableSetup_ is, so a chain has been built by the time this fill is chosen.
    const GlTriangleProc fill = portableSetup_ ? __glFRRenderTriangle : __glGenerateSetup(gc_, spanletMode);
    if (!fill) return false;
    installTriangleFill(gc_, switches_.null_triangle_fill ? __glDontRenderTriangle : fill);

    GlProcTable& procs = gc_->procs;
    // The two pointers part company below: renderTriangle may be replaced by a clipping or an
    // empty procedure, while renderTriangleDirect keeps the plain renderer.
    procs.renderTriangle = procs.renderTriangleDirect = chooseTriangleRenderer(gc_);
    if (gc_->inMode(kModeDrawsFront)) procs.renderTriangle = __glClipAndRenderTriangle;
    // Comes last so that it also overrides the clipping renderer for the front buffer.
    if (switches_.null_triangle_render) procs.renderTriangle = __glDontRenderTriangle;
    return true;
  }

 private:
  bool alphaUsed() const { return gc_->inMode(kModeAlphaTest | kModeBlend); }
  // PortableTriangle::setUpFog makes the same choice by the same hint. If the two disagreed, the
  // fog spanlet would read a block that nobody had filled.
  bool slowFog() const { return gc_->inMode(kModeSlowFog) && gc_->state.hints.fog == GL_NICEST; }

  // Whether colours pass through the span record on their way to a combine kernel.
  bool colorTail() const { return gc_->inMode(kModeSlowFog | kModeAlphaTest | kModeLogicOp | kModeBlend); }

  // Of channel i, which a dithered store must reach the top of; other stores take bytes as they are.
  uint32_t byteScale(int i) const {
    const GLint bits = channelBits()[i];
    // When dithering to 5-6-5, red and blue are scaled for 5 bits and green for 6. A channel of no
    // bits falls back to 8.
    return kernelScaleFactor(gc_->inMode(kModeDither) && bits > 0 ? bits : 8);
  }

  void planByteScale() {
    for (int i = 0; i < 3; ++i) gc_->fastRaster.byteScales[i] = byteScale(i);
  }

  void planColors() {
    const GlColorBufferState& state = gc_->state.colorBuffer;
    const bool masked = gc_->inMode(kModeWriteMask), both = gc_->buffers.drawBoth;
    // Two ways to write no colour: no draw buffer, or a write mask that lets nothing through.
    // appendTail looks at this flag before storePath_.
    nullTail_ = state.drawBuffer == GL_NONE || (masked && masksEverything(gc_));
    storePath_ = switches_.generic_store || type_ == kFBRGB888 || both || (masked && !masksEverything(gc_));
    // Here the state asks for something that the portable set-up provides. planTexture can add one
    // more case.
    portableSetup_ = switches_.generic_setup || gc_->inMode(kModePolygonOffset) || both || slowFog();

    if (gc_->inMode(kModeSmoothColor)) genIndex_ |= kGenSmooth;
    if (alphaUsed()) {
      genIndex_ |= kGenAlpha;
      combineIndex_ |= kCombineAlpha;
    }

    if (gc_->inMode(kModeLogicOp)) {
      // The GL numbers its sixteen logic operations consecutively from GL_CLEAR, so the difference
      // runs from 0 to 15; GL_XOR gives 6. This test comes before blending because an enabled
      // logic operation replaces it.
      combineIndex_ |= state.logicOp - GL_CLEAR;
    } else if (!gc_->inMode(kModeBlend)) {
      combineIndex_ |= kCombineCopy;
    } else if (const unsigned pair = blendPair(state); hasBlendKernel(pair)) {
      combineIndex_ |= kCombineBlend | pair;
    } else {
      // No combine kernel handles this pair of factors, so the chain has to end in the store span
      // instead.
      storePath_ = true;
    }

    if (!gc_->inMode(kModeDither)) return;
    combineIndex_ |= kCombineDither;
    // The colour spanlet may dither only where it also writes the pixels. This is the condition
    // under which appendTail takes __glGenPixTab, and the two must stay alike.
    if (!colorTail() && !storePath_) genIndex_ |= kGenDither;
  }

  void planTexture() {
    const GlTextureObject& texture = *gc_->texture.current;
    const GLenum format = texture.effectiveBaseFormat, mode = gc_->state.texture.env.mode;
    // An alpha texture changes nothing but alpha. When neither alpha test nor blending looks at
    // that, the triangle can be drawn untextured.
    if (format == GL_ALPHA && !alphaUsed()) {
      // This alters the context's own flags, so needsSpanlets and whatever reads the mode after it
      // see no texture.
      gc_->modeFlags &= ~(kModeTexture | kModeTexturePerspective);
      return;
    }

    GlFRTexelBytes bytes = kTexelRgb;
    if (format == GL_ALPHA) {
      bytes = kTexelAlpha;
      genIndex_ |= mode == GL_REPLACE ? kGenReplaceAlpha : kGenModulateAlpha;
      portableSetup_ |= mode == GL_REPLACE;
    } else {
      const bool hasAlpha = format == GL_RGBA || format == GL_LUMINANCE_ALPHA || format == GL_INTENSITY;
      // The fourth byte is fetched only if something needs it: an alpha test, blending, or the
      // decal environment, which mixes by the texel's alpha.
      if (hasAlpha && (alphaUsed() || mode == GL_DECAL)) bytes = kTexelRgba;
      genIndex_ |= environmentCode(mode, format) | (bytes == kTexelRgba ? kGenFourByteTexels : 0u);
    }
    if (mode == GL_BLEND) convertEnvironmentColor();

    const GlTextureParams& params = texture.params;
    // The order matters. Mipmaps, or two different filters, need the texel scale at the pixel, so
    // they get their perspective fetch whether or not kModeTexturePerspective is set.
    const GlFRFetchKind kind = isMipmapFilter(params.minFilter)       ? kFetchPerspectiveMipmap
                               : params.minFilter != params.magFilter ? kFetchPerspectiveRho
                               : gc_->inMode(kModeTexturePerspective) ? kFetchPerspective
                                                                      : kFetchAffine;
    slots_.texelFetch = texelFetchFor(kind, bytes);
    slots_.minFilter = fastFilterFor(params.minFilter);
    slots_.magFilter = fastFilterFor(params.magFilter);
  }

  unsigned environmentCode(GLenum mode, GLenum format) const {
    switch (mode) {
      case GL_MODULATE: return kGenModulate;
      // An intensity texture also blends alpha towards the environment colour, which matters only
      // if alpha is used.
      case GL_BLEND: return format == GL_INTENSITY && alphaUsed() ? kGenBlendIntensity : kGenBlend;
      // Without texture alpha there is nothing to mix by, and a decal is the same as a
      // replacement.
      case GL_DECAL: return format == GL_RGBA ? kGenDecal : kGenReplace;
      default: return kGenReplace;
    }
  }

  std::array<GLint, 4> channelBits() const {
    const GlContextModes& modes = gc_->modes;
    return {modes.redBits, modes.greenBits, modes.blueBits, modes.alphaBits};
  }

  void convertEnvironmentColor() {
    for (int i = 0; i < 4; ++i) {
      // The stored colour is already multiplied by the buffer's scale. Dividing brings it back to
      // a fraction, and 0.5 then becomes byte 128.
      const float fraction = gc_->state.texture.env.color.data()[i] / gc_->frontBuffer.scale.data()[i];
      const int byte = floorToInt(fraction * 255 + 0.5);
      gc_->fastRaster.envColor[i] = toKernelScale(byte, byteScale(i));
    }
  }

  // Inline spans know shading, dithering and the depth test, and clip nothing.
  bool needsSpanlets() const {
    // Combined with nullTail_ below, this means that the write mask, not GL_NONE, has turned
    // colour off. The inline loop can do that case.
    const bool onlyDepthIsWritten =
        gc_->inMode(kModeDepthTest) && gc_->state.colorBuffer.drawBuffer != GL_NONE;
    return switches_.disable_og || portableSetup_ || storePath_ || colorTail() ||
           (nullTail_ && !onlyDepthIsWritten) || !gc_->transform.viewportInsideClipBox ||
           gc_->inMode(kModeTexture | kModeStencilTest | kModePolygonStipple);
  }

  // Puts a spanlet at the end of the chain. It will look for its successor in `after`.
  void append(GlSpanlet spanlet, GlSpanlet* after = nullptr) {
    *end_ = spanlet;
    // Without a slot for a successor end_ becomes null, so nothing may be appended after such a
    // spanlet.
    end_ = after;
  }

  void appendColors() { append(__glGenColorTab[type_][genIndex_], &slots_.afterColors); }

  bool buildChain() {
    const bool stencil = gc_->inMode(kModeStencilTest);
    end_ = &slots_.spanletHead;
    // The mask goes first, so that pixels outside the clip box are out before a later spanlet gets
    // to the buffers.
    if (!gc_->transform.viewportInsideClipBox) append(__glGenMask, &slots_.afterMask);
    if (gc_->inMode(kModePolygonStipple)) append(__glGenStipple, &slots_.afterStipple);
    if (gc_->inMode(kModeAlphaTest)) {
      // The alpha test needs finished colours, and must run before stencil and depth so that
      // rejected pixels leave those alone. appendTail then skips the colours, as there is only one
      // afterColors slot.
      appendColors();
      append(__glFRAlphaTest, &slots_.afterAlphaTest);
    }
    if (stencil) {
      append(__glFRStencilTest, &slots_.afterStencilTest);
      slots_.stencilFailOp = __glFRPickStencilOpProc(gc_->state.stencil.failOp);
      slots_.depthFailOp = __glFRPickStencilOpProc(gc_->state.stencil.depthFailOp);
      slots_.depthPassOp = __glFRPickStencilOpProc(gc_->state.stencil.depthPassOp);
    }
    // PortableTriangle decides by the same value whether to set up z, so the test is in the chain
    // just when its block is filled.
    if (GlFRInterpolants(gc_).depth) {
      const GlSpanlet depthTest = OGGenerateZT(gc_);
      if (!depthTest) return false;
      append(depthTest, &slots_.afterDepthTest);
    }
    // Stands after the depth test because the stencil operation depends on its outcome. It is
    // needed without a depth test too.
    if (stencil) append(__glFRStencilPostDepthCleanup, &slots_.afterStencilCleanup);
    appendTail();
    // Only the head is replaced, after the whole chain has been built, so the set-up and span loop
    // can be timed alone.
    if (switches_.null_spanlets) slots_.spanletHead = __glNullSpanlet;
    return true;
  }

  void appendTail() {
    if (nullTail_) return append(__glNullSpanlet);
    if (!colorTail() && !storePath_) return append(__glGenPixTab[type_][genIndex_]);

    if (!gc_->inMode(kModeAlphaTest)) appendColors();
    // Fog works on finished colours and must come before blending or the logic operation.
    if (gc_->inMode(kModeSlowFog)) appendFog();
    if (!storePath_) return append(__glCombineTab[type_][combineIndex_]);
    // Filled for one buffer and for two, so that the store for this pixel type is in its slot in
    // either case.
    slots_.storeSpan = __glStoreTab[type_];
    append(gc_->buffers.drawBoth ? __glFRDoubleStore : slots_.storeSpan);
  }

  void appendFog() {
    // Indexed by RGB mode, then by slow fog: RGB under GL_NICEST takes __glFRFogSlowRGB.
    constexpr GlSpanlet kFogs[2][2] = {{__glFRFogCI, __glFRFogSlowCI}, {__glFRFogRGB, __glFRFogSlowRGB}};
    append(kFogs[gc_->inMode(kModeRgb)][slowFog()], &slots_.afterFog);
  }

  GlContext* gc_;
  const Switches& switches_;
  GlFRSpanletSlots& slots_;
  const GlFRFBType type_;
  // The slot that the next spanlet goes into.
  GlSpanlet* end_ = nullptr;
  unsigned genIndex_ = 0, combineIndex_ = 0;
  bool nullTail_ = false;       // Nothing is written to the colour buffer.
  bool storePath_ = false;      // The chain ends in a store span.
  bool portableSetup_ = false;  // The fill is __glFRRenderTriangle.
};

GlFRFBType rgbType(const GlContextModes& modes, const GlColorBuffer& buffer) {
  const auto layoutIs = [&](GLint bits, GLint redShift, GLint greenShift) {
    return modes.rgbBits == bits && buffer.redShift == redShift && buffer.greenShift == greenShift &&
           buffer.blueShift == 0;
  };
  if (layoutIs(8, 5, 2)) return kFBRGB332;
  if (layoutIs(15, 10, 5)) return kFBXRGB1555;
  // Sixteen bits can mean two layouts. Green at bit 5 is common to both, so red at bit 10 or 11
  // tells 1-5-5-5 from 5-6-5.
  if (layoutIs(16, 10, 5)) return buffer.alphaShift == 15 ? kFBARGB1555 : kFBXRGB1555;
  if (layoutIs(16, 11, 5)) return kFBRGB565;
  if (layoutIs(24, 16, 8)) return kFBRGB888;
  if (!layoutIs(32, 16, 8)) return kFBOther;
  if (modes.alphaMask == 0) return kFBXRGB8888;
  // Alpha anywhere but in the top byte has no type of its own.
  return buffer.alphaShift == 24 ? kFBARGB8888 : kFBOther;
}

}  // namespace

void __glFRPickFBType(GlContext* gc, GlColorBuffer* buffer) {
  const GlContextModes& modes = gc->modes;
  // Indices of 8 or 16 bits fill whole bytes; 4 or 12 do not, and are classed as kFBOther.
  const bool wholeBytes = modes.indexBits % 8 == 0;
  buffer->fbType = modes.rgbMode ? rgbType(modes, *buffer) : wholeBytes ? kFBColorIndex : kFBOther;
}

bool __glFRPickTriangleProcs(GlContext* gc) {
  const Switches& switches = checkEnvVars();
  if (switches.disable_fastpath || gc->enabled(kEnablePolygonSmooth)) return false;
  // The order is needed: takesBuffers vouches for the store entry, and limitCoordinates settles
  // the ranges and the clip flag that FastPick goes by.
  return takesBuffers(gc) && limitCoordinates(gc) && FastPick(gc, switches).install();
}
