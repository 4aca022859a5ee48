// Generates the two span bodies that write pixels without the spanlet chain: a fill with one colour, and a
// pixel loop with shading, dithering and the depth test.
#include <algorithm>
#include <bit>

#include "fastraster/generated/span_loop_generator.h"

using namespace x86;

namespace {

constexpr int kGroupPixels = 4;
constexpr Operand kColorRegisters[] = {esi, edi, ebp};

}  // namespace

// From eax.
void SpanLoopGenerator::storePixel(Operand address) {
  if (pixelSize_ == 2) size16();
  mov(address, pixelSize_ == 1 ? al : eax);
}

// Without dithering only the first row is built, and it serves every scanline. Pixel x of row y is the one of
// the buffer's columns 4n + x and rows 4n + y; the second group of a row repeats the first.
void SpanLoopGenerator::buildPattern() {
  const int rowPixels = std::min(2 * kGroupPixels, kPatternRowBytes / pixelSize_);
  if (!uses.dither) mov(eax, edgeValue(SPAN_FIELD(r)));
  for (int y = 0; y < (uses.dither ? kDitherSize : 1); ++y) {
    for (int x = 0; x < rowPixels; ++x) {
      if (uses.dither && x < kGroupPixels) {
        packPixel([&](Operand reg, int i) {
          mov(reg, chunkValue(kColorBlocks[i]));
          add(reg, at(&gc->fastRaster.ditherTables[0][y * kDitherRowLength + x]));
        });
      } else if (uses.dither) {
        mov(eax, kPattern + (y * kPatternRowBytes + (x - kGroupPixels) * pixelSize_));
      }
      storePixel(kPattern + (y * kPatternRowBytes + x * pixelSize_));
    }
  }
}

// Points esi at the pattern for the span's row, turned so that an address's place in its aligned group finds
// the pixel of its own column: the rows of a bitmap may start anywhere in a group. The span's first pixel
// lies at column xStart, negated for a leftward span, and at edgeValue of colorAddr. Only pixels of one and
// two bytes are dithered, and a group of them is four pixels.
void SpanLoopGenerator::pointAtPattern() {
  if (!uses.dither) return lea(esi, kPattern);
  mov(eax, variable(SPAN_FIELD(y)));
  and_(eax, kDitherSize - 1);
  shl(eax, std::countr_zero(unsigned{kPatternRowBytes}));
  mov(ecx, variable(SPAN_FIELD(xStart)));
  imul(ecx, variable(SPAN_FIELD(step)));
  mov(edx, edgeValue(SPAN_FIELD(colorAddr)));
  if (pixelSize_ > 1) shr(edx, std::countr_zero(unsigned(pixelSize_)));
  sub(ecx, edx);
  and_(ecx, kDitherSize - 1);
  lea(eax, mem(eax, ecx, pixelSize_));
  lea(esi, mem(esp, eax, 1, offsetof(Locals, pattern)));
}

// Always runs rightwards, with edi the address, ebx the pixels left and esi the pattern's row. Once the
// address is aligned it stores four pixels at a time; the x87 moves eight bytes at once. While eight or more
// pixels are left, one round of the loop stores two groups: the stores are the same, and the loop's own
// instructions, which cost as much as a store, are halved.
void SpanLoopGenerator::flatspan() {
  const int alignment = pixelSize_ == 1 ? kGroupPixels : kLoadBytes;
  const int groupBytes = kGroupPixels * pixelSize_;
  Label rightwards(Label::kNear), next, groups, pairs, lastGroup, tail, single, done;
  const auto storeGroup = [&](int at) {
    if (pixelSize_ == 1) return mov(mem(edi, at), edx);
    for (int offset = 0; offset + kLoadBytes <= groupBytes; offset += kLoadBytes) {
      fld(st0);
      fistpq(mem(edi, at + offset));
    }
  };

  pointAtPattern();
  mov(edi, edgeValue(SPAN_FIELD(colorAddr)));
  cmp(dx(SPAN_FIELD(colorAddr)), 0);
  jg(rightwards);
  lea(eax, mem(none, ebx, pixelSize_, -pixelSize_));
  sub(edi, eax);
  bind(rightwards);
  pixelSize_ == 1 ? mov(edx, mem(esi)) : fildq(mem(esi));

  bind(next);
  cmp(ebx, kGroupPixels);
  jl(single);
  test(edi, alignment - 1);
  jne(single);

  bind(groups);
  cmp(ebx, 2 * kGroupPixels);
  jl(lastGroup);
  bind(pairs);
  storeGroup(0);
  storeGroup(groupBytes);
  add(edi, 2 * groupBytes);
  sub(ebx, 2 * kGroupPixels);
  cmp(ebx, 2 * kGroupPixels);
  jge(pairs);
  cmp(ebx, kGroupPixels);
  jl(tail);
  bind(lastGroup);
  storeGroup(0);
  add(edi, groupBytes);
  sub(ebx, kGroupPixels);
  bind(tail);
  test(ebx, ebx);
  je(done);

  bind(single);
  mov(eax, edi);
  and_(eax, alignment - pixelSize_);
  mov(eax, mem(esi, eax, 1));
  storePixel(mem(edi));
  add(edi, pixelSize_);
  dec(ebx);
  jne(next);

  bind(done);
  if (pixelSize_ > 1) fstp(st0);
}

// In the pixel loop:
//   ebx  the pixel's address      esi, edi, ebp  red, green and blue; or esi the index, or the flat pixel
//   ecx  z
void SpanLoopGenerator::span() {
  if (uses.dither) {
    set_dither(variable(SPAN_FIELD(xStart)));
    mov(kDitherColumn, 0);
  }
  if (uses.depth) {
    memov(chunkValue(SPAN_FIELD(depthAddr)), edgeValue(SPAN_FIELD(depthAddr)));
    mov(ecx, edgeValue(SPAN_FIELD(z)));
  }
  if (uses.smooth || uses.dither) {
    for (int i = 0; i < storedChannels(); ++i) {
      mov(kColorRegisters[i], uses.smooth ? edgeValue(kColorBlocks[i]) : chunkValue(kColorBlocks[i]));
    }
  } else {
    mov(esi, edgeValue(SPAN_FIELD(r)));
  }

  // Only slivers and the odd pixel on an edge overshoot, so most spans need no limits in their loop.
  const bool mayOvershoot = uses.smooth && gc->inMode(kModeRgb) && !gc->inMode(kModeWriteMask);
  Label overshoots, done;
  if (mayOvershoot) jumpIfColorsLeaveRange(overshoots);
  pixelLoop(false);
  if (!mayOvershoot) return;
  jmp(done);
  bind(overshoots);
  pixelLoop(true);
  bind(done);
}

// The largest value that still gives the channel's maximum, whatever the dither adds.
uint32_t SpanLoopGenerator::colorLimit(int i) const {
  constexpr uint32_t kOne = 1 << kFractionBits;
  return channel(i).maximum * kOne + (uses.dither ? kOne / kDitherLevels : kOne) - 1;
}

// Colours are linear, so the span's two ends decide. As unsigned numbers, negative values are too large.
void SpanLoopGenerator::jumpIfColorsLeaveRange(Label& target) {
  for (int i = 0; i < storedChannels(); ++i) {
    Label fits(Label::kNear);
    cmp(kColorRegisters[i], colorLimit(i));
    ja(target);
    lea(eax, mem(ebx, -1));
    imul(eax, dx(kColorBlocks[i]));
    jno(fits);
    jmp(target);
    bind(fits);
    add(eax, kColorRegisters[i]);
    cmp(eax, colorLimit(i));
    ja(target);
  }
}

void SpanLoopGenerator::pixelLoop(bool clampColors) {
  Label pixel, advance;
  imul(ebx, dx(SPAN_FIELD(colorAddr)));
  add(ebx, edgeValue(SPAN_FIELD(colorAddr)));
  mov(kSpanEnd, ebx);
  mov(ebx, edgeValue(SPAN_FIELD(colorAddr)));

  bind(pixel);
  if (uses.depth) {
    mov(edx, chunkValue(SPAN_FIELD(depthAddr)));
    mov(eax, dx(SPAN_FIELD(depthAddr)));
    add(eax, edx);
    mov(chunkValue(SPAN_FIELD(depthAddr)), eax);
    mov(eax, ecx);
    add(ecx, dx(SPAN_FIELD(z)));
    emitDepthLimit(*this, gc, eax);
    emitDepthTest(*this, gc, eax, mem(edx), advance);
  }
  // Any other write mask goes to a store span, so this one masks everything.
  if (!gc->inMode(kModeWriteMask)) {
    shadePixel(clampColors);
    storePixel(mem(ebx));
  }

  bind(advance);
  for (int i = 0; uses.smooth && i < storedChannels(); ++i) add(kColorRegisters[i], dx(kColorBlocks[i]));
  if (uses.dither) add(kDitherColumn, sizeof(uint32_t));
  add(ebx, dx(SPAN_FIELD(colorAddr)));
  cmp(ebx, kSpanEnd);
  jne(pixel);
}

// Leaves the pixel in eax.
void SpanLoopGenerator::shadePixel(bool clampColors) {
  if (!uses.smooth && !uses.dither) return mov(eax, esi);
  if (uses.dither) {
    mov(eax, kDitherColumn);
    and_(eax, (kDitherSize - 1) * sizeof(uint32_t));
    add(eax, variable(SPAN_FIELD(ditherPtr)));
    memov(kDitherValue, mem(eax));
  }

  packPixel([&](Operand reg, int i) {
    mov(reg, kColorRegisters[i]);
    if (clampColors) {
      Label inRange(Label::kNear);
      cmp(reg, colorLimit(i));
      jbe(inRange);
      sar(reg, 31);
      xor_(reg, UINT32_MAX);
      and_(reg, colorLimit(i));
      bind(inRange);
    }
    if (uses.dither) add(reg, kDitherValue);
  });
}
