// The fixture of every test that goes through WGL and GL. It gives each test a small machine with the
// driver loaded, and fails the test if it ends with a leak, a lock held, or a fault seen by the stand-in.
//
//   TEST_F(GlTest, ClearsToTheClearColor) {
//     open({.doubleBuffer = true, .depth = 16});
//     glClearColor(1, 0, 0, 1);
//     glClear(GL_COLOR_BUFFER_BIT);
//     EXPECT_COLOR(pixel(3, 4), kRed);
//   }
#pragma once

#include <gtest/gtest.h>
#include <zelhost.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"
#include "support/image.h"
#include "support/test_window.h"

inline constexpr char kOpenGlKey[] = "Software\\Generic\\OpenGL";
inline constexpr char kDeviceKey[] = "SYSTEM\\CurrentControlSet\\Services\\zel64\\Device0";

struct RegistryValue {
  std::string key, name;
  DWORD value;

  bool operator==(const RegistryValue&) const = default;
};

// What the driver finds when it is loaded.
struct Platform {
  int screenDepth = 32;
  int screenWidth = 256;
  int screenHeight = 192;
  zelhost::WindowsFamily family = zelhost::WindowsFamily::kNt;
  size_t agpMemory = 0;
  std::map<std::string, std::string> environment = {};
  std::vector<RegistryValue> registry = {};

  bool operator==(const Platform&) const = default;
};

// Takes the context's pending error and compares it with `expected`.
testing::AssertionResult glErrorIs(GLenum expected);

#define EXPECT_GL_ERROR(expected) EXPECT_TRUE(glErrorIs(expected))
#define EXPECT_NO_GL_ERROR() EXPECT_TRUE(glErrorIs(GL_NO_ERROR))

// An extension's procedure, for the current context: extension<void(GLint, GLsizei)>("glLockArraysEXT").
template <class Signature>
struct StdcallPointer;
template <class Result, class... Parameters>
struct StdcallPointer<Result(Parameters...)> {
  using Type = Result(APIENTRY*)(Parameters...);
};
template <class Signature>
auto extension(const char* name) {
  return reinterpret_cast<typename StdcallPointer<Signature>::Type>(
      reinterpret_cast<void*>(wglGetProcAddress(name)));
}

class GlTest : public testing::Test {
 public:
  // Closes everything and moves to that platform. The driver is reloaded only if the platform differs from
  // the last one; a test that never asks gets the default platform.
  void boot(const Platform& platform);

  // Closes everything and starts the platform and the controls afresh, with the driver not yet loaded: the
  // moment to plan a failure or to set up the chip. The next open(), addWindow() or addBitmap() loads it.
  void restart(const Platform& platform = {});

  // Closes everything, then opens the window that the functions below speak of. See TestTarget for its state.
  TestWindow& open(const Format& format = {}, int width = 32, int height = 32);

  // These leave the others open, and make the new context current. The driver never frees a bitmap's
  // drawable, so a bitmap turns the leak check off.
  TestWindow& addWindow(const Format& format, const Placement& placement);
  TestBitmap& addBitmap(const Format& format, int width, int height, int bitsPerPixel = 32,
                        bool topDown = false);

  // Closes every window and bitmap, and checks for leaks.
  void closeAll();

  // For a test that leaves something behind on purpose. The next test gets a fresh machine.
  void allowLeaks();

  // The first window.
  TestWindow& window() { return *windows_.at(0); }

  // Each of these presents the first window, then reads the screen in GL's window coordinates. A swap copies,
  // so the back buffer keeps its picture.
  Image image();
  Color pixel(int x, int y);
  uint32_t pixelValue(int x, int y);  // As stored: a colour index, or packed channels.

 protected:
  // The work is done here rather than in SetUp and TearDown, which are left free for derived fixtures.
  GlTest();
  ~GlTest() override;

 private:
  void loadDriver();

  bool booted_ = false;
  std::vector<std::unique_ptr<TestWindow>> windows_;
  std::vector<std::unique_ptr<TestBitmap>> bitmaps_;
};
