// glDrawPixels, glReadPixels and glCopyPixels: their argument checks, and the way to the operations.
#include "pixel/pixel_commands.h"

#include "core/command.h"
#include "geometry/select_feedback.h"
#include "pixel/formats.h"

namespace {

constexpr GLenum legalIf(bool condition) { return condition ? GL_NO_ERROR : GL_INVALID_OPERATION; }

// The callers join these checks with &&, so the first failure stops the rest. At most one error is
// recorded per command, and the order of the checks decides which one.
bool accept(GLenum error) {
  if (error != GL_NO_ERROR) __glSetError(error);
  return error == GL_NO_ERROR;
}

bool acceptSize(GLsizei width, GLsizei height) {
  return accept(width < 0 || height < 0 ? GL_INVALID_VALUE : GL_NO_ERROR);
}

// GL_COLOR_INDEX passes in both modes, because a context in RGB mode turns indices into colours.
// Colour formats are legal in RGB mode only.
GLenum drawFormatError(const GlContextModes& modes, GLenum format) {
  if (format == GL_COLOR_INDEX || format == GL_DEPTH_COMPONENT) return GL_NO_ERROR;
  if (format == GL_STENCIL_INDEX) return legalIf(modes.haveStencil);
  return isColorFormat(format) ? legalIf(modes.rgbMode) : GL_INVALID_ENUM;
}

// For colour this is the reverse of drawing: indices can be read only when the framebuffer holds
// indices, while colour formats are accepted in both modes.
GLenum readFormatError(const GlContextModes& modes, GLenum format) {
  switch (format) {
    case GL_COLOR_INDEX: return legalIf(!modes.rgbMode);
    case GL_STENCIL_INDEX: return legalIf(modes.haveStencil);
    case GL_DEPTH_COMPONENT: return legalIf(modes.haveDepth);
    default: return isColorFormat(format) ? GL_NO_ERROR : GL_INVALID_ENUM;
  }
}

// GL_NONE for an unknown type.
GLenum formatOfCopy(const GlContextModes& modes, GLenum type) {
  switch (type) {
    case GL_COLOR: return modes.rgbMode ? GL_RGBA : GL_COLOR_INDEX;
    case GL_DEPTH: return GL_DEPTH_COMPONENT;
    case GL_STENCIL: return GL_STENCIL_INDEX;
    default: return GL_NONE;
  }
}

// Whether a rectangle at the raster position is to be drawn. If so, the chip has finished its work.
bool readyToRender(GlContext* gc, GlVertexProc feedback) {
  GlCurrentState& current = gc->state.current;
  if (!current.rasterPosValid) return false;
  // Feedback comes before the test for GL_RENDER, so the rectangle is reported although nothing is
  // drawn. With an invalid raster position neither happens, and selection mode just returns false.
  if (gc->renderMode == GL_FEEDBACK) feedback(gc, &current.rasterPos);
  if (gc->renderMode != GL_RENDER) return false;
  gc->procs.waitIdle(gc);
  return true;
}

}  // namespace

bool __glCheckDrawPixelArgs(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type) {
  return acceptSize(width, height) && accept(drawFormatError(gc->modes, format)) &&
         accept(pixelTypeError(format, type));
}

bool __glCheckReadPixelArgs(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type) {
  // Worked out first but accepted last, so a negative width together with a bad type yields
  // GL_INVALID_VALUE. GL_BITMAP is legal here for index formats only: with GL_RGBA it gives
  // GL_INVALID_OPERATION.
  const GLenum typeError = type == GL_BITMAP ? legalIf(isIndexFormat(format)) : pixelTypeError(format, type);
  return acceptSize(width, height) && accept(readFormatError(gc->modes, format)) && accept(typeError);
}

void __glDrawPixels(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                    const void* pixels, bool packed) {
  if (gc->beginMode == kInsideBegin) return __glSetError(GL_INVALID_OPERATION);
  // Must precede the use of `procs` below, because validation is what chooses the drawPixels slot.
  validateIfNeeded(gc);
  if (!__glCheckDrawPixelArgs(gc, width, height, format, type)) return;
  // A null image has nothing to read; feedback still reports the rectangle.
  if (readyToRender(gc, __glFeedbackDrawPixels) && pixels)
    gc->procs.drawPixels(gc, width, height, format, type, pixels, packed);
}

void APIENTRY __glim_DrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                                const GLvoid* pixels) {
  __glDrawPixels(currentContext(), width, height, format, type, pixels, false);
}

void APIENTRY __glim_ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                GLvoid* pixels) {
  GlContext* gc = validatedContext();
  // The null test comes last, so bad arguments still record their error when there is no memory to
  // write to.
  if (!gc || !__glCheckReadPixelArgs(gc, width, height, format, type) || !pixels) return;
  gc->procs.waitIdle(gc);
  gc->procs.readPixels(gc, x, y, width, height, format, type, pixels);
}

void APIENTRY __glim_CopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  const GLenum format = formatOfCopy(gc->modes, type);
  // A copy obeys the rules of a read, so GL_DEPTH without a depth buffer is GL_INVALID_OPERATION.
  // An unknown type arrives as GL_NONE, which is no colour format and ends as GL_INVALID_ENUM.
  if (!acceptSize(width, height) || !accept(readFormatError(gc->modes, format))) return;
  if (readyToRender(gc, __glFeedbackCopyPixels)) gc->procs.copyPixels(gc, x, y, width, height, format);
}
