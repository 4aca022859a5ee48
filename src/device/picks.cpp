// Decides which primitives the chip can draw in the current state, and sends the others to software.

#include "device/picks.h"

#include <bit>

#include "core/picks.h"
#include "device/device_info.h"
#include "device/register_image.h"
#include "device/surface.h"
#include "geometry/clip.h"
#include "geometry/primitive_assembly.h"
#include "raster/fragment_operations.h"
#include "raster/render_traps.h"
#include "raster/triangle.h"
#include "zel64/registers.h"

namespace {

constexpr uint32_t kHwPrimitives = kHwTriangles | kHwLines;

// Bits of the vertex arrays' lock mask.
constexpr GLuint kLineModes = 1 << GL_LINES | 1 << GL_LINE_LOOP | 1 << GL_LINE_STRIP;
constexpr GLuint kPolygonModes = 1 << GL_TRIANGLES | 1 << GL_TRIANGLE_STRIP | 1 << GL_TRIANGLE_FAN |
                                 1 << GL_QUADS | 1 << GL_QUAD_STRIP | 1 << GL_POLYGON;

// One pitch register, in whole pixels, serves colour and depth, and the clip register is narrow. The chip
// dithers by the surface's columns, so a surface that starts before the window would put the dither out of
// step with the window's.
bool surfaceSuitsChip(const GlContext* gc) {
  const GlZelContext& device = gc->device;
  const auto hasPitch = [pitch = GLint(device.triState.raster.pitch)](const GlBufferHeader& buffer) {
    return buffer.drawableBuffer->pitch == pitch * buffer.drawableBuffer->elementSize;
  };
  const GLint lastColumn = device.surfaceLead + gc->window.width - 1;
  if (device.surfaceLead != 0 && gc->inMode(kModeDither)) return false;
  return renderSurfaceIsSet(gc) && hasPitch(*gc->buffers.draw) &&
         (!gc->modes.haveDepth || hasPitch(gc->depthBuffer)) && lastColumn <= GLint{zel64::kClipColumnMask};
}

bool chipCanDraw(const GlContext* gc) {
  const GlBufferSelection& buffers = gc->buffers;
  if (gc->renderMode != GL_RENDER || gc->modes.colorIndexMode) return false;
  if (buffers.drawFlags == 0 || buffers.drawBoth || gc->inMode(kModeWriteMask)) return false;
  if ((buffers.drawFlags & kFrontBufferBit) && !__glZelDeviceInfo.forcePrimaryPitch) return false;
  if ((buffers.drawFlags & ~buffers.chipFlags) || !surfaceSuitsChip(gc)) return false;
  // The chip knows two depth formats, and nothing of the z-count.
  return !gc->inMode(kModeDepthTest) || gc->modes.depthBits == 16 || gc->modes.depthBits == 32;
}

// The chip does not know which parts of the front buffer are visible, and only triangles can be clipped
// to those beforehand.
bool __glZelPickHWLines(const GlContext* gc) {
  return gc->enabled(kEnableLineSmooth) && gc->state.line.width.aliased <= 1 &&
         !gc->inMode(kModeTexture | kModeStencilTest | kModeSlowFog | kModeLineStipple | kModeDrawsFront);
}

// The chip's patterns are anchored at the surface's origin, which is the window's top left corner, and GL's
// at its lower left, so the match depends on the window's height.
bool pickStipple(GlContext* gc) {
  gc->device.stippleMode = zel64::kDrawSolid;
  if (!gc->inMode(kModePolygonStipple)) return true;
  if (gc->dirty.state & kDirtyPolygonStipple) gc->procs.convertPolygonStipple(gc);

  // Bit 31 of each row becomes the surface's column 0.
  const GlWindow& window = gc->window;
  const GLint firstColumn = window.biasedX - gc->device.surfaceLead;
  GLuint rows[kPolygonStippleSize];
  for (GLint y = 0; y < kPolygonStippleSize; ++y) {
    rows[y] = std::rotl(polygonStippleRow(gc, window.biasedY + y), firstColumn);
  }
  return GetHwStipple(rows, &gc->device.stippleMode);
}

bool __glZelPickHWTriangles(GlContext* gc) {
  if (gc->inMode(kModeStencilTest | kModeSlowFog) || gc->enabled(kEnablePolygonSmooth)) return false;
  if (gc->inMode(kModeTexture) && !(gc->device.hwFlags & kHwTexture)) return false;
  return pickStipple(gc);
}

// The bits that lines and triangles derive alike.
uint32_t pipeIndex(const GlContext* gc, uint32_t oldIndex, GLuint offsetEnable) {
  uint32_t index = oldIndex & kPipeIndexDepth32;
  if (gc->inMode(kModeSmoothColor)) index |= kPipeIndexGouraud;
  if (gc->inMode(kModeBlend | kModeAlphaTest | kModeAlphaNeeded)) index |= kPipeIndexAlpha;
  if (gc->enabled(offsetEnable)) index |= kPipeIndexOffset;
  return index;
}

// The procedure that picks a triangle's face and colours and then calls the fill, which is the chip's.
GlTriangleProc pickTriangleSetup(GlContext* gc) {
  if (!pickPolygonFaces(gc)) return __glDontRenderTriangle;
  setCullRegister(gc);

  // Polygons that are drawn as lines or points never reach the chip's culling.
  const GlTriangleProc setup = chooseTriangleRenderer(gc);
  if (setup != __glRenderTriangle) gc->polygon.cullFace = kNoFace;
  if (!gc->inMode(kModeDrawsFront)) return setup;
  gc->procs.renderTriangleDirect = setup;
  return __glClipAndRenderTriangle;
}

}  // namespace

bool __glZelPickPhase1Procs(GlContext* gc) {
  if (!__glGenericPickPhase1Procs(gc)) return false;

  uint32_t& hwFlags = gc->device.hwFlags;
  const uint32_t before = hwFlags & kHwPrimitives;
  hwFlags &= ~kHwPrimitives;
  if (chipCanDraw(gc)) {
    __glZelPickTextureProcs(gc);
    if (__glZelPickHWLines(gc)) hwFlags |= kHwLines;
    if (__glZelPickHWTriangles(gc)) hwFlags |= kHwTriangles;
  }
  // Even a small change, or the loss of a surface, can move a primitive from one road to the other.
  if ((hwFlags & kHwPrimitives) != before) gc->dirty.state |= kDirtyGeneric;
  return true;
}

void __glZelPickPhase2Procs(GlContext* gc) { __glGenericPickPhase2Procs(gc); }

void __glZelPickBufferProcs(GlContext* gc) {
  __glGenericPickBufferProcs(gc);
  if (renderSurfaceIsSet(gc)) return;
  __glZelUpdateSurfaceInfo(gc);
  __glZelSetRenderSurface(gc);
}

GLint __glZelPickDepthProcs(GlContext* gc) {
  const GLint index = gc->modes.haveDepth ? __glGenericPickDepthProcs(gc) : 0;
  setDepthRegisters(gc);
  return index;
}

void __glZelPickLineProcs(GlContext* gc) {
  GlZelContext& device = gc->device;
  if (!(device.hwFlags & kHwLines)) return __glGenericPickLineProcs(gc);

  __glPickLineHandlers(gc);
  gc->procs.renderLineTriangle = __glRenderLineTriangle;
  device.linePipeIndex = pipeIndex(gc, device.linePipeIndex, kEnableOffsetLine) | kPipeIndexLineSmooth;
}

void __glZelPickTriangleProcs(GlContext* gc) {
  GlZelContext& device = gc->device;
  if (!(device.hwFlags & kHwTriangles)) return __glGenericPickTriangleProcs(gc);

  __glPickPolygonHandlers(gc);
  device.triPipeIndex = pipeIndex(gc, device.triPipeIndex, kEnableOffsetFill);
  if (gc->inMode(kModeTexture)) device.triPipeIndex |= kPipeIndexTexture;

  GlProcTable& procs = gc->procs;
  procs.renderTriangleReal = pickTriangleSetup(gc);
  procs.renderTriangle = procs.renderTriangleTrap = __glRenderTriangleAsyncTrap;
}

// What the chip draws touches no buffer, so it needs no render lock.
void __glZelVPickVertexArrayProcs(GlContext* gc) {
  __glGenericPickVertexArrayProcs(gc);
  const uint32_t hwFlags = gc->device.hwFlags;
  // In the modes GL_LINE and GL_POINT a polygon may still end in software.
  const bool filled = gc->state.polygon.frontMode == GL_FILL && gc->state.polygon.backMode == GL_FILL;
  if ((hwFlags & kHwTriangles) && filled) gc->vertexArray.lockMask &= ~kPolygonModes;
  if (hwFlags & kHwLines) gc->vertexArray.lockMask &= ~kLineModes;
}

void __glZelPickVcacheProcs(GlContext* gc) { __glGenericPickVcacheProcs(gc); }
