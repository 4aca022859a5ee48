// Writes the loop that walks a triangle's scanlines. It is entered by a jump, with esp at the variables
// that the set-up has filled, and keeps nothing in registers from one span to the next.
#pragma once

#include "fastraster/generated/span_emitter.h"

class SpanLoopGenerator : SpanEmitter {
 public:
  SpanLoopGenerator(GlContext* context, void* code, size_t capacity, bool spanletMode);

  void* generate();

 private:
  // The x87 stores eight bytes at once. A pattern row holds two groups of four pixels, so that a group that
  // starts at any of its first four pixels lies within it.
  static constexpr int kLoadBytes = 8;
  static constexpr int kPatternRowBytes = 2 * kLoadBytes;

  // The loop's own words, below the variables.
  struct Locals {
    uint8_t pattern[kDitherSize][kPatternRowBytes];  // The flat span's pixels, row by row.
    uint32_t scanlinesLeft;
    uint32_t spanEnd;       // The width that is left; in the per-pixel span, the address after its end.
    uint32_t ditherColumn;  // In bytes.
    uint32_t ditherValue;
  };
  static_assert(sizeof(Locals) % 8 == 0, "the pattern is loaded eight bytes at a time");

  static constexpr Operand kPattern = x86::mem(x86::esp, offsetof(Locals, pattern));
  static constexpr Operand kScanlinesLeft = x86::mem(x86::esp, offsetof(Locals, scanlinesLeft));
  static constexpr Operand kSpanEnd = x86::mem(x86::esp, offsetof(Locals, spanEnd));
  static constexpr Operand kDitherColumn = x86::mem(x86::esp, offsetof(Locals, ditherColumn));
  static constexpr Operand kDitherValue = x86::mem(x86::esp, offsetof(Locals, ditherValue));

  // span_loop.cpp
  void placeVariables();
  void forEachBlock(const auto& integerBlock, const auto& floatBlock);
  void set_dither(Operand x);
  void callChain();
  void stepEdge(uint32_t x, uint32_t steps, uint32_t fraction, uint32_t fractionStep);
  void stepScanline();
  void switchToLowerPart();

  // inline_spans.cpp. Each span starts with its width, which is positive, in ebx.
  void storePixel(Operand address);
  void buildPattern();
  void pointAtPattern();
  void flatspan();
  void span();
  void jumpIfColorsLeaveRange(Label& target);
  void pixelLoop(bool clampColors);
  void shadePixel(bool clampColors);
  uint32_t colorLimit(int i) const;

  const int pixelSize_;
  const bool flat_;  // Spans are inline, and only fill.
};
