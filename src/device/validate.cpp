// The context's validate procedure: runs the two phases, completes the register image, and installs the
// chip's renderers behind their traps.

#include "device/device_info.h"
#include "device/picks.h"
#include "device/register_image.h"
#include "device/renderers.h"
#include "device/surface.h"
#include "geometry/draw_vertexes.h"
#include "raster/line.h"
#include "raster/render_traps.h"
#include "raster/triangle.h"

namespace {

uint32_t withNullBit(uint32_t pipeIndex, const GlZelContext& device) {
  return device.nullPipeMask ? pipeIndex | kPipeIndexNull : pipeIndex & ~kPipeIndexNull;
}

// These two answer the procedure for strips of their kind.

GlDrawVertexesProc installTriangleRenderer(GlContext* gc) {
  GlZelContext& device = gc->device;
  device.triPipeIndex = withNullBit(device.triPipeIndex, device);
  const auto [pipe, renderer] = vexaTriPipeLookup[device.triPipeIndex];
  setTrianglePipe(gc, pipe);
  installTriangleFill(gc, renderer);

  if (__glZelDeviceInfo.virtualSetup() || gc->procs.renderTriangleReal != __glRenderSmoothTriangle ||
      (device.triPipeIndex & (kPipeIndexOffset | kPipeIndexNull))) {
    return __glDrawVertexes_Tstrip;
  }
  return device.triPipeIndex & kPipeIndexTexture ? __glZelRenderTriStripSmoothTGZB
                                                 : __glZelRenderTriStripSmoothGZB;
}

GlDrawVertexesProc installLineRenderer(GlContext* gc) {
  GlZelContext& device = gc->device;
  device.linePipeIndex = withNullBit(device.linePipeIndex, device);
  const auto [pipe, renderer] = vexaLinePipeLookup[device.linePipeIndex];
  setLinePipe(gc, pipe);

  GlProcTable& procs = gc->procs;
  const bool flatFog = gc->inMode(kModeCheapFog) && !gc->inMode(kModeSmoothShading);
  procs.renderLineInner = renderer;
  procs.renderLineReal = flatFog ? __glRenderFlatFogLine : renderer;
  procs.renderLine = procs.renderLineTrap = __glRenderLineAsyncTrap;

  if (flatFog || (device.linePipeIndex & kPipeIndexNull)) return __glDrawVertexes_Lstrip;
  return LineStripsLookup[device.linePipeIndex];
}

void installRenderers(GlContext* gc) {
  const uint32_t hwFlags = gc->device.hwFlags;
  if (hwFlags & (kHwTriangles | kHwLines)) {
    setFragmentRegisters(gc);
    __glZelSetHWClipping(gc);
  }

  // The generic strip procedures meet the waiting traps of single primitives, so no strip trap waits.
  GlVertexArrayMachine& arrays = gc->vertexArray;
  arrays.triangleStrip = {__glRenderTriStripAsyncTrap,
                          hwFlags & kHwTriangles ? installTriangleRenderer(gc) : __glDrawVertexes_Tstrip};
  arrays.lineStrip = {__glRenderLineStripAsyncTrap,
                      hwFlags & kHwLines ? installLineRenderer(gc) : __glDrawVertexes_Lstrip};
  arrays.draw[GL_TRIANGLE_STRIP] = arrays.triangleStrip.trap;
  arrays.draw[GL_LINE_STRIP] = arrays.lineStrip.trap;
}

}  // namespace

void __glZelValidate(GlContext* gc) {
  // The drawable must not change between one pick and the next.
  const QuietDrawableLock lock(gc);
  // With only matrices or arrays changed, the chip's registers stand.
  if (!gc->procs.pickPhase1Procs(gc)) return;
  gc->procs.pickPhase2Procs(gc);
  gc->dirty = {};
  gc->device.stateDirty = true;
  installRenderers(gc);
}
