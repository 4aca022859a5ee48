// Records the commands that take an image. The image is unpacked at once, since client memory and the
// unpack modes may both change, and is replayed as packed.
#include "core/command.h"
#include "dlist/irregular_commands.h"
#include "dlist/payload.h"
#include "geometry/raster_pos.h"
#include "pixel/client_image.h"
#include "pixel/formats.h"
#include "pixel/pixel_commands.h"
#include "texture/texture_commands.h"

namespace {

// Holds what sizing and unpacking an image need. The pixels stay the client's and are read only
// while the command is being recorded; one-dimensional images and colour tables pass a height of
// 1.
struct ClientImage {
  GLsizei width, height;
  GLenum format, type;
  const void* pixels;
};

// The payload is the image's size in bytes, the scalars, and the image. A null image has no bytes.
template <class... Scalars>
void recordImage(GlContext* gc, GlOpcode opcode, const ClientImage& image, Scalars... scalars) {
  // A null image gets size 0 without its format being looked at, and that 0 is what replayImage
  // later turns back into a null pointer.
  const CheckedSize size =
      image.pixels ? __glImageSize(image.width, image.height, image.format, image.type) : 0;
  // The lambda captures by reference, so it is good only until recordImage returns.
  const auto fill = [&](GLubyte* to) {
    __glFillImage(gc, image.width, image.height, image.format, image.type, image.pixels, to);
  };
  // The size goes in twice: once to make room for the bytes, and once as the first scalar, where
  // replayImage finds it. The payload carries no types, so the scalars that follow must agree in
  // order and width with the template arguments of the matching replayImage call.
  recordFilled<GLubyte>(gc, opcode, kHoldsOther, size, fill, size.value(), scalars...);
}

// Calls replay(gc, scalars..., image).
template <class... Scalars>
const GLubyte* replayImage(GlContext* gc, const GLubyte* bytes, const auto& replay) {
  // The leading size_t is the byte count that recordImage put before the caller's scalars.
  const ArrayPayload<GLubyte, size_t, Scalars...> payload(bytes);
  // The size is split off here, so replay functions see only the command's own arguments. A stored
  // size of 0 replays as a null image, whether or not the client's pointer was null.
  std::apply(
      [&](size_t size, Scalars... scalars) { replay(gc, scalars..., size ? payload.elements : nullptr); },
      payload.scalars);
  // The end is worked out from the stored size alone, so the list can go on to its next command
  // even when the replay function did nothing.
  return payload.endAfter(std::get<0>(payload.scalars));
}

// Whether the image can be sized and unpacked. All else is checked when the list runs.
bool checkImage(GlContext* gc, const ClientImage& image, bool formatAllowed) {
  // The first failure decides the error: a width of -1 with a bad format gives GL_INVALID_VALUE.
  // Zero dimensions pass. The format is tested before pixelTypeError sees it.
  const GLenum error = image.width < 0 || image.height < 0 ? GL_INVALID_VALUE
                       : !formatAllowed                    ? GL_INVALID_ENUM
                                                           : pixelTypeError(image.format, image.type);
  if (error == GL_NO_ERROR) return true;

  // A packed type with the wrong number of components is not recorded at all.
  error == GL_INVALID_OPERATION ? __glSetError(error) : __gllc_Error(gc, error);
  return false;
}

// Shared by the four texture image commands. It appends format and type after the caller's
// scalars, so callers leave them out, yet the replay lists must end in two GLenums.
template <class... Scalars>
void recordTexels(GlOpcode opcode, GLint border, const ClientImage& image, Scalars... scalars) {
  GlContext* gc = currentContext();
  if (border != 0 && border != 1) return __gllc_Error(gc, GL_INVALID_VALUE);
  // The texture commands take colour formats and colour indices; a depth image, which glDrawPixels
  // accepts, is refused here.
  if (!checkImage(gc, image, isColorFormat(image.format) || image.format == GL_COLOR_INDEX)) return;
  recordImage(gc, opcode, image, scalars..., image.format, image.type);
}

// Replays a recorded stipple. A null one leaves the current pattern as it was.
void __gllei_PolygonStipple(GlContext* gc, const GLubyte* stipple) {
  if (!contextOutsideBegin() || !stipple) return;
  // The length is that of the state's own pattern, so the payload must hold at least as much.
  // __gllc_PolygonStipple sees to that by recording a square bitmap of kPolygonStippleSize.
  std::memcpy(&gc->state.polygonStipple, stipple, sizeof gc->state.polygonStipple);
  // Comes after the copy, so that the new pattern is already in the state when the hook runs.
  gc->procs.convertPolygonStipple(gc);
  requestValidation(gc, kDirtyPolygon);
}

// For the colorTable and colorSubTable slots.
template <auto kSlot>
void replayTable(GlContext* gc, GLenum target, GLint formatOrStart, GLsizei width, GLenum format, GLenum type,
                 const GLubyte* table) {
  // Without a validated context the table is skipped, but replayImage still steps over its bytes.
  if (!validatedContext()) return;
  (gc->procs.*kSlot)(gc, target, formatOrStart, width, format, type, table, true);
  requestValidation(gc, kDirtyGeneric | kDirtyPixel);
}

}  // namespace

void APIENTRY __gllc_Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                            GLfloat ymove, const GLubyte* bits) {
  GlContext* gc = currentContext();
  // A bitmap is handled as a colour index image of type GL_BITMAP, which lets it share the sizing
  // and unpacking of the other images. Its format is fixed here, so checkImage is told that it is
  // allowed.
  const ClientImage image = {width, height, GL_COLOR_INDEX, GL_BITMAP, bits};
  if (!checkImage(gc, image, true)) return;
  // The six scalars travel as one GlBitmap, the form that renderBitmap takes. Null bits are
  // recorded too, so xmove and ymove still reach it.
  recordImage(gc, kOpBitmap, image, GlBitmap{width, height, xorig, yorig, xmove, ymove});
}

const GLubyte* ZEL_FASTCALL __glle_Bitmap(GlContext* context, const GLubyte* payload) {
  return replayImage<GlBitmap>(context, payload,
                               [](GlContext* gc, const GlBitmap& bitmap, const GLubyte* bits) {
                                 // The wait comes before validation and happens even if validation
                                 // then fails.
                                 gc->procs.waitIdle(gc);
                                 if (validatedContext()) gc->procs.renderBitmap(gc, &bitmap, bits);
                               });
}

void APIENTRY __gllc_PolygonStipple(const GLubyte* mask) {
  // Format and dimensions are constants, so there is nothing for checkImage to test, and no
  // scalars are needed beyond the size.
  recordImage(currentContext(), kOpPolygonStipple,
              {kPolygonStippleSize, kPolygonStippleSize, GL_COLOR_INDEX, GL_BITMAP, mask});
}

const GLubyte* ZEL_FASTCALL __glle_PolygonStipple(GlContext* gc, const GLubyte* payload) {
  return replayImage<>(gc, payload, __gllei_PolygonStipple);
}

void APIENTRY __gllc_DrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                                const GLvoid* pixels) {
  GlContext* gc = currentContext();
  const ClientImage image = {width, height, format, type, pixels};
  // Only the format's kind and its fit with the type are settled now; an error that depends on
  // state has to wait for the replay.
  if (!checkImage(gc, image, isColorFormat(format) || isIndexFormat(format) || format == GL_DEPTH_COMPONENT))
    return;
  recordImage(gc, kOpDrawPixels, image, width, height, format, type);
}

const GLubyte* ZEL_FASTCALL __glle_DrawPixels(GlContext* gc, const GLubyte* payload) {
  // The pack starts with the context and ends with the image pointer. The added true goes with
  // pixels that were already unpacked at recording, as it does in replayTable.
  return replayImage<GLsizei, GLsizei, GLenum, GLenum>(
      gc, payload, [](auto... arguments) { __glDrawPixels(arguments..., true); });
}

void APIENTRY __gllc_TexImage1D(GLenum target, GLint level, GLint components, GLsizei width, GLint border,
                                GLenum format, GLenum type, const GLvoid* pixels) {
  // OpenGL executes proxy requests at once even while a list is being compiled, so this goes to
  // the immediate table and leaves nothing in the list.
  if (target == GL_PROXY_TEXTURE_1D) {
    return currentContext()->immedDispatch->TexImage1D(target, level, components, width, border, format, type,
                                                       pixels);
  }
  // The width is given twice: in the image, to size the data, and as a scalar, to be replayed. The
  // height of 1 is not recorded, since the replay function takes none.
  recordTexels(kOpTexImage1D, border, {width, 1, format, type, pixels}, target, level, components, width,
               border);
}

const GLubyte* ZEL_FASTCALL __glle_TexImage1D(GlContext* gc, const GLubyte* payload) {
  // The types are target, level, components, width and border, then the format and type that
  // recordTexels added.
  return replayImage<GLenum, GLint, GLint, GLsizei, GLint, GLenum, GLenum>(gc, payload, __gllei_TexImage1D);
}

void APIENTRY __gllc_TexImage2D(GLenum target, GLint level, GLint components, GLsizei width, GLsizei height,
                                GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  // As in the 1D case, a proxy request is answered now and not recorded.
  if (target == GL_PROXY_TEXTURE_2D) {
    return currentContext()->immedDispatch->TexImage2D(target, level, components, width, height, border,
                                                       format, type, pixels);
  }
  recordTexels(kOpTexImage2D, border, {width, height, format, type, pixels}, target, level, components, width,
               height, border);
}

const GLubyte* ZEL_FASTCALL __glle_TexImage2D(GlContext* gc, const GLubyte* payload) {
  return replayImage<GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum>(gc, payload,
                                                                                    __gllei_TexImage2D);
}

void APIENTRY __gllc_TexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                                   GLenum type, const GLvoid* pixels) {
  // Subimages have no border. The 0 only satisfies the check in recordTexels and does not enter
  // the payload.
  recordTexels(kOpTexSubImage1D, 0, {width, 1, format, type, pixels}, target, level, xoffset, width);
}

const GLubyte* ZEL_FASTCALL __glle_TexSubImage1D(GlContext* gc, const GLubyte* payload) {
  return replayImage<GLenum, GLint, GLint, GLsizei, GLenum, GLenum>(gc, payload, __gllei_TexSubImage1D);
}

void APIENTRY __gllc_TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                   GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  recordTexels(kOpTexSubImage2D, 0, {width, height, format, type, pixels}, target, level, xoffset, yoffset,
               width, height);
}

const GLubyte* ZEL_FASTCALL __glle_TexSubImage2D(GlContext* gc, const GLubyte* payload) {
  // Both offsets come before both dimensions, in the order in which __gllc_TexSubImage2D recorded
  // them.
  return replayImage<GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum>(gc, payload,
                                                                                    __gllei_TexSubImage2D);
}

void APIENTRY __gllc_ColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                                   GLenum type, const GLvoid* table) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  const bool proxy = isProxyTarget(target);
  const GLenum error = __glCheckColorTableArgs(gc, target, internalFormat, width, format, type);
  // An oversized table is an error for a real target, but for a proxy it is a valid answer that
  // has to be recorded.
  if (error == GL_TABLE_TOO_LARGE_EXT && proxy) {
    internalFormat = 0;  // Empties the proxy, which is how it reports that the table does not fit.
  } else if (error != GL_NO_ERROR) {
    return __gllc_Error(gc, error == GL_TABLE_TOO_LARGE_EXT ? error : GL_INVALID_ENUM);
  }
  // A proxy holds no texels, so its table pointer is dropped: the payload gets size 0 and replays
  // as null, while width, format and type are kept.
  recordImage(gc, kOpColorTableEXT, {width, 1, format, type, proxy ? nullptr : table}, target, internalFormat,
              width, format, type);
}

const GLubyte* ZEL_FASTCALL __glle_ColorTableEXT(GlContext* gc, const GLubyte* payload) {
  // The internal format was recorded as a GLenum and is read back as a GLint. Both have 32 bits,
  // so the layout agrees, and colorTable and colorSubTable can share replayTable.
  return replayImage<GLenum, GLint, GLsizei, GLenum, GLenum>(gc, payload,
                                                             replayTable<&GlProcTable::colorTable>);
}

void APIENTRY __gllc_ColorSubTableEXT(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                                      const GLvoid* table) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (__glCheckColorSubTableArgs(gc, target, start, count, format, type) != GL_NO_ERROR) {
    return __gllc_Error(gc, GL_INVALID_ENUM);
  }
  // The start and count take the places of formatOrStart and width in replayTable.
  recordImage(gc, kOpColorSubTableEXT, {count, 1, format, type, table}, target, start, count, format, type);
}

const GLubyte* ZEL_FASTCALL __glle_ColorSubTableEXT(GlContext* gc, const GLubyte* payload) {
  return replayImage<GLenum, GLint, GLsizei, GLenum, GLenum>(gc, payload,
                                                             replayTable<&GlProcTable::colorSubTable>);
}
