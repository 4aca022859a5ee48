// The commands that describe the application's arrays: the pointer commands in their core and extension
// forms, glInterleavedArrays, and locking.

#include <cstring>
#include <span>

#include "core/command.h"
#include "geometry/element_copies.h"

namespace {

// Stays 0 for a type without a specialization below, and setPointer would then never match a GL
// type against its row.
template <class T>
constexpr GLenum kTypeOf = 0;
template <>
constexpr GLenum kTypeOf<GLbyte> = GL_BYTE;
// Serves GLboolean too, which is the same C type. The edge flag row therefore carries
// GL_UNSIGNED_BYTE, the type that the edge flag commands pass.
template <>
constexpr GLenum kTypeOf<GLubyte> = GL_UNSIGNED_BYTE;
template <>
constexpr GLenum kTypeOf<GLshort> = GL_SHORT;
template <>
constexpr GLenum kTypeOf<GLushort> = GL_UNSIGNED_SHORT;
template <>
constexpr GLenum kTypeOf<GLint> = GL_INT;
template <>
constexpr GLenum kTypeOf<GLuint> = GL_UNSIGNED_INT;
template <>
constexpr GLenum kTypeOf<GLfloat> = GL_FLOAT;
template <>
constexpr GLenum kTypeOf<GLdouble> = GL_DOUBLE;

// One size and type that an array accepts.
struct ElementFormat {
  GLint size;
  GLenum type;
  // The size of one packed element, which becomes the stride when the application gives 0.
  GLsizei bytes;
  // Sends one element through the GL command for this size and type.
  void (*issue)(const void* element);
  GlCopyElementProc copy;
};

// Goes through the entry procedure, so that an open display list records the command.
template <class T, int N, auto kCommand>
void issueElement(const void* element) {
  // The application's pointer and stride may put an element at any address, while the command
  // reads it as an array of T. The copy gives it the alignment that T needs.
  T aligned[N];
  std::memcpy(aligned, element, sizeof aligned);
  kCommand(aligned);
}

// Derives the type, the byte count and the issuing procedure from the same T and N, so that a row
// cannot disagree with itself. Only the command and the copy procedure have to be matched to them
// by hand: three GLshorts give a size of 3, GL_SHORT and 6 bytes.
template <class T, int N, auto kCommand>
constexpr ElementFormat format(GlCopyElementProc copy) {
  return {N, kTypeOf<T>, N * sizeof(T), issueElement<T, N, kCommand>, copy};
}

template <class T, int N, auto kCommand>
constexpr ElementFormat kVertex = format<T, N, kCommand>(CopyVertex<T, N>);
template <class T, auto kCommand>
constexpr ElementFormat kNormal = format<T, 3, kCommand>(CopyNormal<T>);
template <class T, int N, auto kCommand>
constexpr ElementFormat kColor = format<T, N, kCommand>(CopyColor<T, N>);
template <class T, auto kCommand>
constexpr ElementFormat kIndex = format<T, 1, kCommand>(CopyIndex<T>);
template <class T, int N, auto kCommand>
constexpr ElementFormat kTexCoord = format<T, N, kCommand>(CopyTexCoord<T, N>);

// The first row of each table is the array's default.
// clang-format off
constexpr ElementFormat vertex_funcs[] = {
    kVertex<GLfloat, 4, glVertex4fv>,  kVertex<GLfloat, 3, glVertex3fv>,  kVertex<GLfloat, 2, glVertex2fv>,
    kVertex<GLdouble, 4, glVertex4dv>, kVertex<GLdouble, 3, glVertex3dv>, kVertex<GLdouble, 2, glVertex2dv>,
    kVertex<GLint, 4, glVertex4iv>,    kVertex<GLint, 3, glVertex3iv>,    kVertex<GLint, 2, glVertex2iv>,
    kVertex<GLshort, 4, glVertex4sv>,  kVertex<GLshort, 3, glVertex3sv>,  kVertex<GLshort, 2, glVertex2sv>,
};

// Every row has size 3, the size that the normal commands pass, so a failed search here can only
// be about the type.
constexpr ElementFormat normal_funcs[] = {
    kNormal<GLfloat, glNormal3fv>, kNormal<GLdouble, glNormal3dv>, kNormal<GLint, glNormal3iv>,
    kNormal<GLshort, glNormal3sv>, kNormal<GLbyte, glNormal3bv>,
};

// Only sizes 3 and 4 occur, so a colour array of size 2 is refused with GL_INVALID_VALUE whatever
// its type.
constexpr ElementFormat color_funcs[] = {
    kColor<GLfloat, 4, glColor4fv>,   kColor<GLfloat, 3, glColor3fv>,
    kColor<GLubyte, 4, glColor4ubv>,  kColor<GLubyte, 3, glColor3ubv>,
    kColor<GLdouble, 4, glColor4dv>,  kColor<GLdouble, 3, glColor3dv>,
    kColor<GLbyte, 4, glColor4bv>,    kColor<GLbyte, 3, glColor3bv>,
    kColor<GLshort, 4, glColor4sv>,   kColor<GLshort, 3, glColor3sv>,
    kColor<GLushort, 4, glColor4usv>, kColor<GLushort, 3, glColor3usv>,
    kColor<GLint, 4, glColor4iv>,     kColor<GLint, 3, glColor3iv>,
    kColor<GLuint, 4, glColor4uiv>,   kColor<GLuint, 3, glColor3uiv>,
};

constexpr ElementFormat index_funcs[] = {
    kIndex<GLfloat, glIndexfv>, kIndex<GLdouble, glIndexdv>, kIndex<GLint, glIndexiv>,
    kIndex<GLshort, glIndexsv>, kIndex<GLubyte, glIndexubv>,
};

// The search compares both size and type, so apart from the first row the order has no effect on
// which row is found.
constexpr ElementFormat tex_coord_funcs[] = {
    kTexCoord<GLfloat, 4, glTexCoord4fv>, kTexCoord<GLdouble, 4, glTexCoord4dv>,
    kTexCoord<GLfloat, 3, glTexCoord3fv>, kTexCoord<GLdouble, 3, glTexCoord3dv>,
    kTexCoord<GLfloat, 2, glTexCoord2fv>, kTexCoord<GLdouble, 2, glTexCoord2dv>,
    kTexCoord<GLfloat, 1, glTexCoord1fv>, kTexCoord<GLdouble, 1, glTexCoord1dv>,
    kTexCoord<GLint, 4, glTexCoord4iv>,   kTexCoord<GLshort, 4, glTexCoord4sv>,
    kTexCoord<GLint, 3, glTexCoord3iv>,   kTexCoord<GLshort, 3, glTexCoord3sv>,
    kTexCoord<GLint, 2, glTexCoord2iv>,   kTexCoord<GLshort, 2, glTexCoord2sv>,
    kTexCoord<GLint, 1, glTexCoord1iv>,   kTexCoord<GLshort, 1, glTexCoord1sv>,
};
// clang-format on

constexpr ElementFormat edge_flag_funcs[] = {format<GLboolean, 1, glEdgeFlagv>(CopyEdgeFlag)};

// Ties an array's place in the client state to the formats it accepts. With the pointer to member,
// one setPointer can serve all the arrays. The span refers to a table of static lifetime and
// copies nothing.
struct ArrayKind {
  GlVertexArray GlVertexArrayState::*array;
  std::span<const ElementFormat> formats;
};

constexpr ArrayKind kVertexArray = {&GlVertexArrayState::vertex, vertex_funcs};
constexpr ArrayKind kNormalArray = {&GlVertexArrayState::normal, normal_funcs};
constexpr ArrayKind kColorArray = {&GlVertexArrayState::color, color_funcs};
constexpr ArrayKind kIndexArray = {&GlVertexArrayState::index, index_funcs};
constexpr ArrayKind kTexCoordArray = {&GlVertexArrayState::texCoord, tex_coord_funcs};
constexpr ArrayKind kEdgeFlagArray = {&GlVertexArrayState::edgeFlag, edge_flag_funcs};

// An array without a pointer is never read, even while it is enabled.
GlVertexArray describeArray(const ElementFormat& format, GLsizei stride, const void* pointer) {
  // The effective stride and the application's own are kept apart: three floats with stride 0 are
  // stored as stride 12 and userStride 0. The count starts at 0, and setCountedPointer fills it in
  // afterwards. A null pointer swaps only the issuing procedure for one that does nothing; the
  // copy procedure stays that of the format.
  return {.pointer = pointer,
          .size = format.size,
          .type = format.type,
          .stride = stride ? stride : format.bytes,
          .userStride = stride,
          .count = 0,
          .issue = pointer ? format.issue : __glNop<const void*>,
          .copy = format.copy};
}

// The common path of the pointer commands, with or without a count, and of glInterleavedArrays. It
// stores a description only after the stride, size and type have been accepted, so an error here
// leaves the array as it was. Nothing is read through the pointer.
void setPointer(const ArrayKind& kind, GLint size, GLenum type, GLsizei stride, const void* pointer) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (stride < 0) return __glSetError(GL_INVALID_VALUE);

  // The error depends on how far the search got. If no row has the size, it stays
  // GL_INVALID_VALUE, as for a vertex array of size 5. Once a row has the size but another type,
  // it becomes GL_INVALID_ENUM, as for size 3 with GL_BYTE.
  GLenum error = GL_INVALID_VALUE;
  for (const ElementFormat& format : kind.formats) {
    if (format.size != size) continue;
    if (format.type == type) {
      // Replaces the whole description, including any count that an earlier EXT command left.
      gc->vertexArray.client.*kind.array = describeArray(format, stride, pointer);
      return requestValidation(gc, kDirtyVertexArray);
    }
    error = GL_INVALID_ENUM;
  }
  __glSetError(error);
}

void setCountedPointer(const ArrayKind& kind, GLint size, GLenum type, GLsizei stride, GLsizei count,
                       const void* pointer) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (count < 0) return __glSetError(GL_INVALID_VALUE);
  // Has to come before the count is stored, since describeArray sets it to 0.
  setPointer(kind, size, type, stride, pointer);
  (gc->vertexArray.client.*kind.array).count = count;
}

// An array of size 0 is absent. Texture coordinates always come first.
struct GlInterleavedFormat {
  // The number of components of each array. Every size in the table must also have a row in that
  // array's format table, because place relies on setPointer to accept it.
  GLint texCoordSize, colorSize, normalSize, vertexSize;
  // Only colours vary in type; the other arrays are floats. It is 0 where there is no colour, and
  // is not looked at then.
  GLenum colorType;
  // In bytes from the start of a vertex. In GL_T2F_C4F_N3F_V3F two texture floats fill bytes 0 to
  // 7, so the colour starts at 8, the normal at 8 + 16 = 24 and the position at 24 + 12 = 36.
  GLuint colorOffset, normalOffset, vertexOffset;
  // The bytes of one whole vertex, used when the application gives a stride of 0. In the example
  // above it is 36 + 12 = 48.
  GLsizei stride;
};

// Indexed by format - GL_V2F.
// clang-format off
constexpr GlInterleavedFormat interleavedFormats[] = {
    {0, 0, 0, 2, 0,                 0,  0,  0,  8},  // GL_V2F
    {0, 0, 0, 3, 0,                 0,  0,  0, 12},  // GL_V3F
    {0, 4, 0, 2, GL_UNSIGNED_BYTE,  0,  0,  4, 12},  // GL_C4UB_V2F
    {0, 4, 0, 3, GL_UNSIGNED_BYTE,  0,  0,  4, 16},  // GL_C4UB_V3F
    {0, 3, 0, 3, GL_FLOAT,          0,  0, 12, 24},  // GL_C3F_V3F
    {0, 0, 3, 3, 0,                 0,  0, 12, 24},  // GL_N3F_V3F
    {0, 4, 3, 3, GL_FLOAT,          0, 16, 28, 40},  // GL_C4F_N3F_V3F
    {2, 0, 0, 3, 0,                 0,  0,  8, 20},  // GL_T2F_V3F
    {4, 0, 0, 4, 0,                 0,  0, 16, 32},  // GL_T4F_V4F
    {2, 4, 0, 3, GL_UNSIGNED_BYTE,  8,  0, 12, 24},  // GL_T2F_C4UB_V3F
    {2, 3, 0, 3, GL_FLOAT,          8,  0, 20, 32},  // GL_T2F_C3F_V3F
    {2, 0, 3, 3, 0,                 0,  8, 20, 32},  // GL_T2F_N3F_V3F
    {2, 4, 3, 3, GL_FLOAT,          8, 24, 36, 48},  // GL_T2F_C4F_N3F_V3F
    {4, 4, 3, 4, GL_FLOAT,         16, 32, 44, 60},  // GL_T4F_C4F_N3F_V4F
};
// clang-format on

void setLock(GlContext* gc, bool locked, GLint first, GLsizei count) {
  GlVertexArrayState& client = gc->vertexArray.client;
  client.locked = locked;
  client.lockFirst = first;
  client.lockCount = count;
  // Locking and unlocking both change the vertex array state, so both ask for validation.
  requestValidation(gc, kDirtyVertexArray);
}

}  // namespace

void __glInitClientArrays(GlVertexArrayState* client) {
  *client = {};
  // Clearing alone would leave the arrays without a format. Each gets its default row, packed and
  // with no pointer, so a colour array starts as four floats with stride 16. The calls of
  // describeArray bypass setPointer, which needs a current context and would request validation.
  for (const ArrayKind* kind :
       {&kVertexArray, &kNormalArray, &kColorArray, &kIndexArray, &kTexCoordArray, &kEdgeFlagArray}) {
    // The -> binds tighter than the ->*, so this picks the member that kind->array names out of
    // *client.
    client->*kind->array = describeArray(kind->formats.front(), 0, nullptr);
  }
}

void APIENTRY __glim_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  setPointer(kVertexArray, size, type, stride, pointer);
}

// The command has no size argument. Passing the one size in the table leaves an unknown type to
// end in GL_INVALID_ENUM, never in GL_INVALID_VALUE.
void APIENTRY __glim_NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  setPointer(kNormalArray, 3, type, stride, pointer);
}

void APIENTRY __glim_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  setPointer(kColorArray, size, type, stride, pointer);
}

void APIENTRY __glim_IndexPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  setPointer(kIndexArray, 1, type, stride, pointer);
}

void APIENTRY __glim_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  setPointer(kTexCoordArray, size, type, stride, pointer);
}

// Size and type are both fixed and match the single row, so only the stride can be refused.
void APIENTRY __glim_EdgeFlagPointer(GLsizei stride, const GLvoid* pointer) {
  setPointer(kEdgeFlagArray, 1, GL_UNSIGNED_BYTE, stride, pointer);
}

void APIENTRY __glim_VertexPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                                      const GLvoid* pointer) {
  setCountedPointer(kVertexArray, size, type, stride, count, pointer);
}

void APIENTRY __glim_NormalPointerEXT(GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer) {
  setCountedPointer(kNormalArray, 3, type, stride, count, pointer);
}

void APIENTRY __glim_ColorPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                                     const GLvoid* pointer) {
  setCountedPointer(kColorArray, size, type, stride, count, pointer);
}

void APIENTRY __glim_IndexPointerEXT(GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer) {
  setCountedPointer(kIndexArray, 1, type, stride, count, pointer);
}

void APIENTRY __glim_TexCoordPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                                        const GLvoid* pointer) {
  setCountedPointer(kTexCoordArray, size, type, stride, count, pointer);
}

void APIENTRY __glim_EdgeFlagPointerEXT(GLsizei stride, GLsizei count, const GLboolean* pointer) {
  setCountedPointer(kEdgeFlagArray, 1, GL_UNSIGNED_BYTE, stride, count, pointer);
}

// Checks stride and format before it changes anything, then rebuilds the set of enabled arrays and
// describes each array of the format through setPointer.
void APIENTRY __glim_InterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (stride < 0) return __glSetError(GL_INVALID_VALUE);
  if (!inEnumRange(format, GL_V2F, GL_T4F_C4F_N3F_V4F)) return __glSetError(GL_INVALID_ENUM);

  // The range check above keeps the index within the table, whose rows must stay in the order of
  // the GL constants.
  const GlInterleavedFormat& row = interleavedFormats[format - GL_V2F];
  // A reference, so that place sets its bits straight in the client state.
  GLuint& enables = gc->vertexArray.client.enables;
  // Enables and describes one array, or skips it when the format lacks it.
  const auto place = [&](GlArrayBits bit, const ArrayKind& kind, GLint size, GLenum type, GLuint offset) {
    if (size == 0) return;
    enables |= bit;
    // The sum is formed on integers because the base may be null, where pointer arithmetic would
    // not be defined.
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer) + offset;
    // A stride of 0 must be replaced here by that of the whole vertex. Passed on as it is, it
    // would make setPointer treat each array as packed by itself: the positions of GL_C3F_V3F
    // would be 12 bytes apart instead of 24.
    setPointer(kind, size, type, stride ? stride : row.stride, reinterpret_cast<const void*>(address));
  };

  // Must precede the calls of place, which add their bits to it. Arrays that the format lacks end
  // up disabled, and so do the index and edge flag arrays, which no format holds.
  enables = 0;
  place(kArrayTexCoord, kTexCoordArray, row.texCoordSize, GL_FLOAT, 0);
  place(kArrayColor, kColorArray, row.colorSize, row.colorType, row.colorOffset);
  place(kArrayNormal, kNormalArray, row.normalSize, GL_FLOAT, row.normalOffset);
  // Every format has positions, so this call always reaches setPointer, and its request for
  // validation covers the new enables too.
  place(kArrayVertex, kVertexArray, row.vertexSize, GL_FLOAT, row.vertexOffset);
}

void APIENTRY __glim_LockArraysEXT(GLint first, GLsizei count) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (first < 0 || count < 0) return __glSetError(GL_INVALID_VALUE);
  // Locks do not nest: a second one is an error and leaves the first range in force. A count of 0
  // is accepted and still counts as locked.
  if (gc->vertexArray.client.locked) return __glSetError(GL_INVALID_OPERATION);
  setLock(gc, true, first, count);
}

void APIENTRY __glim_UnlockArraysEXT() {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!gc->vertexArray.client.locked) return __glSetError(GL_INVALID_OPERATION);
  // Clears the range along with the flag, so that no old one stays behind.
  setLock(gc, false, 0, 0);
}
