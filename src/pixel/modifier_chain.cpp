// Builds the shortest chain of span modifiers that takes an operation's source to its destination, and
// chooses the procedures that read and draw framebuffer rows at its ends.
#include "pixel/modifier_chain.h"

#include "core/context.h"
#include "pixel/framebuffer_spans.h"
#include "pixel/span_modifiers.h"
#include "pixel/transfer.h"

namespace {

using enum GlPixelOperation;

// Textures keep luminance as red, so between these formats there is nothing to convert.
constexpr GLenum withLuminanceAsRed(GLenum format) {
  if (format == GL_LUMINANCE) return GL_RED;
  return format == GL_LUMINANCE_ALPHA ? kFormatRedAlpha : format;
}

constexpr GLenum withRedAsLuminance(GLenum format) {
  if (format == GL_RED) return GL_LUMINANCE;
  return format == kFormatRedAlpha ? GL_LUMINANCE_ALPHA : format;
}

// What a narrow texel's packer takes a texture's format for. A red of its own is repeated in every field:
// for intensity that includes alpha, and luminance is kept only in layouts without one.
constexpr GLenum narrowTexelFormat(GLenum format) {
  // A GL_RED texture goes to the packer as GL_INTENSITY, and a kFormatRedAlpha one as
  // GL_LUMINANCE_ALPHA.
  return format == GL_RED ? GL_INTENSITY : withRedAsLuminance(format);
}

constexpr bool isUnsignedInteger(GLenum type) {
  return type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_SHORT || type == GL_UNSIGNED_INT;
}

constexpr bool isSignedInteger(GLenum type) { return type == GL_BYTE || type == GL_SHORT || type == GL_INT; }

template <class Data>
bool needsSwap(const GlPixelImage<Data>& side) {
  return side.modes.swapBytes && side.elementSize > 1;
}

template <class Data>
bool isMisaligned(const GlPixelImage<Data>& side) {
  // For example, 4-byte elements that start at an address ending in 2 leave a remainder of 2 and
  // count as misaligned. Single bytes never do.
  return side.elementSize > 1 && reinterpret_cast<uintptr_t>(side.image) % side.elementSize != 0;
}

// Appends modifiers in the order in which they will run. Without applyTransfer the summary in
// modifies_ is blank, so every later question about the transfer answers no and the same code
// builds a plain conversion.
class ChainBuilder {
 public:
  ChainBuilder(GlContext* gc, GlPixelSpanInfo* info, GlSpanModifierRequest request)
      : gc_(gc),
        info_(info),
        src_(info->src),
        dst_(info->dst),
        request_(request),
        modifies_(request.applyTransfer ? gc->pixel.modifies : GlTransferSummary{}),
        shrinks_(info->x.shrinks()),
        magnifies_(info->x.magnifies()) {}

  // Shortcuts are tried first. Each one decides whether it applies before it appends or sets
  // anything, so that after a false the general chain starts from an empty list. A new shortcut
  // has to keep to this.
  void build() {
    info_->modifierCount = 0;
    switch (request_.operation) {
      case DrawPixels:
        if (renderBytesThroughTables() || renderIntegersUnconverted()) return;
        fromMemory();
        return toFramebuffer();
      case CopyPixels: fromFramebuffer(); return toFramebuffer();
      case ReadPixels:
        if (readDepthUnconverted()) return;
        // An image read shares the general road but not the depth shortcut.
        [[fallthrough]];
      case ReadImage: fromFramebuffer(); return toMemory();
      case CopyImage:
        if (packTexelsDirectly()) return;
        fromMemory();
        return toMemory();
    }
  }

 private:
  void append(GlSpanModifier modifier) {
    // The pickers may return null where no step is needed, so callers can pass their result on
    // untested.
    if (modifier) info_->modifiers[info_->modifierCount++] = modifier;
  }

  bool transfers(GLenum format) const {
    switch (format) {
      case GL_COLOR_INDEX: return modifies_.index;
      case GL_STENCIL_INDEX: return modifies_.stencil;
      case GL_DEPTH_COMPONENT: return modifies_.depth;
      default: return modifies_.rgba;
    }
  }

  // Whether the pixels have to pass through RGBA, or through the transfer.
  bool converts() const {
    // Copying GL_LUMINANCE to GL_RED without a transfer gives false: both compare as GL_RED, and
    // the components only change type. GL_LUMINANCE to GL_RGBA gives true. Outside CopyImage the
    // answer is always true.
    return request_.operation != CopyImage || transfers(src_.format) ||
           withLuminanceAsRed(src_.format) != withLuminanceAsRed(dst_.format);
  }

  // Indices are never clamped, and the transfer clamps for itself.
  bool clamps() const {
    // Only values from memory can be out of range here, and unsigned integers cannot be even
    // there.
    const bool inMemory = request_.operation == DrawPixels || request_.operation == CopyImage;
    return inMemory && !isUnsignedInteger(src_.type) && !isIndexFormat(src_.format) &&
           !transfers(src_.format);
  }

  // A texel that holds luminance or alpha alone, or both, in one of the chip's colour layouts.
  bool storesNarrowTexels() const {
    return isTexelType(dst_.type) && dst_.components < componentsOfFormat(GL_RGB);
  }

  bool packTexelsDirectly() {
    // The packers store whole texels straight into the destination, so a misaligned one takes the
    // general road, where a last step places the elements.
    if (src_.type != GL_UNSIGNED_BYTE || transfers(src_.format) || isMisaligned(dst_)) return false;
    GlSpanModifier packer = nullptr;
    if (dst_.type == GL_UNSIGNED_BYTE) {
      if (dst_.format == GL_BGRA_EXT) packer = pickPackBGRA8(src_.format);
      // With no packer and nothing to convert, the bytes are right as they stand. The chain may
      // then stay empty, and __glGenericPickCopyImage puts a plain copy into it.
      if (!packer && converts()) return false;
    } else {
      const bool narrow = storesNarrowTexels();
      // A narrow texel needs a source of exactly the matching luminance or alpha format. For
      // kFormatRedAlpha in kTypeArgb4444 that is GL_LUMINANCE_ALPHA, while a GL_RED source for a
      // GL_RED texture fails the test and goes the general way. Wider texels are packed by the
      // source's format instead, and refuse only a lone alpha.
      const bool fits = narrow ? src_.format == withRedAsLuminance(dst_.format) : src_.format != GL_ALPHA;
      if (fits) packer = pickPackTexels(narrow ? narrowTexelFormat(dst_.format) : src_.format, dst_.type);
      if (!packer) return false;
    }
    append(packer);
    if (info_->storeOpaque && src_.components == kChannelCount) append(__glSpanSetOpaqueBGRA8);
    return true;
  }

  // The renderers look each byte up in a table that already includes the transfer, so no floats
  // are needed. Single bytes also need neither swapping nor aligning, which leaves dropping pixels
  // as the only possible step.
  bool renderBytesThroughTables() {
    if (src_.type != GL_UNSIGNED_BYTE) return false;
    GlPixelCache& pixel = gc_->pixel;
    if (src_.format == GL_RGB || src_.format == GL_RGBA) {
      // The modify tables are rebuilt only when they are about to be used and are out of date.
      // Without a transfer the scale tables serve.
      if (modifies_.rgba && !pixel.rgbaModifyValid) __glBuildRGBAModifyTables(gc_);
      info_->lookup = modifies_.rgba ? pixel.rgbaModifyTables : pixel.colorScaleTables;
      render(src_.format == GL_RGB ? kSpanRenderRGBubyte : kSpanRenderRGBAubyte);
    } else if (src_.format == GL_COLOR_INDEX && gc_->modes.rgbMode) {
      // These tables are needed even when the transfer changes nothing, because they are what
      // turns an index into a colour.
      if (!pixel.indexToRgbaValid) __glBuildItoRGBAModifyTables(gc_);
      info_->lookup = pixel.indexToRgbaTables;
      render(kSpanRenderCIubyteAsRGBA);
    } else if (src_.format == GL_COLOR_INDEX) {
      if (modifies_.index && !pixel.indexToIndexValid) __glBuildItoIModifyTables(gc_);
      info_->lookup = modifies_.index ? &pixel.indexToIndexTable : &pixel.indexScaleTable;
      render(kSpanRenderCIubyte);
    } else if (src_.format == GL_STENCIL_INDEX && !modifies_.stencil) {
      render(kSpanRenderStencilUbyte);
    } else {
      return false;
    }
    if (shrinks_) append(pickSkipUbytePixels(src_.components));
    return true;
  }

  bool renderIntegersUnconverted() {
    if (transfers(src_.format)) return false;
    const auto sourceIs = [this](GLenum format, GLenum type) {
      return src_.format == format && src_.type == type;
    };
    if (sourceIs(GL_COLOR_INDEX, GL_UNSIGNED_SHORT)) {
      render(kSpanRenderCIushort);
    } else if (sourceIs(GL_COLOR_INDEX, GL_UNSIGNED_INT)) {
      render(kSpanRenderCIuint);
    } else if (sourceIs(GL_STENCIL_INDEX, GL_UNSIGNED_SHORT)) {
      render(kSpanRenderStencilUshort);
    } else if (sourceIs(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT) && gc_->modes.haveDepth) {
      render(kSpanRenderDepthUint);
    } else {
      return false;
    }
    // The renderers take the integers unconverted but still expect them aligned, in the machine's
    // byte order and already thinned out for a reduced image.
    gatherSourceElements();
    return true;
  }

  // The reader delivers the integers that the destination wants. If they need no swapping or
  // aligning the chain stays empty, and convertRowsToMemory lets the reader write straight into
  // the destination.
  bool readDepthUnconverted() {
    if (dst_.format != GL_DEPTH_COMPONENT || dst_.type != GL_UNSIGNED_INT) return false;
    if (modifies_.depth || !gc_->modes.haveDepth) return false;
    info_->read = __glSpanReadDepthUint2;
    placeDestinationElements();
    return true;
  }

  // By the destination's format, which is what says which buffer is meant.
  void fromFramebuffer() {
    const GlProcTable& procs = gc_->procs;
    // When the image is reduced, the stepped readers drop the surplus pixels while reading, so no
    // modifier has to skip any afterwards.
    if (dst_.format == GL_STENCIL_INDEX) {
      info_->read = shrinks_ ? procs.spanReadStencil : procs.spanReadStencil2;
      if (modifies_.stencil) append(__glSpanModifyStencil);
    } else if (dst_.format == GL_DEPTH_COMPONENT) {
      info_->read = shrinks_ ? procs.spanReadDepth : procs.spanReadDepth2;
      if (modifies_.depth) append(__glSpanModifyDepth);
    } else if (!gc_->modes.rgbMode) {
      info_->read = shrinks_ ? procs.spanReadCI : procs.spanReadCI2;
      transferColorIndices();
    } else {
      info_->read = shrinks_ ? procs.spanReadRGBA : procs.spanReadRGBA2;
      if (!modifies_.rgba) return;
      // The reduction has to come before the transfer. Its scale flag is fixed to true, whatever
      // scaleToFramebuffer says, because these colours come from the framebuffer.
      append(pickReduce(GL_RGBA, true));
      append(pickModifyColor(GL_RGBA, gc_->state.pixel.transfer.mapColor));
    }
  }

  void fromMemory() {
    if (src_.type == GL_BITMAP) {
      // The bitmap unpacker takes over the skipping and the bit order itself, so
      // gatherSourceElements must not run as well.
      append(pickUnpackBitmap(shrinks_, src_.modes.lsbFirst));
    } else {
      gatherSourceElements();
      append(pickUnpack(src_.format, src_.type));
    }
    if (clamps()) append(__glSpanClampPreFloat);
    if (converts()) convertSource();
  }

  // Leaves aligned elements in the machine's byte order, and no more pixels than there are columns.
  void gatherSourceElements() {
    // At most one step is appended, and it does all that is needed. Swapping is tested first and
    // alignment is not looked at then, so the swapping steps have to cope with misaligned
    // elements. Two-byte elements that are both swapped and reduced get pickSwapAndSkipBytes(2).
    const GLint size = src_.elementSize;
    if (needsSwap(src_)) {
      append(shrinks_ ? pickSwapAndSkipBytes(size) : pickSwapBytes(Side::Source, size));
    } else if (isMisaligned(src_)) {
      append(shrinks_ ? pickSlowSkipPixels(size) : pickAlignPixels(Side::Source, size));
    } else if (shrinks_) {
      append(pickSkipPixels(size));
    }
  }

  void convertSource() {
    if (src_.format == GL_COLOR_INDEX) {
      transferColorIndices();
    } else if (src_.format == GL_STENCIL_INDEX) {
      if (modifies_.stencil) append(__glSpanModifyStencil);
    } else if (src_.format == GL_DEPTH_COMPONENT) {
      if (modifies_.depth) append(__glSpanModifyDepth);
    } else if (modifies_.rgba && src_.format != GL_INTENSITY) {
      // The colour transfer is picked by the source's format and takes the place of the expansion,
      // so only one of the two is appended.
      append(pickModifyColor(src_.format, gc_->state.pixel.transfer.mapColor));
    } else {
      append(pickExpand(src_.format, info_->scaleToFramebuffer));
    }
  }

  // The transfer is also the only way from an index to a colour.
  void transferColorIndices() {
    // An index drawn into an RGB buffer has GL_RGBA as its destination format, so the step is
    // appended even if the transfer would leave indices alone. From index to index it is needed
    // only for a real change.
    if (modifies_.index || dst_.format != GL_COLOR_INDEX) append(__glSpanModifyCI);
  }

  void toFramebuffer() {
    const GlProcTable& procs = gc_->procs;
    switch (dst_.format) {
      case GL_COLOR_INDEX: return render({procs.spanRenderCI, procs.spanRenderCI2});
      case GL_STENCIL_INDEX: return render({procs.spanRenderStencil, procs.spanRenderStencil2});
      case GL_DEPTH_COMPONENT: return render({procs.spanRenderDepth, procs.spanRenderDepth2});
      default: return render({procs.spanRenderRGBA, procs.spanRenderRGBA2});
    }
  }

  void render(const GlSpanRenderers& renderers) {
    // Only magnification needs the step array here. A reduced row has already lost its surplus
    // pixels and is drawn one pixel to a column.
    info_->render = magnifies_ ? renderers.stepped : renderers.unit;
  }

  void toMemory() {
    if (converts()) reduceToDestination();
    if (request_.applyTransfer && clamps()) {
      if (isSignedInteger(src_.type)) append(__glSpanClampSigned);
      if (src_.type == GL_FLOAT) append(__glSpanClampPostFloat);
    }
    // Narrow texels are packed in two stages, because their packers start from bytes. Floats for a
    // GL_RED texture in kTypeRgb565 become one byte each, and the GL_INTENSITY packer then spreads
    // that byte over the fields.
    if (storesNarrowTexels()) {
      append(pickPack(dst_.format, GL_UNSIGNED_BYTE, false));
      append(pickPackTexels(narrowTexelFormat(dst_.format), dst_.type));
    } else {
      append(pickPack(dst_.format, dst_.type, dst_.modes.lsbFirst));
    }
    if (info_->storeOpaque) append(__glSpanSetOpaqueBGRA8);
    // This has to come last: convertRowsToMemory gives the real destination only to the final
    // modifier, so the steps before it work in scratch rows.
    placeDestinationElements();
  }

  // Only glReadPixels sums a luminance; textures and palettes take the red.
  void reduceToDestination() {
    // The luminance picker returns null for formats it has no sum for, and these fall back to the
    // ordinary reduction.
    const GlSpanModifier sum = request_.operation == ReadPixels ? pickReduceLuminance(dst_.format) : nullptr;
    append(sum ? sum : pickReduce(dst_.format, info_->scaleToFramebuffer));
  }

  void placeDestinationElements() {
    if (needsSwap(dst_)) {
      append(pickSwapBytes(Side::Destination, dst_.elementSize));
    } else if (isMisaligned(dst_)) {
      append(pickAlignPixels(Side::Destination, dst_.elementSize));
    }
  }

  GlContext* const gc_;
  GlPixelSpanInfo* const info_;
  // Both refer into *info_, so they show its current state, whereas modifies_ is a copy taken at
  // construction.
  const GlPixelImage<const void>& src_;
  const GlPixelImage<void>& dst_;
  const GlSpanModifierRequest request_;
  const GlTransferSummary modifies_;
  const bool shrinks_, magnifies_;
};

}  // namespace

// Both sides and the zoom have to be described beforehand, since they decide every choice. For a
// source in memory info->read is left as it was, and convertRowsToMemory would call it if it were
// set.
void PickSpanModifiers(GlContext* gc, GlPixelSpanInfo* info, GlSpanModifierRequest request) {
  ChainBuilder(gc, info, request).build();
}
