// Defaults, setters and their errors.
#include <cmath>

#include "core/settings.h"

namespace {

using StateTest = GlTest;

// Reads the whole table from the current context, so it finds side effects on any listed state and
// not just on the state a test touched. The viewport and scissor rows hold only in a window of 32
// by 32.
void expectDefaults() {
  for (const Setting& setting : settings())
    EXPECT_TRUE(sameValues(setting.read(), setting.initial)) << setting.name;
}

TEST_F(StateTest, StartsWithTheDefaultsAndKeepsWhatIsSet) {
  // FreshContext keeps a reference to the window, and its own context starts without whatever was
  // set in the window's.
  const FreshContext context(open(kSettingsFormat));
  expectDefaults();
  // All changes are made before the first is read back, so a setter that spills into the state of
  // another row is caught.
  for (const Setting& setting : settings()) setting.change();
  for (const Setting& setting : settings())
    EXPECT_TRUE(sameValues(setting.read(), setting.changed)) << setting.name;
  // Values that GL clamps, such as a stipple factor of 1000, must not count as errors.
  EXPECT_NO_GL_ERROR();
}

// Tries each change between glBegin and glEnd, where GL accepts little more than vertex attributes
// and materials.
TEST_F(StateTest, RefusesEveryChangeButVertexAttributesInsideAPrimitive) {
  const FreshContext context(open(kSettingsFormat));
  for (const Setting& setting : settings()) {
    const std::string name = setting.name;
    // These are the calls GL allows there. Rows saved by GL_CURRENT_BIT alone set vertex
    // attributes, except the raster position, whose setter is refused like the others.
    if (name.starts_with("glGetMaterial") ||
        (setting.groups == GL_CURRENT_BIT && name != "GL_CURRENT_RASTER_POSITION"))
      continue;
    // Every change gets a primitive of its own, without vertices, so nothing is drawn and each
    // error can be told apart.
    glBegin(GL_POINTS);
    setting.change();
    glEnd();
    // The error is read after glEnd because glGetError is itself illegal inside a primitive.
    EXPECT_GL_ERROR(GL_INVALID_OPERATION) << name;
  }
  // The skipped rows were never applied, so the entire table must still show its initial values.
  expectDefaults();
}

// Each call breaks one rule, so the error it records is certain. An unknown buffer such as 0x500
// is a bad enum, whereas GL_RIGHT is a known one that this window lacks, which makes it a bad
// operation. NAN has to be refused although it is not below any limit.
TEST_F(StateTest, BadArgumentsRecordTheirErrorAndChangeNothing) {
  // Static, so that the lambdas can point to it without a capture.
  static constexpr GLfloat kFour[4] = {5, 5, 5, 5};
  const struct {
    const char* text;
    void (*call)();
    GLenum error;
  } cases[] = {
#define REFUSED(error, call) {#call, [] { call; }, GL_##error}
      REFUSED(INVALID_ENUM, glAlphaFunc(GL_ALWAYS + 1, 1)),
      REFUSED(INVALID_ENUM, glBlendFunc(GL_SRC_COLOR, GL_ONE)),
      REFUSED(INVALID_ENUM, glBlendFunc(GL_ZERO, GL_DST_COLOR)),
      REFUSED(INVALID_ENUM, glColorMaterial(GL_FRONT, GL_SHININESS)),
      REFUSED(INVALID_ENUM, glCullFace(GL_LEFT)),
      REFUSED(INVALID_ENUM, glDepthFunc(GL_NEVER - 1)),
      REFUSED(INVALID_ENUM, glDrawBuffer(0x500)),
      REFUSED(INVALID_OPERATION, glDrawBuffer(GL_RIGHT)),
      REFUSED(INVALID_OPERATION, glDrawBuffer(GL_AUX0)),
      REFUSED(INVALID_ENUM, glHint(GL_FOG_HINT + 1, GL_NICEST)),
      REFUSED(INVALID_ENUM, glHint(GL_LINE_SMOOTH_HINT, GL_NICEST + 1)),
      REFUSED(INVALID_VALUE, glLineWidth(0)),
      REFUSED(INVALID_VALUE, glPointSize(NAN)),
      REFUSED(INVALID_ENUM, glLogicOp(GL_SET + 1)),
      REFUSED(INVALID_ENUM, glPolygonMode(GL_LEFT, GL_LINE)),
      REFUSED(INVALID_ENUM, glStencilOp(GL_ZERO, GL_ZERO, GL_ONE)),
      REFUSED(INVALID_ENUM, glFogf(GL_FOG_COLOR, 1)),
      REFUSED(INVALID_ENUM, glFogf(GL_FOG_MODE, 1e30f)),
      REFUSED(INVALID_VALUE, glFogi(GL_FOG_DENSITY, -1)),
      REFUSED(INVALID_ENUM, glLightfv(GL_LIGHT7 + 1, GL_DIFFUSE, kFour)),
      REFUSED(INVALID_ENUM, glLightf(GL_LIGHT3, GL_POSITION, 1)),
      REFUSED(INVALID_VALUE, glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 90.5f)),
      REFUSED(INVALID_VALUE, glLightf(GL_LIGHT3, GL_SPOT_EXPONENT, NAN)),
      REFUSED(INVALID_VALUE, glLighti(GL_LIGHT3, GL_LINEAR_ATTENUATION, -1)),
      REFUSED(INVALID_ENUM, glLightModelf(GL_LIGHT_MODEL_AMBIENT, 1)),
      REFUSED(INVALID_ENUM, glMaterialf(GL_BACK, GL_DIFFUSE, 1)),
      REFUSED(INVALID_ENUM, glMaterialfv(GL_LEFT, GL_DIFFUSE, kFour)),
      REFUSED(INVALID_VALUE, glMaterialf(GL_BACK, GL_SHININESS, NAN)),
      REFUSED(INVALID_ENUM, glEnable(GL_CLIP_PLANE5 + 1)),
      REFUSED(INVALID_ENUM, glIsEnabled(GL_LIGHT7 + 1)),
      REFUSED(INVALID_ENUM, glEnableClientState(GL_BLEND)),
      REFUSED(INVALID_ENUM, glBegin(GL_POLYGON + 1)),
      REFUSED(INVALID_OPERATION, glEnd()),
      REFUSED(INVALID_ENUM, glRenderMode(GL_SELECT + 1)),
      REFUSED(INVALID_OPERATION, glRenderMode(GL_SELECT)),
      REFUSED(INVALID_OPERATION, glRenderMode(GL_FEEDBACK)),
      REFUSED(STACK_UNDERFLOW, glPopAttrib()),
      REFUSED(STACK_UNDERFLOW, glPopClientAttrib()),
#undef REFUSED
  };
  const FreshContext context(open(kSettingsFormat));
  for (const auto& test : cases) {
    test.call();
    // Read after every call, since GL would keep the first error and hide the later ones.
    EXPECT_GL_ERROR(test.error) << test.text;
  }
  expectDefaults();
  // The render mode has no row in the table, so it is checked by itself.
  EXPECT_EQ(query(GL_RENDER_MODE), Values{GL_RENDER});
}

// The second call would record GL_INVALID_VALUE. It is dropped and not queued, so reading the
// first error leaves none.
TEST_F(StateTest, KeepsTheFirstErrorUntilItIsRead) {
  open();
  glDrawBuffer(GL_BACK);
  glLineWidth(-1);
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  EXPECT_NO_GL_ERROR();
}

TEST_F(StateTest, AbortsAtAnErrorWhenAskedTo) {
  open();
  // The statement runs in a child process, so neither the variable nor the abort reaches the other
  // tests.
  EXPECT_DEATH((setenv("GLERRORABORT", "", 1), glLineWidth(-1)), "GLERRORABORT set, aborting");
}

// The rotation is applied first: the point (1, 0, 0) turns to (0, 1, 0) and is then moved to (10,
// 1, 0). A direction ignores the translation and stays (0, 1, 0).
TEST_F(StateTest, LightsAreStoredInEyeCoordinates) {
  open();
  glTranslatef(10, 0, 0);
  glRotatef(90, 0, 0, 1);
  const GLfloat given[] = {1, 0, 0, 1};
  GLfloat position[4], direction[3];
  glLightfv(GL_LIGHT1, GL_POSITION, given);
  // Takes the first three of the four values.
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, given);
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);
  glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
  EXPECT_TRUE(sameValues({position, position + 4}, {10, 1, 0, 1}));
  EXPECT_TRUE(sameValues({direction, direction + 3}, {0, 1, 0}));
}

TEST_F(StateTest, IndexesAreCutToTheBitsOfTheVisual) {
  // The 8-bit screen has to exist before a colour-index window is opened on it.
  boot({.screenDepth = 8});
  open({.colorIndex = true});
  EXPECT_EQ(query(GL_INDEX_WRITEMASK), Values{255});
  EXPECT_EQ(query(GL_CURRENT_RASTER_INDEX), Values{1});
  glIndexMask(0x1F0);
  // Only 8 bits of the whole part remain, 259 - 256 = 3, and the fraction is kept coarsely, so .53
  // reads back as .5. The fog index below keeps no fraction: 260.7 becomes 4.
  glClearIndex(259.53f);
  glFogf(GL_FOG_INDEX, 260.7f);
  EXPECT_EQ(query(GL_INDEX_WRITEMASK), Values{0xF0});
  EXPECT_EQ(query(GL_INDEX_CLEAR_VALUE), Values{3.5});
  EXPECT_EQ(query(GL_FOG_INDEX), Values{4});
}

TEST_F(StateTest, AnEnormousPointOrLineJustCoversTheWindow) {
  open({}, 8, 8);
  glPointSize(INFINITY);
  glLineWidth(1e30f);
  glBegin(GL_POINTS);
  glVertex2f(4, 4);
  glEnd();
  // All 8 * 8 pixels. The line below is red so that it shows over this white, and may miss one row
  // or column of 8.
  EXPECT_EQ(image().count(kWhite), 64);
  glColor3f(1, 0, 0);
  glBegin(GL_LINES);
  glVertex2f(0, 4.5f);
  glVertex2f(8, 4.5f);
  glEnd();
  EXPECT_GE(image().count(kRed), 56);
}

}  // namespace
