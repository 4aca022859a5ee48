// The pixel operations' share of the procedure table, and of validation.
#include "core/context.h"
#include "core/picks.h"
#include "pixel/client_image.h"
#include "pixel/copy_image.h"
#include "pixel/draw_pixels.h"
#include "pixel/framebuffer_spans.h"
#include "pixel/read_pixels.h"
#include "pixel/transfer.h"

namespace {

// Compares with the identity values exactly: a red scale of 0.5 sets `rgba` alone, and an index
// offset of 1 sets both `index` and `stencil`, which share the shift and offset.
GlTransferSummary summarizeTransfer(const GlPixelTransfer& transfer, bool rgbMode) {
  bool scalesColor = false;
  for (GLint channel = 0; channel < kChannelCount; ++channel) {
    scalesColor |= transfer.scale[channel] != 1 || transfer.bias[channel] != 0;
  }
  const bool movesIndices = transfer.indexShift != 0 || transfer.indexOffset != 0;
  // In RGB mode index data always counts as changed, since it has to become colour even with an
  // identity transfer.
  return {.rgba = transfer.mapColor || scalesColor,
          .index = transfer.mapColor || movesIndices || rgbMode,
          .depth = transfer.depthScale != 1 || transfer.depthBias != 0,
          .stencil = transfer.mapStencil || movesIndices};
}

}  // namespace

void __glInitPixelProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  procs.pickPixelProcs = __glGenericPickPixelProcs;

  // In each pair the slot whose name ends in 2 takes the `unit` variant and the other takes
  // `stepped`. The render slots below follow the same pattern.
  procs.spanReadCI = kSpanReadCI.stepped;
  procs.spanReadCI2 = kSpanReadCI.unit;
  procs.spanReadRGBA = kSpanReadRGBA.stepped;
  procs.spanReadRGBA2 = kSpanReadRGBA.unit;
  procs.spanReadDepth = kSpanReadDepth.stepped;
  procs.spanReadDepth2 = kSpanReadDepth.unit;
  procs.spanReadStencil = kSpanReadStencil.stepped;
  procs.spanReadStencil2 = kSpanReadStencil.unit;

  procs.spanRenderCI = kSpanRenderCI.stepped;
  procs.spanRenderCI2 = kSpanRenderCI.unit;
  procs.spanRenderRGBA = kSpanRenderRGBA.stepped;
  procs.spanRenderRGBA2 = kSpanRenderRGBA.unit;
  procs.spanRenderDepth = kSpanRenderDepth.stepped;
  procs.spanRenderDepth2 = kSpanRenderDepth.unit;
  procs.spanRenderStencil = kSpanRenderStencil.stepped;
  procs.spanRenderStencil2 = kSpanRenderStencil.unit;

  procs.copyImage = __glGenericPickCopyImage;
  procs.storeTexture = __glGenericPickStoreTexture;
  procs.getTexture = __glGenericPickGetTexture;
  procs.readImage = __glGenericPickReadImage;
  procs.convertPolygonStipple = __glConvertStipple;
}

void __glGenericPickPixelProcs(GlContext* gc) {
  gc->buffers.read = gc->state.pixel.readBuffer.resolved == GL_BACK ? &gc->backBuffer : &gc->frontBuffer;

  GlPixelCache& pixel = gc->pixel;
  // The summary must be fresh before the flags are cleared by it. Tables for data that the
  // transfer leaves alone keep their flags; when a later transfer does change that data, its
  // validation passes here and clears them.
  pixel.modifies = summarizeTransfer(gc->state.pixel.transfer, gc->modes.rgbMode);
  if (pixel.modifies.rgba) pixel.rgbaModifyValid = false;
  if (pixel.modifies.index) pixel.indexToIndexValid = pixel.indexToRgbaValid = false;
  for (GLint channel = 0; channel < kChannelCount; ++channel) {
    // Missing components start as 0, or 1 for alpha, and go through the transfer as well, so they
    // depend on its scale and bias and are recomputed here.
    pixel.defaultColor[channel] = transferComponent(gc, channel, channel == kAlphaChannel ? 1 : 0);
  }

  GlProcTable& procs = gc->procs;
  const bool shades = gc->inMode(kModeTexture) || gc->enabled(kEnableFog);
  // Copies the current `procs.store`, so that slot must have been picked before this runs.
  procs.drawPixelsStore = shades ? __glSlowDrawPixelsStore : procs.store;
  procs.drawPixels = __glOptPickDrawPixels;
  procs.readPixels = __glSlowPickReadPixels;
  procs.copyPixels = __glSlowPickCopyPixels;
}
