// What the generators of the set-up and of the span loop share: the variables that pass from one to the
// other, which lie on the stack where the loop's name space has placed them.
#pragma once

#include <cstddef>

#include "codegen/emitter.h"
#include "fastraster/interpolants.h"
#include "fastraster/span.h"

// A variable's number is the offset of its field in GlFRSpan.
#define SPAN_FIELD(member) offsetof(GlFRSpan, member)

static_assert(sizeof(GlFRSpan) <= GlCodeNamespace::kVariableCount);

// Answers the cached routine for a state, or what generate(code, capacity) makes in its place.
void* findOrGenerate(GlCodeCache* cache, uint32_t key1, uint32_t key2, GlCodeNamespace** variables,
                     const auto& generate) {
  uint8_t* code;
  if (__glAllocCodeSpace(cache, key1, key2, variables, &code)) return code;
  void* entry = generate(code, cache->slotSize);
  if (!entry) abandonCodeSpace(cache);
  return entry;
}

// On an edge in the near or far plane, rounding can carry z out of range. This moves it to the nearer end.
void emitDepthLimit(x86::Emitter& out, const GlContext* gc, x86::Operand z);

// Compares the depth in `z` with the one at `stored`, jumps to `failed` if it fails, and otherwise stores it
// where the state allows. For a 16-bit buffer z is shifted down first.
void emitDepthTest(x86::Emitter& out, const GlContext* gc, x86::Operand z, x86::Operand stored,
                   x86::Label& failed);

class SpanEmitter : public x86::Emitter {
 protected:
  using Operand = x86::Operand;
  using Label = x86::Label;

  static constexpr uint32_t kColorBlocks[] = {SPAN_FIELD(r), SPAN_FIELD(g), SPAN_FIELD(b), SPAN_FIELD(a)};
  static constexpr uint32_t kPerspectiveBlocks[] = {SPAN_FIELD(sw), SPAN_FIELD(tw), SPAN_FIELD(qw)};
  static constexpr int kFractionBits = 16;

  // `stackOffset` is how far above esp the variables start.
  SpanEmitter(GlContext* context, void* code, size_t capacity, bool spanletMode, uint32_t stackOffset)
      : Emitter(context, code, capacity), uses(context), spanlets(spanletMode), stackOffset_(stackOffset) {}

  Operand variable(uint32_t field) {
    return x86::mem(x86::esp, stackOffset_ + __glNSWhereIs(gc->code.spanVariables, field, sizeof(uint32_t)));
  }

  // The members of the block at a field. The first four lie alike in integer and float blocks.
  Operand chunkValue(uint32_t block) { return variable(block + offsetof(GlFRInterp, chunkValue)); }
  Operand edgeValue(uint32_t block) { return variable(block + offsetof(GlFRInterp, edgeValue)); }
  Operand dx(uint32_t block) { return variable(block + offsetof(GlFRInterp, dx)); }
  Operand dx32(uint32_t block) { return variable(block + offsetof(GlFRInterp, dx32)); }
  static_assert(offsetof(GlFRInterp, dx32) == offsetof(GlFRLodInterp, dx32));

  // edgeStep, with edgeStepCarry placed right after it.
  Operand edgeSteps(uint32_t block) {
    const Operand plain = variable(block + offsetof(GlFRInterp, edgeStep));
    variable(block + offsetof(GlFRInterp, edgeStepCarry));
    return plain;
  }
  Operand floatEdgeSteps(uint32_t block) { return variable(block + offsetof(GlFRLodInterp, edgeStep)); }

  // Through eax.
  void memov(Operand to, Operand from) {
    mov(x86::eax, from);
    mov(to, x86::eax);
  }

  // Shifts a register so that one bit position lands on another.
  void gobit(Operand reg, int from, int to) { to > from ? shl(reg, to - from) : shr(reg, from - to); }

  struct Channel {
    int shift;
    uint32_t maximum;
  };

  // Red, green or blue; in colour-index mode, the index.
  Channel channel(int i) const {
    const GlColorBuffer& buffer = *gc->buffers.draw;
    if (uses.channels == 1) return {0, UINT8_MAX};
    if (i == 0) return {buffer.redShift, buffer.redMax};
    return i == 1 ? Channel{buffer.greenShift, buffer.greenMax} : Channel{buffer.blueShift, buffer.blueMax};
  }

  // The channels that a pixel stores.
  int storedChannels() const { return uses.channels == 1 ? 1 : 3; }

  // Builds a pixel in eax from the 16.16 values that load(register, i) gives. Uses edx.
  void packPixel(const auto& load) {
    for (int i = 0; i < storedChannels(); ++i) {
      const Operand reg = i == 0 ? x86::eax : x86::edx;
      load(reg, i);
      gobit(reg, kFractionBits, channel(i).shift);
      and_(reg, channel(i).maximum << channel(i).shift);
      if (i > 0) or_(x86::eax, reg);
    }
  }

  const GlFRInterpolants uses;
  const bool spanlets;

 private:
  const uint32_t stackOffset_;
};
