// A context's life, its dispatch table, and what it does with its window.
#include "core/dispatch.h"
#include "core/settings.h"

namespace {

using ContextTest = GlTest;

TEST_F(ContextTest, RunningOutOfMemoryAtAnyPointOfItsBirthLeavesNothingBehind) {
  open(kSettingsFormat);
  bool refused = true;
  for (int allocations = 0; refused; ++allocations) {
    zelhost::failCall(zelhost::Call::kGlobalAlloc, {.after = allocations});
    const HGLRC context = wglCreateContext(window().dc());
    const bool current = context && wglMakeCurrent(window().dc(), context);
    refused = zelhost::stopFailing(zelhost::Call::kGlobalAlloc);
    EXPECT_TRUE(current || refused);

    if (context) {
      ASSERT_TRUE(wglMakeCurrent(window().dc(), context)) << "a second try after " << allocations;
      EXPECT_TRUE(sameValues(query(GL_LIGHT_MODEL_AMBIENT), {0.2, 0.2, 0.2, 1}));
      window().makeCurrent();
      wglDeleteContext(context);
    }
  }
}

uintptr_t stackPointer() {
  uintptr_t pointer;
  asm volatile("movl %%esp, %0" : "=r"(pointer) : : "memory");
  return pointer;
}

// Repeated, so that a word left on the stack by each call stands out from the compiler's own padding.
template <class Result, class... Parameters>
bool isNoOp(Result(APIENTRY* command)(Parameters...)) {
  constexpr int kCalls = 100;
  const uintptr_t before = stackPointer();
  for (int i = 0; i < kCalls; ++i) command(Parameters()...);
  if (std::abs(static_cast<intptr_t>(before - stackPointer())) > kCalls) return false;
  if constexpr (!std::is_void_v<Result>) return !command(Parameters()...);
  return true;
}

TEST_F(ContextTest, WithoutAContextEveryCommandDoesNothingAndAnswersZero) {
  using SetContext = const GlDispatchTable*(APIENTRY*)(HDC, DWORD, void*);
  const HDC dc = open().dc();
  wglMakeCurrent(nullptr, nullptr);
  const GlDispatchTable* table =
      reinterpret_cast<SetContext>(zelhost::driverExport("DrvSetContext"))(dc, 0, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->entryCount, 336);
#define EXPECT_NO_OP(slot, name, ...) EXPECT_TRUE(isNoOp(table->name)) << #name;
  ZEL_GL_COMMANDS(EXPECT_NO_OP)
}

TEST_F(ContextTest, LeavingFeedbackOrSelectionCountsWhatWasWritten) {
  open();
  const auto drawPoint = [] {
    glBegin(GL_POINTS);
    glVertex2f(1, 1);
    glEnd();
  };
  GuardedBuffer<GLfloat> feedback(4);
  GuardedBuffer<GLuint> hits(3);
  glFeedbackBuffer(4, GL_2D, feedback.data());
  glSelectBuffer(3, hits.data());

  EXPECT_EQ(glRenderMode(GL_FEEDBACK), 0);
  drawPoint();
  EXPECT_EQ(glRenderMode(GL_FEEDBACK), 3);
  drawPoint();
  drawPoint();
  EXPECT_EQ(glRenderMode(GL_SELECT), -1);
  drawPoint();
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(image().count(kWhite), 0);
}

TEST_F(ContextTest, SwapHintsAreCutToTheWindow) {
  open({.doubleBuffer = true}, 8, 8).present();
  const auto addHint = extension<void(GLint, GLint, GLsizei, GLsizei)>("glAddSwapHintRectWIN");
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  addHint(6, -3, INT32_MAX, 5);
  addHint(7, 1, -6, INT32_MIN);
  EXPECT_IMAGE(image(), Image(8, 8).fill(6, 0, 2, 2, kRed));
  EXPECT_NO_GL_ERROR();
}

}  // namespace
