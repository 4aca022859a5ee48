// The windows, bitmaps and contexts of one run, and the WGL and window calls that are made on them.
#pragma once

#include <windows.h>

#include <array>

#include "client.h"

class Desktop {
 public:
  // Starts with one context, current in a window or a bitmap.
  explicit Desktop(Client& client);
  Desktop(const Desktop&) = delete;
  ~Desktop();

  void act();

  // The driver never frees a bitmap's drawable.
  bool usedBitmap() const { return usedBitmap_; }

 private:
  // A memory device context has no window, and holds either its bitmap or the one-pixel one it started with.
  struct Target {
    HWND window = nullptr;
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ original = nullptr;  // What the memory device context held at first.
    HBITMAP spare = nullptr;     // Made for it, and selected out of it.

    bool isMemory() const { return dc && !window; }
  };

  Target& anyTarget() { return targets_[input_.below(targets_.size())]; }
  HWND anyWindow() { return anyTarget().window; }
  HGLRC& anyContext() { return contexts_[input_.below(contexts_.size())]; }
  HGLRC anyHandle();
  int position();
  int extent();
  POINT size();

  void open(Target& target);
  void close(Target& target);
  void choosePixelFormat(const Target& target);
  void startDrawing(Target& target, HGLRC& context);
  void makeCurrent(HDC dc, HGLRC context);
  void deleteContext(HGLRC& context);
  void shareLists(HGLRC from, HGLRC to);
  void copyContext(HGLRC from, HGLRC to, UINT mask);
  void swapBuffers(HDC dc);
  void moveToCopy(HGLRC& copy);
  void useLayerPlane(HDC dc);
  void planFailure();
  void moveWindow(HWND window);
  void cover();
  HBITMAP createBitmap();
  void changeBitmap(Target& target);
  void changeDisplayMode();

  Client& client_;
  Input& input_;
  std::array<Target, 3> targets_;
  std::array<HGLRC, 3> contexts_ = {};
  HWND cover_ = nullptr;
  bool usedBitmap_ = false;
};
