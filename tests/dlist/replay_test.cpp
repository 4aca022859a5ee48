// A list leaves the same state and the same pixels as its commands do when they are given directly.
#include <cmath>

#include "support/gl_test.h"

namespace {

// The functions are plain pointers, so the scripts cannot capture anything; data that they pass to
// GL is local to the call and gone by the time that a list is replayed.
struct Script {
  const char* name;
  void (*commands)();
  void (*before)() = [] {};  // Never recorded.
};

void lightScene() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

void textureScene() {
  const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // The image has one level, and the default filter would need the smaller ones too.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
}

// A regular primitive, of the sort that is packed. Longer than the vertex cache.
template <GLenum kMode, bool kColors, bool kNormals, bool kTexture>
void ribbon() {
  glBegin(kMode);
  // Every vertex is given the same set of attributes in the same order. The x runs from 1 to 1 +
  // 79 * 0.37, about 30.2, and so stays inside the 32-pixel window.
  for (int i = 0; i < 80; ++i) {
    if (kTexture) glTexCoord2f(i / 40.0f, i % 2);
    if (kColors) glColor3f(i / 80.0f, 1, i % 2);
    if (kNormals) glNormal3f(std::sin(i * 0.02f), 0, std::cos(i * 0.02f));
    glVertex3f(1 + i * 0.37f, i % 2 ? 29 - i * 0.1f : 2 + i * 0.1f, 0.5f);
  }
  glEnd();
}

// Its normals turn from the eye to away from it halfway along.
void halfTurnedRibbon() {
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 80; ++i) {
    glColor3f(1, i / 80.0f, 0);
    glNormal3f(0, 0, i < 40 ? 1 : -1);
    glVertex3f(1 + i * 0.37f, i % 2 ? 29 : 2, 0.5f);
  }
  glEnd();
}

void triangle(GLfloat x, GLfloat y) {
  glBegin(GL_TRIANGLES);
  glVertex3f(x, y, 0);
  glVertex3f(x + 8, y, 0);
  glVertex3f(x, y + 8, 0);
  glEnd();
}

void materials() {
  const GLfloat red[] = {1, 0, 0, 0.5}, glow[] = {0, 0, 0.25, 1}, indexes[] = {1, 2, 3};
  // Integer material colours are scaled so that INT32_MAX is 1.0; this is an opaque green.
  const GLint green[] = {0, INT32_MAX, 0, INT32_MAX};
  // The calls mix faces, parameters and argument types with no vertex between them. However a list
  // combines them, the materials read back for each face must be those of the direct calls.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
  glMaterialiv(GL_FRONT, GL_SPECULAR, green);
  glMateriali(GL_FRONT, GL_SHININESS, 3);
  glMaterialfv(GL_FRONT, GL_EMISSION, glow);
  glMaterialfv(GL_BACK, GL_COLOR_INDEXES, indexes);
  // Has normals but no colours, so under lighting its look comes from the materials set above.
  ribbon<GL_TRIANGLE_STRIP, false, true, false>();
}

const Script kScripts[] = {
    {"attributes of every width",
     [] {
       const GLshort normal[] = {1, -2, 32767};
       glColor3b(127, 0, 64);
       glNormal3sv(normal);
       glTexCoord1s(3);
       glEdgeFlag(GL_FALSE);
       glIndexub(9);
       glRasterPos3d(4, 5, 0.25);
       glRects(2, 2, 9, 9);
       glColor4d(0.1, 0.9, 0.3, 0.4);
       glRectd(12, 2, 20, 9);
     }},
    {"scalars and vectors",
     [] {
       // The plane keeps x >= 6. The shear is written column by column, so its 0.5 adds half of y
       // to x.
       const GLdouble plane[] = {1, 0, 0, -6}, shear[] = {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
       const GLfloat color[] = {0.5, 0.25, 1, 1};
       const GLushort map[] = {0, 40000, 65535};
       glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
       glClipPlane(GL_CLIP_PLANE1, plane);
       glEnable(GL_CLIP_PLANE1);
       glLineStipple(3, 0xABCD);
       glMultMatrixd(shear);
       glFogfv(GL_FOG_COLOR, color);
       glFogf(GL_FOG_START, 0.5);
       glPixelMapusv(GL_PIXEL_MAP_R_TO_R, 3, map);
       glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 10);
       glTexGendv(GL_S, GL_OBJECT_PLANE, plane);
       glDepthRange(0.25, 0.75);
       glRecti(0, 0, 16, 16);
       const GLfloat corners[] = {16, 16, 30, 30}, ambient[] = {0.5, 0, 1, 1};
       glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
       glEnable(GL_LIGHTING);
       glRectfv(corners, corners + 2);
     }},
    {"images, under the unpack modes of their own time",
     [] {
       const GLubyte bits[] = {0xF0, 0x0F, 0x3C}, rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
       const GLushort packed[] = {0xF0FF};
       GLubyte stipple[128];
       for (int i = 0; i < 128; ++i) stipple[i] = i * 37;
       // The three images and the stipple below are packed without padding. The alignment becomes
       // 8 later in the script, and glPixelStorei takes effect at once even while a list is open.
       // When the list is called the alignment is therefore already 8, and images unpacked at that
       // time would be read with the wrong row length.
       glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
       glRasterPos2i(3, 3);
       glBitmap(8, 3, 0, 0, 9, 0, bits);
       // An empty bitmap draws nothing but still moves the raster position, here up by 4, so a
       // list must not drop it.
       glBitmap(0, 0, 0, 0, 0, 4, nullptr);
       glDrawPixels(1, 3, GL_RGB, GL_UNSIGNED_BYTE, rgb);
       glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT, packed);
       glPolygonStipple(stipple);
       glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
       glEnable(GL_POLYGON_STIPPLE);
       glRecti(0, 16, 32, 32);
     }},
    {"texture images",
     [] {
       const GLubyte cyan[] = {0, 255, 255};
       // A null pointer is valid here and defines an image without contents, so recording it must
       // not read from it.
       glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_FLOAT, nullptr);
       textureScene();
       glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, cyan);
       ribbon<GL_TRIANGLE_STRIP, false, false, true>();
     }},
    {"a one-dimensional texture image",
     [] {
       const GLubyte ramp[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}, white[] = {255, 255};
       glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
       glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, ramp);
       // Replaces the third texel, blue until now, with white.
       glTexSubImage1D(GL_TEXTURE_1D, 0, 2, 1, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, white);
       glEnable(GL_TEXTURE_1D);
       ribbon<GL_TRIANGLE_STRIP, false, false, true>();
     }},
    {"a paletted texture",
     [] {
       const GLubyte indexes[] = {0, 1}, palette[] = {255, 0, 0, 0, 255, 0}, blue[] = {0, 0, 255};
       extension<void(GLenum, GLenum, GLsizei, GLenum, GLenum, const void*)>("glColorTableEXT")(
           GL_TEXTURE_2D, GL_RGB8, 2, GL_RGB, GL_UNSIGNED_BYTE, palette);
       // Changes entry 1 from green to blue after the table is loaded, so the two updates have to
       // be replayed in this order.
       extension<void(GLenum, GLsizei, GLsizei, GLenum, GLenum, const void*)>("glColorSubTableEXT")(
           GL_TEXTURE_2D, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, blue);
       glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 2, 1, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
                    indexes);
       ribbon<GL_TRIANGLE_STRIP, false, false, true>();
     },
     textureScene},
    {"evaluators",
     [] {
       // Each point is three coordinates and a filler of -1, which the strides of 8 and 4 step
       // over.
       const GLdouble corners[] = {2, 2, 0, -1, 2, 30, 0, -1, 30, 4, 0, -1, 20, 20, 0, -1};
       glMap2d(GL_MAP2_VERTEX_3, 0, 1, 8, 2, 0, 1, 4, 2, corners);
       glEnable(GL_MAP2_VERTEX_3);
       glMapGrid2d(2, 0, 1, 3, 0, 1);
       glEvalMesh2(GL_LINE, 0, 2, 0, 3);

       // Strides wider than the points, which the list packs tight.
       const GLfloat shades[] = {1, 0, 0, 1, 9, 0, 0, 1, 1, 9, 0, 1, 0, 1, 9, 0, 0, 1, 1, 9};
       const GLdouble arc[] = {4, 28, 0, 9, 16, 36, 0, 9, 28, 28, 0, 9};
       glMap2f(GL_MAP2_COLOR_4, 0, 1, 5, 2, 0, 1, 10, 2, shades);
       glEnable(GL_MAP2_COLOR_4);
       glEvalMesh2(GL_FILL, 0, 2, 0, 3);
       glMap1d(GL_MAP1_VERTEX_3, 0, 1, 4, 3, arc);
       glMap1f(GL_MAP1_COLOR_4, 0, 1, 5, 2, shades);
       glEnable(GL_MAP1_VERTEX_3);
       glEnable(GL_MAP1_COLOR_4);
       glMapGrid1f(8, 0, 1);
       glEvalMesh1(GL_LINE, 0, 8);
     }},
    {"texture priorities, a name without a texture among them",
     [] {
       // The setup binds name 5, so that is the texture whose priority the state reads back: 0.25.
       // Name 9 has no texture and must be passed over without upsetting the one after it.
       const GLuint names[] = {9, 5};
       const GLclampf priorities[] = {0.5f, 0.25f};
       glPrioritizeTextures(2, names, priorities);
       glRecti(0, 0, 8, 8);
     },
     [] { glBindTexture(GL_TEXTURE_2D, 5); }},
    {"arrays",
     [] {
       const GLshort corners[] = {1, 1, 30, 3, 9, 28};
       glVertexPointer(2, GL_SHORT, 0, corners);
       glEnable(GL_VERTEX_ARRAY);
       // The vertices must be taken from the array while the list is compiled, because corners is
       // gone when the list is called.
       glDrawArrays(GL_TRIANGLES, 0, 3);
     }},
    {"a packed primitive in one colour, fogged at its vertices",
     ribbon<GL_TRIANGLE_STRIP, false, false, false>, [] { glColor3f(1, 0.5, 0), glEnable(GL_FOG); }},
    {"packed colours", ribbon<GL_TRIANGLE_STRIP, true, false, false>},
    {"a packed, stippled line loop", ribbon<GL_LINE_LOOP, true, false, false>,
     [] { glEnable(GL_LINE_STIPPLE), glLineStipple(1, 0x3F07); }},
    {"packed normals", ribbon<GL_QUAD_STRIP, false, true, false>, lightScene},
    {"packed colours and normals, half of them culled", halfTurnedRibbon,
     [] { glEnable(GL_CULL_VERTEX_EXT); }},
    {"packed colours and normals, sphere-mapped", ribbon<GL_TRIANGLE_STRIP, true, true, true>,
     [] {
       textureScene();
       glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
       glEnable(GL_TEXTURE_GEN_S);
     }},
    {"packed colours as a material", ribbon<GL_TRIANGLE_STRIP, true, true, true>,
     [] { lightScene(), textureScene(), glEnable(GL_COLOR_MATERIAL); }},
    {"the current colour between packed primitives",
     [] { triangle(0, 0), glColor3f(1, 0, 0), triangle(10, 0), glColor3f(0, 0, 1), triangle(20, 0); }},
    {"attributes of primitives that are out of sight",
     [] {
       glRecti(0, 0, 4, 4);
       // Moves all that follows out of the 32-pixel window. Its vertices can be skipped, but the
       // ribbon's last colour, normal and texture coordinates must still become the current ones.
       // The rectangle drawn before it keeps the picture from being all black.
       glTranslatef(100, 0, 0);
       triangle(0, 0);
       ribbon<GL_TRIANGLE_STRIP, true, true, true>();
     }},
    {"an attribute after the last vertex",
     [] { glBegin(GL_POINTS), glColor3f(1, 0, 0), glVertex3f(5, 5, 0), glColor3f(0, 1, 0), glEnd(); }},
    {"merged materials", materials, lightScene},
    {"merged materials under colour material", materials, [] { lightScene(), glEnable(GL_COLOR_MATERIAL); }},
};

std::vector<GLfloat> observableState() {
  std::vector<GLfloat> state;
  // Each query gets 16 zeroed floats, enough for a matrix, and whatever it does not write stays
  // equal in both runs. The pointer is good until the next insertion, which may move the vector,
  // so it is passed straight to the query.
  const auto room = [&state] { return &*state.insert(state.end(), 16, 0.0f); };
  // The order gives the number in a failure message: 0 to 11 are these, 12 to 23 the materials
  // with front before back, then the light, the texture priority, the object plane and the pixel
  // map.
  for (GLenum name : {GL_CURRENT_COLOR, GL_CURRENT_NORMAL, GL_CURRENT_TEXTURE_COORDS, GL_CURRENT_INDEX,
                      GL_EDGE_FLAG, GL_CURRENT_RASTER_POSITION, GL_MODELVIEW_MATRIX, GL_FOG_COLOR,
                      GL_FOG_START, GL_DEPTH_RANGE, GL_LINE_STIPPLE_PATTERN, GL_LINE_STIPPLE_REPEAT}) {
    glGetFloatv(name, room());
  }
  for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS, GL_COLOR_INDEXES}) {
    for (GLenum face : {GL_FRONT, GL_BACK}) glGetMaterialfv(face, name, room());
  }
  glGetLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, room());
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, room());
  glGetTexGenfv(GL_S, GL_OBJECT_PLANE, room());
  glGetPixelMapfv(GL_PIXEL_MAP_R_TO_R, room());
  return state;
}

class Replay : public GlTest {
 protected:
  void expectSameAsDirect(const Script& script, const Format& format, GLenum mode) {
    SCOPED_TRACE(script.name);
    open(format);
    script.before();
    script.commands();
    const std::vector<GLfloat> expectedState = observableState();
    const Image expected = image();
    // At least one pixel must be drawn; two black pictures would match without proving anything.
    EXPECT_LT(expected.count(kBlack), 32 * 32);

    // Opened anew so that the list starts from the same defaults as the direct run, with nothing
    // left over from it.
    open(format);
    script.before();
    glNewList(1, mode);
    script.commands();
    glEndList();
    // Compiling alone must leave the window black, and the call then draws. With
    // GL_COMPILE_AND_EXECUTE the picture is already there, and a call would apply the script's
    // relative changes, such as its matrix products, a second time.
    if (mode == GL_COMPILE) {
      EXPECT_EQ(image().count(kBlack), 32 * 32);
      glCallList(1);
    }
    EXPECT_NO_GL_ERROR();
    EXPECT_IMAGE(image(), expected);
    // Read after the picture has matched against the direct run, in the same order as there, so
    // that the two vectors line up.
    const std::vector<GLfloat> state = observableState();
    for (size_t i = 0; i < state.size(); ++i)
      EXPECT_NEAR(state[i], expectedState[i], 1e-5) << "query " << i / 16;
  }
};

}  // namespace

TEST_F(Replay, CompiledListsMatchTheirCommands) {
  for (const Script& script : kScripts) expectSameAsDirect(script, {}, GL_COMPILE);
}

TEST_F(Replay, SoDoTheyOnTheChip) {
  for (const Script& script : kScripts) expectSameAsDirect(script, {.doubleBuffer = true}, GL_COMPILE);
}

TEST_F(Replay, SoDoTheyWithoutTheVertexCache) {
  // The machine is booted with this setting before any context is opened, so every script in the
  // loop runs under it.
  boot({.environment = {{"__GL_VCACHE", "0"}}});
  for (const Script& script : kScripts) expectSameAsDirect(script, {}, GL_COMPILE);
}

TEST_F(Replay, SoDoTheyWhileBeingCompiled) {
  for (const Script& script : kScripts) expectSameAsDirect(script, {}, GL_COMPILE_AND_EXECUTE);
}

TEST_F(Replay, BadArgumentsRaiseTheirErrorAtEveryCall) {
  // Static, so that the lambdas can use it without a capture and still convert to plain function
  // pointers.
  static const GLfloat values[8] = {};
  const struct {
    void (*command)();
    // Most commands are recorded unchecked, and their error comes when the list runs. The
    // exception is the packed pixel type that does not fit GL_RGBA: it is refused while compiling,
    // so nothing is recorded and the calls raise no error. A glCallList(0) from a list gives
    // GL_INVALID_ENUM, whereas a direct one gives GL_INVALID_VALUE.
    GLenum whenCompiled, whenCalled;
  } cases[] = {
      {[] { glBegin(42); }, GL_NO_ERROR, GL_INVALID_ENUM},
      {[] { glCallList(0); }, GL_NO_ERROR, GL_INVALID_ENUM},
      {[] { glCallLists(0, GL_DOUBLE, nullptr); }, GL_NO_ERROR, GL_NO_ERROR},
      {[] { glPrioritizeTextures(2, nullptr, nullptr); }, GL_NO_ERROR, GL_NO_ERROR},
      {[] { glLineWidth(-1); }, GL_NO_ERROR, GL_INVALID_VALUE},
      {[] { glLightf(GL_LIGHT0, GL_AMBIENT, 1); }, GL_NO_ERROR, GL_INVALID_ENUM},
      {[] { glFogfv(GL_FOG, nullptr); }, GL_NO_ERROR, GL_INVALID_ENUM},
      {[] { glMaterialf(GL_FRONT, GL_SHININESS, 200); }, GL_NO_ERROR, GL_INVALID_VALUE},
      {[] { glPixelMapfv(GL_PIXEL_MAP_R_TO_R, -1, values); }, GL_NO_ERROR, GL_INVALID_VALUE},
      {[] { glMap1f(GL_MAP1_INDEX, 1, 1, 1, 2, values); }, GL_NO_ERROR, GL_INVALID_VALUE},
      {[] { glDrawPixels(1, 1, GL_RGB, GL_BITMAP, values); }, GL_NO_ERROR, GL_INVALID_ENUM},
      {[] { glDrawPixels(1, 1, GL_STENCIL_INDEX, GL_FLOAT, values); }, GL_NO_ERROR, GL_INVALID_OPERATION},
      {[] { glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE_3_3_2_EXT, values); }, GL_INVALID_OPERATION,
       GL_NO_ERROR},
      {[] { glTexImage1D(GL_TEXTURE_1D, 0, 3, 4, 2, GL_RED, GL_FLOAT, values); }, GL_NO_ERROR,
       GL_INVALID_VALUE},
      {[] { glBegin(GL_POINTS), triangle(0, 0); }, GL_NO_ERROR, GL_INVALID_OPERATION},
      {[] {
         // The table claims 2^20 entries, but values holds eight floats, so the size has to be
         // refused before the entries are read.
         extension<void(GLenum, GLenum, GLsizei, GLenum, GLenum, const void*)>("glColorTableEXT")(
             GL_TEXTURE_2D, GL_RGBA8, 1 << 20, GL_RGBA, GL_FLOAT, values);
       },
       GL_NO_ERROR, GL_TABLE_TOO_LARGE_EXT},
  };
  // One context serves all cases, so each must leave it usable. In the case with two glBegins the
  // second one fails, and the triangle's glEnd closes the first.
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    glNewList(1, GL_COMPILE);
    c.command();
    glEndList();
    EXPECT_GL_ERROR(c.whenCompiled);
    // Called twice, since an error must not use up the command or change the list.
    for (int call = 0; call < 2; ++call) {
      glCallList(1);
      EXPECT_GL_ERROR(c.whenCalled);
    }
  }
}

TEST_F(Replay, ClientStateAndProxiesActAtOnce) {
  open();
  glNewList(1, GL_COMPILE);
  glEnable(GL_NORMAL_ARRAY);
  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGB, GL_FLOAT, nullptr);
  GLint width = 0;
  // Asked while the list is still open: the proxy must answer now, as a program uses it to decide
  // which image to send next.
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 8);
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  glEndList();

  // Turned off by hand first. If glEnable had been recorded as well as carried out, the call would
  // turn the array on again.
  glDisable(GL_NORMAL_ARRAY);
  glCallList(1);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
}
