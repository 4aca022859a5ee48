// One change to each piece of state, with the attribute groups that save it and what a query answers before
// and after. The tests of defaults, errors, attribute stacks and context copies all run over this table.
#pragma once

#include <functional>
#include <vector>

#include "support/gl_test.h"

using Values = std::vector<double>;

// Every value that glGetDoublev writes.
Values query(GLenum pname);

testing::AssertionResult sameValues(const Values& actual, const Values& expected);

struct Setting {
  const char* name;
  std::function<Values()> read;
  GLbitfield groups;
  std::function<void()> change;
  Values initial, changed;
};

// For a context of this format in a window of 32 by 32 pixels.
inline constexpr Format kSettingsFormat = {.doubleBuffer = true, .depth = 16, .stencil = 8, .accum = true};
const std::vector<Setting>& settings();

// Another context for a window, current and with nothing but GL's defaults.
class FreshContext {
 public:
  explicit FreshContext(const TestWindow& window) : window_(window), handle_(wglCreateContext(window.dc())) {
    makeCurrent();
  }

  ~FreshContext() {
    window_.makeCurrent();
    wglDeleteContext(handle_);
  }

  HGLRC handle() const { return handle_; }
  void makeCurrent() const { EXPECT_TRUE(wglMakeCurrent(window_.dc(), handle_)); }

 private:
  const TestWindow& window_;
  HGLRC handle_;
};
