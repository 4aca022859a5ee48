// The commands that give a vertex, a current attribute or the raster position, in all their types and
// sizes. Each family is one template; the table at the end names its instances.

#include "core/command.h"
#include "geometry/attribute_loads.h"
#include "geometry/vertex_projector.h"

namespace {

template <class T, int N>
void setColor(const T* components) {
  GlContext* gc = currentContext();
  gc->state.current.color = loadColor<T, N>(components);
  // Unlike the other attributes, a new colour has to be passed on through applyColor, which must
  // run after the current colour is stored.
  gc->procs.applyColor(gc);
}

// N goes unused here and in setNormal; it is kept so that the form macros can instantiate every
// family as family<T, N>.
template <class T, int N>
void setIndex(const T* index) {
  currentContext()->state.current.index = loadIndex<T>(index);
}

template <class T, int N>
void setNormal(const T* components) {
  currentContext()->state.current.normal = loadNormal<T>(components);
}

template <class T, int N>
void setTexCoord(const T* components) {
  currentContext()->state.current.texture = loadCoord<T, N>(components);
}

template <class T, int N>
void setRasterPos(const T* components) {
  // The raster position can't be set between glBegin and glEnd, so this family goes through
  // validatedContext and may return early, while the attribute setters above write to the current
  // context at once.
  GlContext* gc = validatedContext();
  if (!gc) return;
  const GlCoord position = loadCoord<T, N>(components);
  const GlProcTable& procs = gc->procs;
  (N == 2 ? procs.rasterPos2 : N == 3 ? procs.rasterPos3 : procs.rasterPos4)(gc, position.data());
}

// Every form ends in one of three entries, so that whoever owns those receives all vertices.
template <class T, int N>
void setVertex(const T* components) {
  // glVertex3d(1, 2, 3) arrives as three doubles, becomes a float position here and goes on to the
  // table's Vertex3fv. The call is made through the table, not to __glim_Vertex3fv directly, so
  // that replacing the entry redirects these forms too.
  const GlCoord position = loadCoord<T, N>(components);
  const GlDispatchTable& table = *currentContext()->immedDispatch;
  (N == 2 ? table.Vertex2fv : N == 3 ? table.Vertex3fv : table.Vertex4fv)(position.data());
}

// The three entries' work while the vertex cache is off.
template <int N>
void assembleVertex(const GLfloat* components) {
  GlContext* gc = currentContext();
  GlVertex* v = gc->vertex.next;
  v->object = loadCoord<GLfloat, N>(components);
  // The flags are assigned, not combined, which drops bits left from the slot's last use, such as
  // kHasTexture. That has to happen before the projection and the saving of attributes work on the
  // vertex.
  v->flags = vertexSizeFlag(N);
  VertexProjector(gc, N).project(v);
  gc->procs.saveVertexAttributes(gc, v);
}

}  // namespace

void APIENTRY __glim_EdgeFlag(GLboolean flag) {
  // Any nonzero flag is stored as the kEdgeFlag bit itself, the same bit that vertex flags use.
  currentContext()->state.current.edgeFlag = flag ? GLuint{kEdgeFlag} : 0;
}

void APIENTRY __glim_EdgeFlagv(const GLboolean* flag) { __glim_EdgeFlag(*flag); }

void APIENTRY __glim_Vertex2fv(const GLfloat* position) { assembleVertex<2>(position); }
void APIENTRY __glim_Vertex3fv(const GLfloat* position) { assembleVertex<3>(position); }
void APIENTRY __glim_Vertex4fv(const GLfloat* position) { assembleVertex<4>(position); }

// clang-format off
#define ZEL_PARAMETERS_1(T) T a
// The count is pasted onto these macro names, so N must reach them as a literal digit from 1 to 4.
#define ZEL_PARAMETERS_2(T) T a, T b
#define ZEL_PARAMETERS_3(T) T a, T b, T c
#define ZEL_PARAMETERS_4(T) T a, T b, T c, T d
#define ZEL_ARGUMENTS_1 a
#define ZEL_ARGUMENTS_2 a, b
#define ZEL_ARGUMENTS_3 a, b, c
#define ZEL_ARGUMENTS_4 a, b, c, d

// The form with separate arguments...
#define ZEL_SCALAR_FORM(name, family, N, T)            \
  void APIENTRY __glim_##name(ZEL_PARAMETERS_##N(T)) { \
    const T components[] = {ZEL_ARGUMENTS_##N};        \
    family<T, N>(components);                          \
  }

// ...and with it the form that takes a pointer.
#define ZEL_FORMS(name, family, N, T) \
  ZEL_SCALAR_FORM(name, family, N, T) \
  void APIENTRY __glim_##name##v(const T* components) { family<T, N>(components); }

// Each type yields two entries: Color3 with GLshort gives __glim_Color3s and __glim_Color3sv.
#define ZEL_SID_FORMS(name, family, N)   \
  ZEL_FORMS(name##s, family, N, GLshort) \
  ZEL_FORMS(name##i, family, N, GLint)   \
  ZEL_FORMS(name##d, family, N, GLdouble)

#define ZEL_SIFD_FORMS(name, family, N) \
  ZEL_SID_FORMS(name, family, N)        \
  ZEL_FORMS(name##f, family, N, GLfloat)

#define ZEL_COLOR_FORMS(N)                       \
  ZEL_SIFD_FORMS(Color##N, setColor, N)          \
  ZEL_FORMS(Color##N##b, setColor, N, GLbyte)    \
  ZEL_FORMS(Color##N##ub, setColor, N, GLubyte)  \
  ZEL_FORMS(Color##N##us, setColor, N, GLushort) \
  ZEL_FORMS(Color##N##ui, setColor, N, GLuint)

// The float form that takes a pointer is left out because __glim_Vertex2fv, 3fv and 4fv are
// defined above by hand. ZEL_SIFD_FORMS would define them a second time, and they would then
// dispatch to themselves instead of assembling the vertex.
#define ZEL_VERTEX_FORMS(N)              \
  ZEL_SID_FORMS(Vertex##N, setVertex, N) \
  ZEL_SCALAR_FORM(Vertex##N##f, setVertex, N, GLfloat)

ZEL_COLOR_FORMS(3)
ZEL_COLOR_FORMS(4)
ZEL_SIFD_FORMS(Index, setIndex, 1)
ZEL_FORMS(Indexub, setIndex, 1, GLubyte)
ZEL_SIFD_FORMS(Normal3, setNormal, 3)
ZEL_FORMS(Normal3b, setNormal, 3, GLbyte)
ZEL_SIFD_FORMS(TexCoord1, setTexCoord, 1)
ZEL_SIFD_FORMS(TexCoord2, setTexCoord, 2)
ZEL_SIFD_FORMS(TexCoord3, setTexCoord, 3)
ZEL_SIFD_FORMS(TexCoord4, setTexCoord, 4)
ZEL_SIFD_FORMS(RasterPos2, setRasterPos, 2)
ZEL_SIFD_FORMS(RasterPos3, setRasterPos, 3)
ZEL_SIFD_FORMS(RasterPos4, setRasterPos, 4)
ZEL_VERTEX_FORMS(2)
ZEL_VERTEX_FORMS(3)
ZEL_VERTEX_FORMS(4)
// clang-format on
