// The state that a context starts with, set at its first make-current, when its buffers are known.
// Whatever defaults to zero is left as the zero-filled context has it.
#include <cstring>

#include "core/command.h"
#include "core/life_cycle.h"
#include "geometry/color.h"

namespace {

// Fills a context with GL's initial state group by group, then runs the initialisers for
// evaluators, textures, transforms, pixels and vertex arrays. The modes, window and buffers must
// be filled in beforehand, because scales, masks and the raster position are computed from them.
// Colours are first written in GL's 0 to 1 range, and a separate pass converts the ones that need
// it to colour-buffer units. That pass works in place, so it must follow the reset, and running it
// again would scale the values twice.
constexpr char kExtensions[] =
    "GL_EXT_abgr GL_EXT_bgra GL_EXT_compiled_vertex_array GL_EXT_packed_pixels GL_EXT_paletted_texture "
    "GL_EXT_texture_edge_clamp GL_EXT_vertex_array GL_WIN_swap_hint ";

constexpr GlColor kBlack = {0, 0, 0, 1};
constexpr GlColor kWhite = {1, 1, 1, 1};
constexpr GlColor kDarkGrey = {0.2f, 0.2f, 0.2f, 1};
constexpr GlColor kLightGrey = {0.8f, 0.8f, 0.8f, 1};
// In colour-index mode the red component carries the index, so this is index 1 and not a shade of
// red.
constexpr GlColor kIndexOne = {1, 0, 0, 0};
constexpr GlRasterSize kOnePixel = {1, 1, 1};

constexpr GlMaterial kDefaultMaterial = {
    .ambient = kDarkGrey,
    .diffuse = kLightGrey,
    .specular = kBlack,
    .emission = kBlack,
    .shininess = 0,
    .ambientIndex = 0,
    .specularIndex = 1,
    .diffuseIndex = 1,
};

constexpr GlLight kDefaultLight = {
    .ambient = kBlack,
    .diffuse = kBlack,
    .specular = kBlack,
    .position = {0, 0, 1, 0},
    .eyePosition = {0, 0, 1, 0},
    .spotDirection = {0, 0, -1, 0},
    .spotExponent = 0,
    .spotCutoff = 180,
    .constantAttenuation = 1,
    .linearAttenuation = 0,
    .quadraticAttenuation = 0,
};

void resetStrings(GlContextConstants& constants) {
  constants.vendor = "Generic";
  constants.renderer = constants.cpuFlags & kCpuMmx ? "Generic/MMX" : "Generic";
  constants.version = "1.1.3 Generic";
  constants.extensions = kExtensions;
}

void deriveBufferScales(GlContext* gc) {
  const GlColor& scale = gc->frontBuffer.scale;
  gc->frontBuffer.inverseScale = {1 / scale.r, 1 / scale.g, 1 / scale.b, 1 / scale.a};

  GlContextConstants& constants = gc->constants;
  // Alpha equal to scale.a maps to kAlphaTestTableSize - 1, the last entry, and not one past it.
  constants.alphaTestScale = (kAlphaTestTableSize - 1) / scale.a;
  constants.bufferFactors = {kInverseByteMax * scale.r, kInverseByteMax * scale.g, kInverseByteMax * scale.b,
                             kInverseByteMax * scale.a};
  constants.depthMaximum = static_cast<GLfloat>(gc->depthBuffer.maximum);
}

void resetCurrentValues(GlContext* gc) {
  GlCurrentState& current = gc->state.current;
  current.edgeFlag = kEdgeFlag;
  current.color = kWhite;
  current.index = 1;
  current.scaledColor = gc->modes.rgbMode ? kWhite : kIndexOne;

  // The lower left corner.
  const GlWindow& window = gc->window;
  GlVertex& raster = current.rasterPos;
  raster.window.x = window.biasedX;
  // With inverted rows the bottom edge is at biasedY + height, which is already outside. For a
  // height of 100, subtracting the epsilon puts y just below biasedY + 100, still within the last
  // row, 99.
  raster.window.y = window.biasedY + (window.yInverted ? window.height - kWindowEpsilon : 0);
  raster.clip.w = 1;
  raster.texture.w = 1;
  // The zero-filled context leaves this pointer null, so it must be set before the colour is
  // stored through it.
  raster.color = &raster.colors[kFrontFace];
  *raster.color = current.scaledColor;
  current.rasterPosValid = true;
}

void resetLighting(GlContext* gc) {
  GlLightingState& lighting = gc->state.lighting;
  lighting.colorMaterialFace = GL_FRONT_AND_BACK;
  lighting.colorMaterialParam = GL_AMBIENT_AND_DIFFUSE;
  lighting.shadeModel = GL_SMOOTH;
  lighting.model.ambient = kDarkGrey;
  for (GlMaterial& material : lighting.materials) material = kDefaultMaterial;
  for (GLint i = 0; i < kMaxLights; ++i) {
    lighting.lights[i] = kDefaultLight;
    // The light machine keeps its own eye-space copies, which have to start out equal to the
    // state's.
    gc->light.sources[i].position = kDefaultLight.eyePosition;
    gc->light.sources[i].spotDirection = kDefaultLight.spotDirection;
  }
  // Light 0 alone starts out white; the others stay black and add nothing even when enabled.
  lighting.lights[0].diffuse = lighting.lights[0].specular = kWhite;
}

void resetRasterization(GlContext* gc) {
  GlState& state = gc->state;
  state.point.size = kOnePixel;
  state.line = {.width = kOnePixel, .stipplePattern = 0xFFFF, .stippleRepeat = 1};
  state.polygon.frontMode = state.polygon.backMode = GL_FILL;
  state.polygon.cullFace = GL_BACK;
  state.polygon.frontFace = GL_CCW;
  std::memset(&state.polygonStipple, 0xFF, sizeof state.polygonStipple);
  std::memset(gc->polygon.stipple, 0xFF, sizeof gc->polygon.stipple);
  state.fog.mode = GL_EXP;
  // The inverse range is 1 / (end - start), and with an end of 1 and a start left at 0 that is 1.
  state.fog.density = state.fog.end = state.fog.inverseRange = 1;
  state.hints = {GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE};
}

void resetFragmentOperations(GlContext* gc) {
  GlStencilState& stencil = gc->state.stencil;
  stencil.func = GL_ALWAYS;
  stencil.valueMask = stencil.writeMask = gc->modes.stencilMaximum();
  stencil.failOp = stencil.depthFailOp = stencil.depthPassOp = GL_KEEP;

  gc->state.depth = {.func = GL_LESS, .writeMask = GL_TRUE, .clear = 1};

  GlColorBufferState& color = gc->state.colorBuffer;
  color.alphaFunc = GL_ALWAYS;
  color.blendSource = GL_ONE;
  color.blendDest = GL_ZERO;
  color.logicOp = GL_COPY;
  // Indices are stored in the red channel, so its maximum serves as the write mask for all index
  // bits.
  color.indexMask = gc->modes.rgbMode ? 0 : gc->frontBuffer.redMax;
  color.redMask = color.greenMask = color.blueMask = color.alphaMask = GL_TRUE;
  color.drawBuffer = color.requestedDrawBuffer = gc->modes.doubleBuffer ? GL_BACK : GL_FRONT;

  gc->state.enables.general = kEnableDither;
}

void resetVertexMachine(GlVertexMachine& machine) {
  machine.next = machine.slots;
  for (GlVertex& vertex : machine.slots) vertex.color = &vertex.colors[kFrontFace];
}

void scaleInPlace(GlColor& color) { __glScaleColorf(&color, color.data()); }

}  // namespace

// The processor flags come first because the renderer string depends on them. A false result
// leaves the context partly set up, with the remaining initialisers not run.
bool __glSoftResetContext(GlContext* gc) {
  __glI386GetCPUFlags(gc);
  resetStrings(gc->constants);
  deriveBufferScales(gc);

  gc->beginMode = kNeedsValidation;
  // Everything is marked as changed, so the first validation derives all state and tables instead
  // of relying on zeroes.
  gc->dirty = {kDirtyAll, kDirtyAllTables};
  gc->renderMode = GL_RENDER;
  gc->feedback.type = GL_2D;
  gc->select.nameTop = gc->select.nameStack;

  resetVertexMachine(gc->vertex);
  resetCurrentValues(gc);
  resetLighting(gc);
  resetRasterization(gc);
  resetFragmentOperations(gc);

  if (!__glInitEvaluatorState(gc)) return false;
  __glInitTextureState(gc);
  __glInitTransformState(gc);
  __glInitPixelState(gc);
  if (!__glInitVertexArrayState(gc)) return false;
  __glInitVertexCacheState(gc);
  return true;
}

// Material ambient, diffuse and specular stay unscaled because lighting multiplies them by light
// colours that are scaled here. At a scale of 255, 0.2 ambient light on 0.2 material gives 51 *
// 0.2 = 10.2; scaling both would give 2601. Emission is added without such a product, so it is
// scaled itself.
void __glContextSetColorScales(GlContext* gc) {
  if (gc->modes.rgbMode) {
    scaleInPlace(*gc->state.current.rasterPos.color);
    scaleInPlace(gc->state.current.scaledColor);
  }
  GlLightingState& lighting = gc->state.lighting;
  scaleInPlace(lighting.model.ambient);
  for (GlMaterial& material : lighting.materials) scaleInPlace(material.emission);
  for (GlLight& light : lighting.lights) {
    scaleInPlace(light.ambient);
    scaleInPlace(light.diffuse);
    scaleInPlace(light.specular);
  }
}
