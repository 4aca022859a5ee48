// glReadPixels, and the reads of the framebuffer that fill textures and palettes.
#include "pixel/read_pixels.h"

#include <algorithm>

#include "core/locks.h"
#include "pixel/modifier_chain.h"

namespace {

// Depth and stencil reads lock just their own buffer; other formats lock whatever the current read
// buffer needs.
GLuint readPixelsLockMask(const GlContext* gc, GLenum format) {
  if (format == GL_DEPTH_COMPONENT) return kDepthBufferBit;
  return format == GL_STENCIL_INDEX ? kStencilBufferBit : gc->buffers.readFlags;
}

// Of `length` pixels that start `offset` into a window of `size`, keeps those inside it.
bool clipRun(int64_t offset, GLint size, GLint& length, GLint& skipped) {
  // For offset -3, length 10 and size 5, the run is 0 to 5: 3 pixels are skipped and 5 kept. The
  // sums are 64-bit, so extreme offsets cannot overflow. An empty run leaves both outputs
  // untouched.
  const int64_t begin = std::max<int64_t>(offset, 0);
  const int64_t end = std::min<int64_t>(offset + length, size);
  if (begin >= end) return false;
  skipped = static_cast<GLint>(begin - offset);
  length = static_cast<GLint>(end - begin);
  return true;
}

// In an inverted window GL's row 0 is the last one: with biasedY 100 and height 480 it is 579.
int64_t bottomRow(const GlWindow& window) {
  return window.biasedY + (window.yInverted ? window.height - 1 : 0);
}

}  // namespace

void __glInitReadImageSrcInfo(GlContext* gc, GlPixelSpanInfo* info, GLint x, GLint y, GLsizei width,
                              GLsizei height) {
  info->width = width;
  info->height = height;
  info->src = {.format = gc->modes.rgbMode ? GLenum{GL_RGBA} : GL_COLOR_INDEX, .type = GL_FLOAT};
  info->readX = int64_t{x} + gc->window.biasedX;
  info->readY = bottomRow(gc->window) + int64_t{y} * gc->window.yDirection;
}

bool __glClipReadPixels(GlContext* gc, GlPixelSpanInfo* info) {
  const GlWindow& window = gc->window;
  // Undoes the mapping of __glInitReadImageSrcInfo, which works because the direction is 1 or -1:
  // from bottom row 579, readY 577 gives row 2 again.
  const int64_t row = (info->readY - bottomRow(window)) * window.yDirection;
  GLint skippedPixels, skippedRows;
  // The width is cut in place before the rows are tested, so after a false return `info` must not
  // be used.
  if (!clipRun(info->readX - window.biasedX, window.width, info->width, skippedPixels)) return false;
  if (!clipRun(row, window.height, info->height, skippedRows)) return false;
  info->readX += skippedPixels;
  info->readY += int64_t{skippedRows} * window.yDirection;
  info->dst.skip(skippedPixels, skippedRows);
  return true;
}

void __glSlowPickReadPixels(GlContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, void* pixels) {
  const BufferLock lock(gc, readPixelsLockMask(gc, format));
  GlPixelSpanInfo info;
  __glInitReadImageSrcInfo(gc, &info, x, y, width, height);
  // Takes the uncut size, because a row length of 0 stands for the image's full width. Clipping
  // then moves the skips, and only after that can the packer be initialized.
  __glInitImagePack(gc, &info, width, height, format, type, pixels);
  if (!__glClipReadPixels(gc, &info)) return;
  __glInitPacker(gc, &info);
  PickSpanModifiers(gc, &info, {GlPixelOperation::ReadPixels});
  convertRowsToMemory(gc, &info);
}

void __glGenericPickReadImage(GlContext* gc, GlTextureObject*, GlPixelSpanInfo* info) {
  PickSpanModifiers(gc, info, {GlPixelOperation::ReadImage});
  convertRowsToMemory(gc, info);
}
