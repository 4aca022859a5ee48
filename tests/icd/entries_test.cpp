// The Drv entries, called directly: what they refuse, with which code, and what they leave as it was.

#include <set>

#include "icd/icd_test.h"

namespace {

constexpr WglHandle kNoSuchHandle = 0x7777;

// Calls the driver's entry itself, without wglMakeCurrent in between. A refusal gives a null
// table, which is why the result can be tested like a boolean.
GlDispatchTable* setContext(HDC dc, HGLRC context) {
  return DRIVER(DrvSetContext)(dc, handleOf(context), nullptr);
}

TEST_F(IcdTest, WrongAndStaleHandlesAreRefused) {
  TestWindow& target = open();
  const WglHandle good = handleOf(target.context());
  // Created and deleted at once to get a handle that was valid a moment ago. Handles are given out
  // in sequence, so it is the one after `good`.
  const WglHandle stale = DRIVER(DrvCreateContext)(target.dc());
  EXPECT_EQ(stale, good + 1);
  ASSERT_TRUE(DRIVER(DrvDeleteContext)(stale));

  for (const WglHandle bad : {WglHandle{0}, stale, kNoSuchHandle}) {
    SCOPED_TRACE(bad);
    EXPECT_REFUSED(DRIVER(DrvDeleteContext)(bad), 6);
    // The two-handle entries are tried with the bad handle in either place, since each argument
    // needs its own check.
    EXPECT_REFUSED(DRIVER(DrvCopyContext)(bad, good, 0), 6);
    EXPECT_REFUSED(DRIVER(DrvCopyContext)(good, bad, 0), 6);
    EXPECT_REFUSED(DRIVER(DrvShareLists)(bad, good), 6);
    EXPECT_REFUSED(DRIVER(DrvShareLists)(good, bad), 6);
    EXPECT_REFUSED(DRIVER(DrvReleaseContext)(bad), 6);
    // Zero is left out because a null handle is a valid request here: it silences the current
    // context.
    if (bad != 0) EXPECT_REFUSED(DRIVER(DrvSetContext)(target.dc(), bad, nullptr), 6);
  }
  // After all the refusals the good context is still current and still draws.
  clearTo(kRed);
  EXPECT_COLOR(pixel(0, 0), kRed);
}

TEST_F(IcdTest, WrongDeviceContextsAreRefusedAndLeaveTheWindowUsable) {
  boot(smallScreen());
  TestWindow& target = open({});
  HWND window = createPlainWindow({20, 20, 1, 1});
  HDC dc = GetDC(window);
  // The window has no pixel format yet, so no context can be created for it.
  EXPECT_REFUSED(wglCreateContext(dc), 2000);
  EXPECT_REFUSED(wglCreateContext(nullptr), 2000);
  EXPECT_FALSE(setContext(nullptr, target.context()));
  // Now the window has a format, but not the one that the target's context was made for, so
  // binding that context is still refused.
  setFormat(dc, kDouble);
  EXPECT_REFUSED(setContext(dc, target.context()), 2000);

  // The refused context has not given the window its own, too few, buffers.
  HGLRC context = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  drawScene(20, 20);
  SwapBuffers(dc);
  EXPECT_IMAGE(readScreen({1, 1, 21, 21}), scene(20, 20));
  wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(IcdTest, AContextThatIsCurrentElsewhereIsLeftAlone) {
  TestWindow& target = open();
  HGLRC other = wglCreateContext(target.dc());
  // The target's context stays current on the main thread throughout, so this thread may neither
  // bind it, delete it nor copy into it.
  onAnotherThread([&] {
    EXPECT_REFUSED(wglMakeCurrent(target.dc(), target.context()), 87);
    EXPECT_REFUSED(wglDeleteContext(target.context()), 0);
    EXPECT_REFUSED(wglCopyContext(other, target.context(), GL_LINE_BIT), 5);
  });
  // `other` has not been current on any thread, so it can go.
  EXPECT_TRUE(wglDeleteContext(other));
}

TEST_F(IcdTest, SettingAContextReleasesTheOneBefore) {
  TestWindow& target = open(kDouble);
  HGLRC other = wglCreateContext(target.dc());
  // A second device context for the same window, so the context changes hands while the window
  // stays.
  HDC dc = GetDC(target.handle());
  ASSERT_TRUE(setContext(dc, other));
  ASSERT_TRUE(setContext(dc, target.context()));
  // Setting the context that is already current must succeed as well, and must not link it to
  // itself.
  ASSERT_TRUE(setContext(dc, target.context()));
  target.present();  // It would never end if the context were chained to itself.
  // Another thread can delete `other` only if the second call above released it here.
  onAnotherThread([&] { EXPECT_TRUE(wglDeleteContext(other)); });

  glBegin(GL_POINTS);
  // Between glBegin and glEnd the context cannot be changed. The refusal sets no last error and,
  // as checked after glEnd, records no GL error either.
  EXPECT_REFUSED(setContext(dc, target.context()), 0);
  glEnd();
  EXPECT_NO_GL_ERROR();
  ReleaseDC(target.handle(), dc);
}

TEST_F(IcdTest, ANullHandleSilencesTheContextButKeepsIt) {
  TestWindow& target = open();
  EXPECT_TRUE(setContext(target.dc(), nullptr));
  EXPECT_EQ(integer(GL_MATRIX_MODE), -1);
  // Silenced is not released: the context still belongs to this thread, so another one is refused
  // just as if it were drawing.
  onAnotherThread([&] { EXPECT_REFUSED(wglMakeCurrent(target.dc(), target.context()), 87); });
  target.makeCurrent();
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(IcdTest, CopiesStateIntoAContextThatHasBeenCurrentButIsNotNow) {
  TestWindow& source = open();
  TestWindow& used = addWindow({}, {});
  HGLRC fresh = wglCreateContext(source.dc());
  source.makeCurrent();
  glDepthFunc(GL_GEQUAL);
  // Bit 20 lies just above the twenty bits of 0xFFFFF, which the successful copy below passes; a
  // mask with an unknown bit is refused as a whole.
  EXPECT_REFUSED(wglCopyContext(source.context(), used.context(), 0x100000), 87);
  // The destination must not be current, and `source` is.
  EXPECT_REFUSED(wglCopyContext(used.context(), source.context(), GL_LINE_BIT), 5);

  EXPECT_FALSE(wglCopyContext(source.context(), fresh, 0xFFFFF));  // Its first bind would undo the copy.

  EXPECT_TRUE(wglCopyContext(source.context(), used.context(), 0xFFFFF));
  used.makeCurrent();
  // A context starts with GL_LESS, so this value can only have come from the copy.
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GEQUAL);
  wglDeleteContext(fresh);
}

TEST_F(IcdTest, SharesListsFromTheFirstContextAndHarmlesslyWithItself) {
  TestWindow& owner = open();
  // An empty list is enough, since only its existence is asked for later.
  glNewList(5, GL_COMPILE);
  glEndList();
  EXPECT_TRUE(wglShareLists(owner.context(), owner.context()));

  TestWindow& sharer = addWindow({}, {});
  EXPECT_TRUE(wglShareLists(owner.context(), sharer.context()));
  owner.deleteContext();
  // The list outlives the context that compiled it, because the sharer still holds it.
  EXPECT_TRUE(glIsList(5));
}

TEST_F(IcdTest, HandsOutExtensionsByTheirWholeName) {
  open();
  std::set<PROC> found;
  for (const char* name :
       {"glArrayElementEXT", "glDrawArraysEXT", "glVertexPointerEXT", "glNormalPointerEXT",
        "glColorPointerEXT", "glIndexPointerEXT", "glTexCoordPointerEXT", "glEdgeFlagPointerEXT",
        "glGetPointervEXT", "glColorSubTableEXT", "glColorTableEXT", "glCopyColorTableEXT",
        "glGetColorTableEXT", "glGetColorTableParameterfvEXT", "glGetColorTableParameterivEXT",
        "glLockArraysEXT", "glUnlockArraysEXT", "glAddSwapHintRectWIN"}) {
    if (const PROC procedure = wglGetProcAddress(name)) found.insert(procedure);
  }
  // Null results are not inserted and equal pointers merge, so 18 means that every name was found
  // and no two share a procedure.
  EXPECT_EQ(found.size(), 18u);
  // Near misses: a missing suffix, the wrong case, a core function and an empty name must not
  // match.
  for (const char* name : {"glCullParameterfvEXT", "glLockArrays", "GLLOCKARRAYSEXT", "glBegin", ""}) {
    EXPECT_REFUSED(wglGetProcAddress(name), 0);
  }

  // Fetched while a context is current, because the lookup is refused without one.
  const auto lockArrays = extension<void(GLint, GLsizei)>("glLockArraysEXT");
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_REFUSED(wglGetProcAddress("glLockArraysEXT"), 6);
  lockArrays(0, 1);  // Reaches the stand-by context.
}

TEST_F(IcdTest, ALayerPlaneIsASingleBufferedTwinWithoutAPalette) {
  boot(smallScreen(16));
  HWND window = createPlainWindow({});
  HDC dc = GetDC(window);
  setFormat(dc, kDouble);
  const int format = GetPixelFormat(dc);

  // Ends right before cGreenShift, and only that size is passed, so the entry must fill in part of
  // the structure and stop. The last byte it may write is cGreenBits, 6 on this 16-bit screen.
  GuardedBuffer<BYTE> plane(offsetof(LAYERPLANEDESCRIPTOR, cGreenShift));
  auto* descriptor = reinterpret_cast<LAYERPLANEDESCRIPTOR*>(plane.data());
  EXPECT_TRUE(DRIVER(DrvDescribeLayerPlane)(dc, format, 1, plane.size(), descriptor));
  EXPECT_EQ(plane.back(), 6);
  // Plane 0 is the main plane, not a layer, and format indexes start at 1.
  EXPECT_REFUSED(DRIVER(DrvDescribeLayerPlane)(dc, format, 0, plane.size(), descriptor), 2000);
  EXPECT_REFUSED(DRIVER(DrvDescribeLayerPlane)(dc, 0, 1, plane.size(), descriptor), 2000);

  COLORREF color = 0;
  // Reading and realizing succeed although there is no palette; only setting entries is refused.
  EXPECT_EQ(DRIVER(DrvGetLayerPaletteEntries)(dc, 1, 0, 1, &color), 1);
  EXPECT_TRUE(DRIVER(DrvRealizeLayerPalette)(dc, 1, TRUE));
  EXPECT_REFUSED(DRIVER(DrvSetLayerPaletteEntries)(dc, 1, 0, 1, &color), 0);
  EXPECT_REFUSED(DRIVER(DrvSetLayerPaletteEntries)(dc, 0, 0, 1, &color), 2000);
  EXPECT_REFUSED(DRIVER(DrvGetLayerPaletteEntries)(dc, 0, 0, 1, &color), 2000);
  EXPECT_REFUSED(DRIVER(DrvRealizeLayerPalette)(dc, 0, TRUE), 2000);

  HGLRC layer = wglCreateLayerContext(dc, 1), mainPlane = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, layer));
  drawScene(32, 32);
  // No SwapBuffers is needed: the layer has one buffer, so the scene is already on the screen.
  EXPECT_IMAGE(readScreen({37, 23, 69, 55}), scene(32, 32));
  EXPECT_REFUSED(wglMakeCurrent(dc, mainPlane), 2000);  // The drawable has no back buffer.

  wglDeleteContext(layer);
  wglDeleteContext(mainPlane);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(IcdTest, DepthBitsCanBeForcedWithinReason) {
  // Only "16" takes effect. Zero, a number over 32 and a word are ignored, leaving the 32 bits
  // that the format asks for.
  for (const auto& [forced, expected] : {std::pair{"16", 16}, {"0", 32}, {"33", 32}, {"deep", 32}}) {
    Platform platform = smallScreen();
    platform.environment = {{"GLFORCEZBITS", forced}};
    boot(platform);
    EXPECT_TRUE(showsScene(open({.depth = 32})));
    EXPECT_EQ(integer(GL_DEPTH_BITS), expected) << forced;
  }
}

}  // namespace
