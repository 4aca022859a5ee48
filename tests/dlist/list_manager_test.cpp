// Defining, naming, calling and sharing lists, and what happens when memory runs out on the way.
#include <climits>

#include "support/drawing.h"
#include "support/gl_test.h"

namespace {

// Lists count their runs by translating the model-view matrix.
void defineStep(GLuint list, GLfloat step) {
  // With GL_COMPILE nothing moves until the list is called, so defining a step leaves the count as
  // it was.
  glNewList(list, GL_COMPILE);
  glTranslatef(step, 0, 0);
  glEndList();
}

// The x translation is element 12 of the column-major matrix. Loading the identity afterwards
// makes each call report the steps since the one before. It must be called outside a definition,
// where glLoadIdentity would be recorded and the count would go on growing.
GLfloat takeSteps() {
  GLfloat matrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  glLoadIdentity();
  return matrix[12];
}

class Lists : public GlTest {
 protected:
  Lists() { open(); }
};

}  // namespace

TEST_F(Lists, TheListCommandsCheckTheirArguments) {
  // All cases run in one context, so each has to close what it opens. In the case with
  // GL_COMPILE_AND_EXECUTE the glBegin takes effect at once, which makes the first glEndList an
  // error; glEnd and the second glEndList then tidy up. Calling list 999, which does not exist, is
  // no error.
  const struct {
    void (*call)();
    GLenum error;
  } cases[] = {
      {[] { glNewList(0, GL_COMPILE); }, GL_INVALID_VALUE},
      {[] { glNewList(1, GL_RENDER); }, GL_INVALID_ENUM},
      {[] { glEndList(); }, GL_INVALID_OPERATION},
      {[] { glNewList(1, GL_COMPILE), glNewList(2, GL_COMPILE), glEndList(); }, GL_INVALID_OPERATION},
      {[] { glBegin(GL_POINTS), glNewList(1, GL_COMPILE), glEnd(); }, GL_INVALID_OPERATION},
      {[] { glNewList(1, GL_COMPILE_AND_EXECUTE), glBegin(GL_POINTS), glEndList(), glEnd(), glEndList(); },
       GL_INVALID_OPERATION},
      {[] { glCallList(0); }, GL_INVALID_VALUE},
      {[] { glCallList(999); }, GL_NO_ERROR},
      {[] { glCallLists(-1, GL_BYTE, nullptr); }, GL_INVALID_VALUE},
      {[] { glCallLists(0, GL_DOUBLE, nullptr); }, GL_INVALID_ENUM},
      {[] { glGenLists(-1); }, GL_INVALID_VALUE},
      {[] { glDeleteLists(1, -1); }, GL_INVALID_VALUE},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_GL_ERROR(c.error) << "case " << &c - cases;
    EXPECT_EQ(integer(GL_LIST_INDEX), 0);
  }
}

TEST_F(Lists, ADefinitionReplacesTheOldListOnlyWhenItEnds) {
  const GLuint first = glGenLists(3);
  EXPECT_TRUE(glIsList(first + 2));
  defineStep(first, 1);
  EXPECT_EQ(takeSteps(), 0);

  glNewList(first, GL_COMPILE_AND_EXECUTE);
  EXPECT_EQ(integer(GL_LIST_INDEX), GLint(first));
  EXPECT_EQ(integer(GL_LIST_MODE), GL_COMPILE_AND_EXECUTE);
  glTranslatef(10, 0, 0);
  // Runs the old definition, because the new one is not in place yet: 10 + 1 = 11.
  glCallList(first);
  glEndList();
  EXPECT_EQ(takeSteps(), 11);

  glDeleteLists(first, 3);
  // Calling a deleted list does nothing and is no error.
  glCallList(first);
  EXPECT_FALSE(glIsList(first));
  EXPECT_EQ(takeSteps(), 0);
}

TEST_F(Lists, CallListsDecodesEveryTypeFromTheBase) {
  // The steps are powers of a hundred, so a sum tells which lists ran and how often: 10100 is one
  // run each of the second and third. No list is defined for the offset 5, which must be skipped
  // without ending the loop.
  defineStep(0x1000 + 0x0102, 1);
  defineStep(0x1000 - 2, 100);
  defineStep(0x1000 + 0xFE, 10000);
  glListBase(0x1000);
  const auto call = [](GLenum type, GLsizei count, const auto& names) {
    glCallLists(count, type, names.data());
    const GLfloat direct = takeSteps();
    // The same names once more from inside a list. The half step recorded after them shows that
    // replay finds the next command behind the names. The base is added by glCallLists but not by
    // glCallList, so list 1 is reached by its plain name.
    glNewList(1, GL_COMPILE);
    glCallLists(count, type, names.data());
    glTranslatef(0.5, 0, 0);
    glEndList();
    glCallList(1);
    EXPECT_EQ(takeSteps(), direct + 0.5f) << "type " << type;
    return direct;
  };
  EXPECT_EQ(call(GL_BYTE, 3, GuardedBuffer<GLbyte>{-2, 5, -2}), 200);
  EXPECT_EQ(call(GL_UNSIGNED_BYTE, 1, GuardedBuffer<GLubyte>{0xFE}), 10000);
  EXPECT_EQ(call(GL_SHORT, 2, GuardedBuffer<GLshort>{-2, 0x102}), 101);
  EXPECT_EQ(call(GL_INT, 2, GuardedBuffer<GLint>{-2, 0xFE}), 10100);
  EXPECT_EQ(call(GL_UNSIGNED_INT, 1, GuardedBuffer<GLuint>{0x102}), 1);
  EXPECT_EQ(call(GL_FLOAT, 1, GuardedBuffer<GLfloat>{258.0f}), 1);
  // The bytes are read with the highest first: 1, 2 is 1 * 256 + 2 = 0x102.
  EXPECT_EQ(call(GL_2_BYTES, 1, GuardedBuffer<GLubyte>{1, 2}), 1);
  EXPECT_EQ(call(GL_3_BYTES, 2, GuardedBuffer<GLubyte>{0, 1, 2, 0, 0, 0xFE}), 10001);
  EXPECT_EQ(call(GL_4_BYTES, 1, GuardedBuffer<GLubyte>{0, 0, 1, 2}), 1);
  EXPECT_EQ(call(GL_UNSIGNED_SHORT, 300, std::vector<GLushort>(300, 0x102)), 300);
}

TEST_F(Lists, AListThatCallsItselfEndsAtTheNestingLimit) {
  glNewList(1, GL_COMPILE);
  glTranslatef(1, 0, 0);
  glCallList(1);
  // With this second call, a limit that merely skipped calls that are too deep would run the list
  // 2^64 - 1 times for a limit of 64. A count equal to the limit means that reaching it ends the
  // whole outermost call.
  glCallList(1);
  glEndList();
  glCallList(1);
  EXPECT_EQ(takeSteps(), integer(GL_MAX_LIST_NESTING));

  glNewList(2, GL_COMPILE_AND_EXECUTE);
  glCallList(1);
  glCallList(1);
  glEndList();
  EXPECT_EQ(takeSteps(), 2 * 64) << "an overflow must not refuse the next outermost call";
}

TEST_F(Lists, SharedListsOutliveTheContextThatMadeThem) {
  defineStep(1, 7);
  TestWindow& second = addWindow({}, {.x = 100});
  glNewList(2, GL_COMPILE);
  glTranslatef(1, 0, 0);
  // List 2 is still being defined in the second context at this point. Sharing must succeed all
  // the same, and the definition must survive the change of context and back.
  ASSERT_TRUE(wglShareLists(window().context(), second.context()));
  window().makeCurrent();
  second.makeCurrent();
  glCallList(1);  // The definition is still open.
  glEndList();
  EXPECT_EQ(takeSteps(), 0);

  window().deleteContext();
  second.makeCurrent();
  // One step of its own and seven from list 1, whose context is gone by now.
  glCallList(2);
  EXPECT_EQ(takeSteps(), 8);
}

TEST_F(Lists, SizesThatOverflowRecordNothing) {
  // A single word stands behind every pointer, so the sizes must be refused before any data is
  // read. In 32 bits they wrap to something small: 0x40000001 * 4 becomes 4, and 0x40000000 * 4
  // becomes 0.
  const GLuint word = 0;
  glNewList(1, GL_COMPILE);
  glCallLists(0x40000001, GL_INT, &word);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glPixelMapuiv(GL_PIXEL_MAP_I_TO_I, 0x40000000, &word);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glPrioritizeTextures(0x20000000, &word, reinterpret_cast<const GLclampf*>(&word));
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glDrawPixels(0x10000, 0x10000, GL_RGBA, GL_FLOAT, &word);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glBitmap(INT_MAX, INT_MAX, 0, 0, 0, 0, reinterpret_cast<const GLubyte*>(&word));
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glEndList();
  glCallList(1);
  EXPECT_NO_GL_ERROR();
}

// The fixture checks that nothing leaks.
TEST_F(Lists, AFailedAllocationLeavesTheOldListOrAWholeNewOne) {
  // Each round lets one more allocation through before the failure, so that every allocation of
  // the definition gets its turn to fail. The loop ends with the first round in which none did.
  for (int allowed = 0;; ++allowed) {
    defineStep(1, 1);
    zelhost::failCall(zelhost::Call::kGlobalAlloc, {.after = allowed});
    glNewList(1, GL_COMPILE);
    glMaterialf(GL_FRONT, GL_SHININESS, 10 + allowed);
    glBegin(GL_POINTS);
    glVertex3f(1, 1, 0);
    glEnd();
    glTranslatef(2, 0, 0);
    glEndList();
    const bool failed = zelhost::stopFailing(zelhost::Call::kGlobalAlloc);
    const GLenum error = glGetError();

    glCallList(1);
    const GLfloat steps = takeSteps();
    // Two steps are the whole new list and one is the old list, which is acceptable only together
    // with the error. Anything else would be a list that was cut short or lost.
    EXPECT_TRUE(steps == 2 || (steps == 1 && error == GL_OUT_OF_MEMORY)) << allowed;
    if (!failed) {
      // Makes sure that the loop tried at least three points of failure, and did not end early
      // because the definition hardly allocates.
      EXPECT_GE(allowed, 3);
      break;
    }
  }
}
