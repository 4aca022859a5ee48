// The table of state changes. Initial values and groups are those of OpenGL 1.1's state tables.
#include "core/settings.h"

#include <cmath>

namespace {

// Each reader in the table hands its getter a buffer filled with a marker and keeps what stands
// before the first marker left over, so the getter itself decides how many values there are. A
// getter that writes four floats yields four doubles, and one that writes nothing yields an empty
// list, which matches no row. Setting rows pair such a reader with a change, and sameValues judges
// what the reader brings back.
template <class T>
Values valuesWrittenBy(const std::function<void(T*)>& get) {
  // The marker is a whole number that float and double both hold exactly, so the search for it can
  // compare exactly. A getter that really answered -12345 would have its list cut short there, so
  // no row may expect that value.
  constexpr T kUntouched = -12345;
  // A matrix is the longest answer at 16 values. The extra slot keeps a marker behind even that
  // one.
  std::vector<T> values(17, kUntouched);
  get(values.data());
  return Values(values.begin(), std::ranges::find(values, kUntouched));
}

// Adapts the getters that take an object as well as a name, such as glGetLightfv, to the
// argumentless form that Setting::read wants. Nothing is read here: the lambda asks the context
// that is current when it is called.
auto indexed(void(APIENTRY* get)(GLenum, GLenum, GLfloat*), GLenum instance, GLenum pname) {
  // Both lambdas capture by value because the outer one outlives this call and its parameters.
  return [=] { return valuesWrittenBy<GLfloat>([=](GLfloat* v) { get(instance, pname, v); }); };
}

// glGetClipPlane takes no parameter name, so it does not fit indexed(). GL keeps the plane in eye
// coordinates, and it reads back as given only because the modelview matrix is the identity when
// the row's change runs.
Values clipPlane2() {
  return valuesWrittenBy<GLdouble>([](GLdouble* v) { glGetClipPlane(GL_CLIP_PLANE2, v); });
}

// The pattern is 32 by 32 bits, or 128 bytes, far more than the 17 slots of valuesWrittenBy, so it
// has a buffer of its own. Two bytes are enough to tell the initial 0xFF, 0xFF from the 0x12, 0x34
// of kStipple.
Values firstStippleBytes() {
  GLubyte bytes[128] = {};
  glGetPolygonStipple(bytes);
  return Values(bytes, bytes + 2);
}

// Builds the row of a switch that starts off: the enum serves both glEnable and the query, which
// goes from 0 to 1. GL_DITHER starts on, so it has a row written out in full. The name is kept as
// a bare pointer and must be a literal, as CAP makes it.
Setting capability(const char* name, GLenum cap, GLbitfield group) {
  // GL_ENABLE_BIT saves these switches in addition to the group each belongs to, so a group of 0
  // still leaves that one.
  return {name, [=] { return query(cap); }, group | GL_ENABLE_BIT, [=] { glEnable(cap); }, {0}, {1}};
}

// All four are sums of powers of two and differ from each other, so they survive float exactly and
// a swapped component shows.
constexpr GLfloat kColor[] = {0.25f, 0.5f, 0.75f, 0.125f};
const Values kColorValues = {0.25, 0.5, 0.75, 0.125};
// Integer colours are scaled so that the largest integer means 1 and the smallest -1, which makes
// these 1, 0, -1 and 0.5 to within the tolerance of sameValues. The light model and material rows
// expect the -1 back, while the fog colour row expects it clamped to 0.
constexpr GLint kIntegerColor[] = {INT32_MAX, 0, INT32_MIN, INT32_MAX / 2};
// Positions and colour indexes are converted without that scaling, so 2 stays 2. The colour index
// row uses just the first three.
constexpr GLint kIntegers[] = {2, 3, 4, 5};
constexpr GLdouble kPlane[] = {1, 2, 3, 4};
constexpr GLubyte kStipple[128] = {0x12, 0x34};

}  // namespace

// Booleans come back as 0 or 1 and enums as their number, so one type serves the whole table. A
// name that GL does not know writes nothing and gives an empty list, besides recording an error.
Values query(GLenum pname) {
  return valuesWrittenBy<GLdouble>([=](GLdouble* v) { glGetDoublev(pname, v); });
}

testing::AssertionResult sameValues(const Values& actual, const Values& expected) {
  // Lists of different length are unequal, so a getter that writes too many or too few values
  // fails as well. The tolerance is absolute: it absorbs 20.3f against 20.3, and a NaN matches
  // nothing because its comparison is false.
  if (std::ranges::equal(actual, expected, [](double a, double b) { return std::abs(a - b) < 1e-3; })) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << testing::PrintToString(actual) << " should be "
                                     << testing::PrintToString(expected);
}

// Fills two fields of a row, name and read. The enum is turned into text before it is expanded, so
// a failure prints GL_FOG_MODE and not a number.
#define GET(pname) #pname, [] { return query(pname); }
// The name leaves out the instance: the back diffuse row is called "glGetMaterialfv GL_DIFFUSE".
// StateTest picks out the material rows by the start of this text, so the getter has to stay in
// front.
#define GET_OF(get, instance, pname) #get " " #pname, indexed(get, instance, pname)
#define CAP(cap, group) capability(#cap, cap, group)
// The lambda captures nothing, so a change can use constants such as kColor but no local variable
// of settings() that would need capturing.
#define DO(...) [] { __VA_ARGS__; }

// The table is built at the first call and shared from then on. Tests apply the rows in order to
// one context, so rows that touch the same state must agree, as the two glLineStipple rows do. The
// raster position must come before the viewport and depth range: 0.5 in a 32-pixel viewport lands
// at (0.5 + 1) * 16 = 24, but in the later viewport of x 1 and width 3 it would land at 3.25.
const std::vector<Setting>& settings() {
  // Several rows pass values out of range on purpose. With 8 stencil bits the reference 300 is
  // clamped to 255, while the mask 0xF0F is cut to 0x0F, or 15, and the clear value -2 becomes
  // 254. The clear colour is clamped to 0 to 1 and the accumulation clear value to -1 to 1.
  constexpr GLbitfield kColorBuffer = GL_COLOR_BUFFER_BIT, kStencil = GL_STENCIL_BUFFER_BIT;
  // The material rows read the back face. Once GL_COLOR_MATERIAL is enabled further down, the
  // current colour flows into the front specular colour chosen by glColorMaterial, which no row
  // reads.
  constexpr GLbitfield kLighting = GL_LIGHTING_BIT;
  // clang-format off
  static const std::vector<Setting> table = {
      {GET(GL_CURRENT_COLOR), GL_CURRENT_BIT, DO(glColor4fv(kColor)), {1, 1, 1, 1}, kColorValues},
      {GET(GL_CURRENT_NORMAL), GL_CURRENT_BIT, DO(glNormal3f(1, 2, 3)), {0, 0, 1}, {1, 2, 3}},
      {GET(GL_CURRENT_TEXTURE_COORDS), GL_CURRENT_BIT, DO(glTexCoord2f(1, 2)), {0, 0, 0, 1}, {1, 2, 0, 1}},
      {GET(GL_EDGE_FLAG), GL_CURRENT_BIT, DO(glEdgeFlag(GL_FALSE)), {1}, {0}},
      {GET(GL_CURRENT_RASTER_POSITION), GL_CURRENT_BIT, DO(glRasterPos3f(0.5f, 0, 0.5f)),
       {0, 0, 0, 1}, {24, 16, 0.75, 1}},
      {GET(GL_POINT_SIZE), GL_POINT_BIT, DO(glPointSize(20.3f)), {1}, {20.3}},
      {GET(GL_LINE_WIDTH), GL_LINE_BIT, DO(glLineWidth(0.3f)), {1}, {0.3}},
      {GET(GL_LINE_STIPPLE_REPEAT), GL_LINE_BIT, DO(glLineStipple(1000, 0x8001)), {1}, {256}},
      {GET(GL_LINE_STIPPLE_PATTERN), GL_LINE_BIT, DO(glLineStipple(1000, 0x8001)), {0xFFFF}, {0x8001}},
      {GET(GL_POLYGON_MODE), GL_POLYGON_BIT, DO(glPolygonMode(GL_BACK, GL_LINE)),
       {GL_FILL, GL_FILL}, {GL_FILL, GL_LINE}},
      {GET(GL_CULL_FACE_MODE), GL_POLYGON_BIT, DO(glCullFace(GL_FRONT)), {GL_BACK}, {GL_FRONT}},
      {GET(GL_FRONT_FACE), GL_POLYGON_BIT, DO(glFrontFace(GL_CW)), {GL_CCW}, {GL_CW}},
      {GET(GL_POLYGON_OFFSET_FACTOR), GL_POLYGON_BIT, DO(glPolygonOffset(2, -3)), {0}, {2}},
      {GET(GL_POLYGON_OFFSET_UNITS), GL_POLYGON_BIT, DO(glPolygonOffset(2, -3)), {0}, {-3}},
      {"stipple", firstStippleBytes, GL_POLYGON_STIPPLE_BIT, DO(glPolygonStipple(kStipple)),
       {0xFF, 0xFF}, {0x12, 0x34}},
      {GET(GL_GREEN_BIAS), GL_PIXEL_MODE_BIT, DO(glPixelTransferf(GL_GREEN_BIAS, 2)), {0}, {2}},
      {GET(GL_ZOOM_Y), GL_PIXEL_MODE_BIT, DO(glPixelZoom(2, 3)), {1}, {3}},
      {GET(GL_READ_BUFFER), GL_PIXEL_MODE_BIT, DO(glReadBuffer(GL_FRONT_LEFT)), {GL_BACK}, {GL_FRONT_LEFT}},
      {GET(GL_UNPACK_ALIGNMENT), 0, DO(glPixelStorei(GL_UNPACK_ALIGNMENT, 2)), {4}, {2}},
      {GET(GL_PIXEL_MAP_G_TO_G_SIZE), 0, DO(glPixelMapfv(GL_PIXEL_MAP_G_TO_G, 4, kColor)), {1}, {4}},
      {GET(GL_SHADE_MODEL), kLighting, DO(glShadeModel(GL_FLAT)), {GL_SMOOTH}, {GL_FLAT}},
      {GET(GL_COLOR_MATERIAL_FACE), kLighting, DO(glColorMaterial(GL_FRONT, GL_SPECULAR)),
       {GL_FRONT_AND_BACK}, {GL_FRONT}},
      {GET(GL_LIGHT_MODEL_AMBIENT), kLighting, DO(glLightModeliv(GL_LIGHT_MODEL_AMBIENT, kIntegerColor)),
       {0.2, 0.2, 0.2, 1}, {1, 0, -1, 0.5}},
      {GET(GL_LIGHT_MODEL_TWO_SIDE), kLighting, DO(glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.1f)), {0}, {1}},
      {GET_OF(glGetLightfv, GL_LIGHT0, GL_SPECULAR), kLighting, DO(glLightfv(GL_LIGHT0, GL_SPECULAR, kColor)),
       {1, 1, 1, 1}, kColorValues},
      {GET_OF(glGetLightfv, GL_LIGHT7, GL_DIFFUSE), kLighting, DO(glLightfv(GL_LIGHT7, GL_DIFFUSE, kColor)),
       {0, 0, 0, 1}, kColorValues},
      {GET_OF(glGetLightfv, GL_LIGHT3, GL_POSITION), kLighting,
       DO(glLightiv(GL_LIGHT3, GL_POSITION, kIntegers)), {0, 0, 1, 0}, {2, 3, 4, 5}},
      {GET_OF(glGetLightfv, GL_LIGHT3, GL_SPOT_CUTOFF), kLighting, DO(glLighti(GL_LIGHT3, GL_SPOT_CUTOFF, 90)),
       {180}, {90}},
      {GET_OF(glGetLightfv, GL_LIGHT3, GL_LINEAR_ATTENUATION), kLighting,
       DO(glLightf(GL_LIGHT3, GL_LINEAR_ATTENUATION, 2)), {0}, {2}},
      {GET_OF(glGetMaterialfv, GL_BACK, GL_DIFFUSE), kLighting,
       DO(glMaterialiv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, kIntegerColor)), {0.8, 0.8, 0.8, 1}, {1, 0, -1, 0.5}},
      {GET_OF(glGetMaterialfv, GL_BACK, GL_EMISSION), kLighting,
       DO(glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kColor)), {0, 0, 0, 1}, kColorValues},
      {GET_OF(glGetMaterialfv, GL_BACK, GL_COLOR_INDEXES), kLighting,
       DO(glMaterialiv(GL_BACK, GL_COLOR_INDEXES, kIntegers)), {0, 1, 1}, {2, 3, 4}},
      {GET(GL_FOG_MODE), GL_FOG_BIT, DO(glFogf(GL_FOG_MODE, GL_LINEAR)), {GL_EXP}, {GL_LINEAR}},
      {GET(GL_FOG_COLOR), GL_FOG_BIT, DO(glFogiv(GL_FOG_COLOR, kIntegerColor)), {0, 0, 0, 0}, {1, 0, 0, 0.5}},
      {GET(GL_FOG_DENSITY), GL_FOG_BIT, DO(glFogf(GL_FOG_DENSITY, -0.0f)), {1}, {0}},
      {GET(GL_FOG_END), GL_FOG_BIT, DO(glFogi(GL_FOG_END, -7)), {1}, {-7}},
      {GET(GL_DEPTH_FUNC), GL_DEPTH_BUFFER_BIT, DO(glDepthFunc(GL_EQUAL)), {GL_LESS}, {GL_EQUAL}},
      {GET(GL_DEPTH_WRITEMASK), GL_DEPTH_BUFFER_BIT, DO(glDepthMask(GL_FALSE)), {1}, {0}},
      {GET(GL_DEPTH_CLEAR_VALUE), GL_DEPTH_BUFFER_BIT, DO(glClearDepth(-1)), {1}, {0}},
      {GET(GL_ACCUM_CLEAR_VALUE), GL_ACCUM_BUFFER_BIT, DO(glClearAccum(-2, -0.5f, 0.5f, 2)),
       {0, 0, 0, 0}, {-1, -0.5, 0.5, 1}},
      {GET(GL_STENCIL_REF), kStencil, DO(glStencilFunc(GL_EQUAL, 300, 0xF0F)), {0}, {255}},
      {GET(GL_STENCIL_VALUE_MASK), kStencil, DO(glStencilFunc(GL_EQUAL, 300, 0xF0F)), {255}, {15}},
      {GET(GL_STENCIL_WRITEMASK), kStencil, DO(glStencilMask(0x133)), {255}, {0x33}},
      {GET(GL_STENCIL_CLEAR_VALUE), kStencil, DO(glClearStencil(-2)), {0}, {254}},
      {GET(GL_STENCIL_PASS_DEPTH_FAIL), kStencil, DO(glStencilOp(GL_ZERO, GL_INVERT, GL_DECR)),
       {GL_KEEP}, {GL_INVERT}},
      {GET(GL_VIEWPORT), GL_VIEWPORT_BIT, DO(glViewport(1, 2, 3, 4)), {0, 0, 32, 32}, {1, 2, 3, 4}},
      {GET(GL_DEPTH_RANGE), GL_VIEWPORT_BIT, DO(glDepthRange(0.75, 0.25)), {0, 1}, {0.75, 0.25}},
      {GET(GL_MATRIX_MODE), GL_TRANSFORM_BIT, DO(glMatrixMode(GL_TEXTURE)), {GL_MODELVIEW}, {GL_TEXTURE}},
      {"clip plane", clipPlane2, GL_TRANSFORM_BIT, DO(glClipPlane(GL_CLIP_PLANE2, kPlane)),
       {0, 0, 0, 0}, {1, 2, 3, 4}},
      {GET(GL_ALPHA_TEST_REF), kColorBuffer, DO(glAlphaFunc(GL_LESS, 2)), {0}, {1}},
      {GET(GL_BLEND_DST), kColorBuffer, DO(glBlendFunc(GL_ONE, GL_SRC_COLOR)), {GL_ZERO}, {GL_SRC_COLOR}},
      {GET(GL_LOGIC_OP_MODE), kColorBuffer, DO(glLogicOp(GL_SET)), {GL_COPY}, {GL_SET}},
      {GET(GL_DRAW_BUFFER), kColorBuffer, DO(glDrawBuffer(GL_LEFT)), {GL_BACK}, {GL_LEFT}},
      {GET(GL_COLOR_WRITEMASK), kColorBuffer, DO(glColorMask(0, 2, 0, 1)), {1, 1, 1, 1}, {0, 1, 0, 1}},
      {GET(GL_COLOR_CLEAR_VALUE), kColorBuffer, DO(glClearColor(-1, 0.5f, 2, 1)), {0, 0, 0, 0}, {0, 0.5, 1, 1}},
      {GET(GL_DITHER), kColorBuffer | GL_ENABLE_BIT, DO(glDisable(GL_DITHER)), {1}, {0}},
      {GET(GL_LINE_SMOOTH_HINT), GL_HINT_BIT, DO(glHint(GL_LINE_SMOOTH_HINT, GL_NICEST)),
       {GL_DONT_CARE}, {GL_NICEST}},
      {GET(GL_MAP2_GRID_DOMAIN), GL_EVAL_BIT, DO(glMapGrid2f(5, 1, 2, 6, 3, 4)), {0, 1, 0, 1}, {1, 2, 3, 4}},
      {GET(GL_LIST_BASE), GL_LIST_BIT, DO(glListBase(9)), {0}, {9}},
      {GET(GL_TEXTURE_BINDING_1D), GL_TEXTURE_BIT, DO(glBindTexture(GL_TEXTURE_1D, 5)), {0}, {5}},
      {GET_OF(glGetTexParameterfv, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_TEXTURE_BIT,
       DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP)), {GL_REPEAT}, {GL_CLAMP}},
      {GET_OF(glGetTexEnvfv, GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR), GL_TEXTURE_BIT,
       DO(glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kColor)), {0, 0, 0, 0}, kColorValues},
      {GET_OF(glGetTexGenfv, GL_T, GL_OBJECT_PLANE), GL_TEXTURE_BIT,
       DO(glTexGendv(GL_T, GL_OBJECT_PLANE, kPlane)), {0, 1, 0, 0}, {1, 2, 3, 4}},
      {GET(GL_SCISSOR_BOX), GL_SCISSOR_BIT, DO(glScissor(4, 3, 2, 1)), {0, 0, 32, 32}, {4, 3, 2, 1}},
      {GET(GL_COLOR_ARRAY), 0, DO(glEnable(GL_COLOR_ARRAY)), {0}, {1}},

      CAP(GL_ALPHA_TEST, kColorBuffer),             CAP(GL_BLEND, kColorBuffer),
      CAP(GL_INDEX_LOGIC_OP, kColorBuffer),         CAP(GL_COLOR_LOGIC_OP, kColorBuffer),
      CAP(GL_DEPTH_TEST, GL_DEPTH_BUFFER_BIT),      CAP(GL_STENCIL_TEST, kStencil),
      CAP(GL_SCISSOR_TEST, GL_SCISSOR_BIT),         CAP(GL_FOG, GL_FOG_BIT),
      CAP(GL_LIGHTING, kLighting),                  CAP(GL_COLOR_MATERIAL, kLighting),
      CAP(GL_LIGHT7, kLighting),                    CAP(GL_POINT_SMOOTH, GL_POINT_BIT),
      CAP(GL_LINE_SMOOTH, GL_LINE_BIT),             CAP(GL_LINE_STIPPLE, GL_LINE_BIT),
      CAP(GL_POLYGON_SMOOTH, GL_POLYGON_BIT),       CAP(GL_CULL_FACE, GL_POLYGON_BIT),
      CAP(GL_POLYGON_OFFSET_POINT, GL_POLYGON_BIT), CAP(GL_POLYGON_OFFSET_LINE, GL_POLYGON_BIT),
      CAP(GL_POLYGON_OFFSET_FILL, GL_POLYGON_BIT),  CAP(GL_NORMALIZE, GL_TRANSFORM_BIT),
      CAP(GL_CLIP_PLANE5, GL_TRANSFORM_BIT),        CAP(GL_AUTO_NORMAL, GL_EVAL_BIT),
      CAP(GL_MAP1_VERTEX_4, GL_EVAL_BIT),           CAP(GL_MAP2_COLOR_4, GL_EVAL_BIT),
      CAP(GL_TEXTURE_2D, GL_TEXTURE_BIT),           CAP(GL_TEXTURE_GEN_Q, GL_TEXTURE_BIT),
      CAP(GL_CULL_VERTEX_EXT, 0),
      CAP(GL_POLYGON_STIPPLE, GL_POLYGON_BIT | GL_POLYGON_STIPPLE_BIT),
  };
  // clang-format on
  return table;
}
