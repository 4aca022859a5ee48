// The chain of span modifiers of one operation: building it, and running a row through it.
#pragma once

#include <utility>

#include "pixel/span_info.h"

// The operation says where the pixels come from and where they go.
enum class GlPixelOperation {
  DrawPixels,  // Memory to framebuffer.
  ReadPixels,  // Framebuffer to the application's memory.
  CopyPixels,  // Framebuffer to framebuffer.
  ReadImage,   // Framebuffer to a texture or palette.
  CopyImage,   // Memory to memory.
};

struct GlSpanModifierRequest {
  GlPixelOperation operation;
  bool applyTransfer = true;
};

// Fills in the info's modifiers, and its read and render procedures where the framebuffer takes part.
void PickSpanModifiers(GlContext* gc, GlPixelSpanInfo* info, GlSpanModifierRequest request);

// Takes every row of a source in memory or in the framebuffer through the chain into memory.
void convertRowsToMemory(GlContext* gc, GlPixelSpanInfo* info);

// Runs the first `count` modifiers, whose outputs go to `next` and `spare` by turns, and returns the
// last output. `spare` may be the input. With a count of 0 the input itself is returned.
inline const void* runModifiers(GlContext* gc, const GlPixelSpanInfo* info, GLint count, const void* row,
                                void* next, void* spare) {
  for (GLint i = 0; i < count; ++i) {
    info->modifiers[i](gc, info, row, next);
    row = next;
    std::swap(next, spare);
  }
  return row;
}
