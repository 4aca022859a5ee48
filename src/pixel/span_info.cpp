// Describes an image in memory to the pixel operations: where its first pixel is and how its rows lie.
// Address sums are unsigned, since the store modes may hold any non-negative number.
#include "pixel/span_info.h"

#include "core/context.h"

namespace {

// Clipping will narrow the rectangle, but not the rows in memory.
GlPixelStoreModes withRowLength(GlPixelStoreModes modes, GLint width) {
  // A length of 0 means that rows are as long as the image is wide. The load procedures settle it
  // while info->width is still the full width; deriveLayout repeats it for a side whose modes were
  // written directly.
  if (modes.rowLength == 0) modes.rowLength = width;
  return modes;
}

template <class Data>
void deriveLayout(GlPixelImage<Data>& side, GLint width) {
  // The element sizes and counts come first, because groupSize() and address() below compute with
  // them.
  const GlPixelStoreModes modes = withRowLength(side.modes, width);
  side.elementSize = __glBytesPerElement(side.type);
  side.elements = __glElementsPerGroup(side.format, side.type);
  side.components = componentsOfFormat(side.format);

  const bool bitmap = side.type == GL_BITMAP;
  const GLuint rowLength = modes.rowLength;
  // A bitmap row takes whole bytes: 10 pixels need (10 + 7) / 8 = 2.
  const GLuint rowBytes = bitmap ? (rowLength + kByteBits - 1) / kByteBits : rowLength * side.groupSize();
  // The mask rounds up correctly for a power of two only. Three GL_RGB pixels of unsigned bytes
  // are 9 bytes, and with an alignment of 4 the stride is (9 + 3) & -4 = 12.
  side.rowStride = (rowBytes + modes.alignment - 1) & -modes.alignment;

  const GLuint skipPixels = modes.skipPixels;
  // A skip of 13 pixels in a bitmap gives start bit 5 and leaves column 8, a multiple of 8 as
  // address() requires, which is byte 1.
  side.startBit = bitmap ? skipPixels % kByteBits : 0;
  // address() adds to firstPixel, so it must hold the start of the image before the skips are
  // applied to it.
  side.firstPixel = reinterpret_cast<uintptr_t>(side.image);
  side.firstPixel = reinterpret_cast<uintptr_t>(side.address(skipPixels - side.startBit, modes.skipRows));
}

}  // namespace

void __glInitMemUnpack(GlContext* gc, GlPixelSpanInfo* info, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const void* pixels, bool packed) {
  // The width must be set before the modes are loaded, since it replaces a row length of 0.
  info->width = width;
  info->height = height;
  info->src = {.format = format, .type = type, .image = pixels};
  __glLoadUnpackModes(gc, info, packed);
}

void __glLoadUnpackModes(GlContext* gc, GlPixelSpanInfo* info, bool packed) {
  info->src.modes = withRowLength(packed ? GlPixelStoreModes{} : gc->state.pixel.unpack, info->width);
}

void __glInitImagePack(GlContext* gc, GlPixelSpanInfo* info, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, void* pixels) {
  info->width = width;
  info->height = height;
  info->dst = {.format = format, .type = type, .image = pixels};
  __glLoadPackModes(gc, info);
}

void __glLoadPackModes(GlContext* gc, GlPixelSpanInfo* info) {
  info->dst.modes = withRowLength(gc->state.pixel.pack, info->width);
}

void __glInitUnpacker(GlContext*, GlPixelSpanInfo* info) { deriveLayout(info->src, info->width); }

void __glInitPacker(GlContext*, GlPixelSpanInfo* info) { deriveLayout(info->dst, info->width); }
