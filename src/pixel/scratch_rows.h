// The rows that span modifiers work in. They are on the stack, and uninitialized, unless a drawable
// is wider than any viewport.
#pragma once

#include "core/command.h"
#include "core/memory.h"

inline constexpr GLint kStackRowPixels = kMaxViewportSize;

// kRows rows and a step array.
template <GLint kRows>
class ScratchRows {
 public:
  // Records GL_OUT_OF_MEMORY, and tests false, when the rows cannot be had.
  ScratchRows(GlContext* gc, GLint pixels) : gc_(gc), pixels_(pixels), words_(stack_) {
    if (pixels <= kStackRowPixels) return;
    words_ = allocate<GLint>(gc, CheckedSize(pixels) * kWordsPerPixel);
    if (!words_) __glSetError(GL_OUT_OF_MEMORY);
  }

  ~ScratchRows() {
    if (words_ != stack_) release(gc_, words_);
  }

  ScratchRows(const ScratchRows&) = delete;

  explicit operator bool() const { return words_ != nullptr; }
  void* operator[](GLint row) { return words_ + row * kChannelCount * pixels_; }
  GLint* steps() { return words_ + kRows * kChannelCount * pixels_; }

 private:
  static constexpr GLint kWordsPerPixel = kRows * kChannelCount + 1;

  GlContext* const gc_;
  const GLint pixels_;
  GLint* words_;
  GLint stack_[kWordsPerPixel * kStackRowPixels];
};
