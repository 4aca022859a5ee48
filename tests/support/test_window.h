// The two things that tests draw into, a window and a bitmap, each with a context of its own.
// They use nothing but Win32 and WGL, and throw when they cannot be set up.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

#include "support/image.h"

// A single-buffered window is always drawn in software; a double-buffered one by the chip where it can be.
struct Format {
  bool doubleBuffer = false;
  int depth = 0;    // 0, 16, 24 or 32
  int stencil = 0;  // 0 or 8
  bool alpha = false;
  bool accum = false;
  bool colorIndex = false;  // Windows need an 8-bit screen for this.
};

// The default corner is aligned to nothing, so that confusing screen and buffer coordinates shows.
struct Placement {
  int width = 32;
  int height = 32;
  int x = 37;
  int y = 23;
  HWND parent = nullptr;
};

// A visible window without a pixel format. Its class is registered if need be.
HWND createPlainWindow(const Placement& placement, const char* className = "TestWindow");

// A DIB section. An 8-bit one gets the 3-3-2 colour table that its RGBA format assumes.
HBITMAP createBitmap(HDC dc, int width, int height, int bitsPerPixel, void** bits);

// Gives the device context exactly this format, in the colours of its screen or bitmap.
void setFormat(HDC dc, const Format& format);

// Sets the viewport and both matrices so that x and y are window coordinates, in which pixel centres lie
// at halves, and z from 0 to 1 is the window depth.
void usePixelCoordinates(int width, int height);

// glReadPixels from the current context's read buffer, as RGBA bytes.
Image readPixels(int x, int y, int width, int height);

// What a screen rectangle shows, alpha aside.
Image readScreen(const RECT& rect);

// Starts current, in pixel coordinates, with dithering off and every buffer cleared to GL's defaults.
class TestTarget {
 public:
  TestTarget(const TestTarget&) = delete;
  virtual ~TestTarget() = default;

  HDC dc() const { return dc_; }
  HGLRC context() const { return context_; }
  void makeCurrent() const;

  // Tests that delete the context themselves do it here.
  void deleteContext();

 protected:
  TestTarget() = default;
  void createContext(const Format& format, int width, int height);

  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

class TestWindow : public TestTarget {
 public:
  explicit TestWindow(const Format& format = {}, const Placement& placement = {});
  ~TestWindow() override;

  HWND handle() const { return handle_; }
  RECT screenRect() const;

  // Makes the drawing visible: swaps a double-buffered window, finishes any other. Its context must be
  // current.
  void present() const;

  // What the screen shows where the window is, without presenting first.
  Image onScreen() const;
  uint32_t valueOnScreen(int x, int y) const;

 private:
  void close();

  HWND handle_;
  bool doubleBuffer_;
};

// A DIB section in a memory device context. Sixteen bits are 5-6-5; fifteen are 5-5-5.
class TestBitmap : public TestTarget {
 public:
  TestBitmap(const Format& format, int width, int height, int bitsPerPixel = 32, bool topDown = false);
  ~TestBitmap() override;

  HBITMAP handle() const { return handle_; }
  void* bits() const { return bits_; }

  // What the bitmap holds, without finishing first.
  Image image() const;

 private:
  HBITMAP handle_;
  void* bits_ = nullptr;
  int width_, height_;
};
