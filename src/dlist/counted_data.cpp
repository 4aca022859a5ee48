// Records evaluator maps and texture priorities: client arrays whose length the arguments give.
#include "core/context.h"
#include "dlist/irregular_commands.h"
#include "dlist/payload.h"
#include "geometry/map_axis.h"

namespace {

// Copies client arrays into records, so the client may change or free them after the call. Maps
// are checked first, then packed without gaps as floats, which lets the float and double commands
// share one opcode for each dimension. Bad arguments put an error record in the list in place of
// the command. At replay the length is worked out again from the recorded scalars, so both sides
// must use the same size formula.
template <auto kFill, class T>
void compileMap1(GLenum target, GlMapAxis u, GLint stride, const T* points) {
  GlContext* gc = currentContext();
  // The number of components in a control point, or negative for a target that is not a map.
  const GLint k = __glEvalComputeK(target);
  if (k < 0) return __gllc_Error(gc, GL_INVALID_ENUM);
  if (!u.suits(stride, k)) return __gllc_Error(gc, GL_INVALID_VALUE);

  // The client's stride is used up here and not recorded, since the points lie close together
  // afterwards.
  const auto fill = [&](GLfloat* to) { kFill(k, u.order, stride, points, to); };
  // For GL_MAP1_VERTEX_3 with order 4, k is 3 and the record holds 12 floats.
  recordFilled<GLfloat>(gc, kOpMap1f, kHoldsOther, __glMap1_size(k, u.order), fill, target, u);
}

template <auto kFill, class T>
void compileMap2(GLenum target, GlMapAxis u, GLint uStride, GlMapAxis v, GLint vStride, const T* points) {
  GlContext* gc = currentContext();
  const GLint k = __glEvalComputeK(target);
  if (k < 0) return __gllc_Error(gc, GL_INVALID_ENUM);
  // Both axes must pass before the fill, which walks client memory by these strides and orders.
  if (!u.suits(uStride, k) || !v.suits(vStride, k)) return __gllc_Error(gc, GL_INVALID_VALUE);

  const auto fill = [&](GLfloat* to) { kFill(k, u.order, v.order, uStride, vStride, points, to); };
  recordFilled<GLfloat>(gc, kOpMap2f, kHoldsOther, __glMap2_size(k, u.order, v.order), fill, target, u, v);
}

}  // namespace

void APIENTRY __gllc_Map1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                           const GLfloat* points) {
  compileMap1<__glFillMap1f>(target, mapAxis(u1, u2, order), stride, points);
}

void APIENTRY __gllc_Map1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                           const GLdouble* points) {
  compileMap1<__glFillMap1d>(target, mapAxis(u1, u2, order), stride, points);
}

const GLubyte* ZEL_FASTCALL __glle_Map1f(GlContext* gc, const GLubyte* bytes) {
  const ArrayPayload<GLfloat, GLenum, GlMapAxis> payload(bytes);
  const auto [target, u] = payload.scalars;
  const GLint k = __glEvalComputeK(target);
  // While a list is open, immedDispatch points to the saved live table, and otherwise to the
  // dispatch table itself. The stride is k, because the points were packed.
  gc->immedDispatch->Map1f(target, u.start, u.end, k, u.order, payload.elements);
  return payload.endAfter(__glMap1_size(k, u.order));
}

void APIENTRY __gllc_Map2f(GLenum target, GLfloat u1, GLfloat u2, GLint uStride, GLint uOrder, GLfloat v1,
                           GLfloat v2, GLint vStride, GLint vOrder, const GLfloat* points) {
  compileMap2<__glFillMap2f>(target, mapAxis(u1, u2, uOrder), uStride, mapAxis(v1, v2, vOrder), vStride,
                             points);
}

void APIENTRY __gllc_Map2d(GLenum target, GLdouble u1, GLdouble u2, GLint uStride, GLint uOrder, GLdouble v1,
                           GLdouble v2, GLint vStride, GLint vOrder, const GLdouble* points) {
  compileMap2<__glFillMap2d>(target, mapAxis(u1, u2, uOrder), uStride, mapAxis(v1, v2, vOrder), vStride,
                             points);
}

const GLubyte* ZEL_FASTCALL __glle_Map2f(GlContext* gc, const GLubyte* bytes) {
  const ArrayPayload<GLfloat, GLenum, GlMapAxis, GlMapAxis> payload(bytes);
  const auto [target, u, v] = payload.scalars;
  const GLint k = __glEvalComputeK(target);
  // The points of one row along v lie together. With k 3, u order 2 and v order 4, the v stride is
  // 3, the u stride is 12 and the record holds 24 floats.
  gc->immedDispatch->Map2f(target, u.start, u.end, k * v.order, u.order, v.start, v.end, k, v.order,
                           payload.elements);
  return payload.endAfter(__glMap2_size(k, u.order, v.order));
}

// The names come first, then the priorities.
void APIENTRY __gllc_PrioritizeTextures(GLsizei count, const GLuint* names, const GLclampf* priorities) {
  GlContext* gc = currentContext();
  if (count < 0) return __gllc_Error(gc, GL_INVALID_VALUE);
  // This has to precede the recording, since count is recorded too and tells the replay where the
  // priorities start.
  if (!names || !priorities) count = 0;

  const auto fill = [&](GLuint* to) {
    // Names and priorities are both four bytes wide, so one array holds them. With count 3, the
    // names take elements 0 to 2 and the bits of the priorities 3 to 5.
    std::memcpy(to, names, count * sizeof *names);
    std::memcpy(to + count, priorities, count * sizeof *priorities);
  };
  // The doubling is done in CheckedSize, so a huge count cannot wrap around to a small record.
  recordFilled<GLuint>(gc, kOpPrioritizeTextures, kHoldsOther, CheckedSize(count) * 2, fill, count);
}

const GLubyte* ZEL_FASTCALL __glle_PrioritizeTextures(GlContext* gc, const GLubyte* bytes) {
  const ArrayPayload<GLuint, GLsizei> payload(bytes);
  const auto [count] = payload.scalars;
  // The second half is read back as floats without conversion, just as it was copied in.
  gc->dispatch.PrioritizeTextures(count, payload.elements,
                                  reinterpret_cast<const GLclampf*>(payload.elements + count));
  return payload.endAfter(2 * count);
}
