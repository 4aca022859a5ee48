// A one-pass x86 assembler. Each instruction is encoded the moment it is written, and only forward
// jumps are patched later. A generator derives from Emitter, and then reads like a listing:
//
//   Label loop;
//   bind(loop);
//   mov(eax, mem(esi, 8));
//   dec(ecx);
//   jne(loop);
#pragma once

#include <cstddef>
#include <cstdint>

#include "codegen/instruction_forms.h"
#include "codegen/operand.h"

struct GlContext;

namespace x86 {

class Label {
 public:
  // Forward conditional jumps to a near label take two bytes, and reach 127.
  enum Reach { kFar, kNear };

  explicit Label(Reach reach = kFar) : near_(reach == kNear) {}
  Label(const Label&) = delete;

  // A label on code that exists already.
  template <class Function>
  explicit Label(Function* routine) : address_(addressOf(routine)) {}

 private:
  friend class Emitter;

  uint32_t address_ = 0;  // Zero until bound.
  int lastFixup_ = -1;
  bool near_ = false;
};

class Emitter {
 public:
  // The context supplies the float constants.
  Emitter(GlContext* context, void* code, size_t capacity);
  Emitter(const Emitter&) = delete;

  // Operands are in Intel order. A pair for which the instruction has no form writes nothing. size16 is
  // only the prefix, so it must not precede a form with a 32-bit immediate.
#define X(mnemonic, ...) \
  void mnemonic(Operand first = {}, Operand second = {}) { emit_code(Opcode::mnemonic, first, second); }
  ZEL_X86_INSTRUCTIONS(X)
#undef X

#define X(mnemonic, shortOpcode) \
  void mnemonic(Label& target) { jumpIf(Condition::mnemonic, target); }
  ZEL_X86_CONDITIONAL_JUMPS(X)
#undef X

  void emit_code(Opcode opcode, const Operand& first, const Operand& second = {});
  void jumpIf(Condition condition, Label& target);
  void jmp(Label& target);
  void call(Label& target);
  void bind(Label& label);

  // A float in the context's constant pool.
  Operand fpk(double constant);

  size_t size() const { return position_ - start_; }

  // The routine's entry. Null when it must not be run: it outgrew its space, a jump fell short or was
  // left without a target, or a constant found no room.
  void* finish();

 protected:
  GlContext* const gc;

 private:
  struct Fixup {
    uint32_t field;  // The displacement's address.
    int16_t previous;
    bool wide;
  };
  static constexpr int kMaxFixups = 512;

  void byte(uint32_t value);
  void word(uint32_t value);
  void modRm(uint8_t opcode, uint8_t regField, const Operand& operand);
  void immediate(const Operand& destination, const Operand& source);
  void move(const Operand& to, const Operand& from);
  void arithmetic(Opcode opcode, const Operand& to, const Operand& from);
  void registerAndOperand(Opcode opcode, const Operand& to, const Operand& from);
  void unary(Opcode opcode, const Operand& operand);
  bool inShortReach(const Label& target) const;
  void displacement(Label& target, bool wide);
  void resolve(const Fixup& fixup, uint32_t target);

  const uint32_t start_;
  const uint32_t end_;
  uint32_t position_;  // Goes on counting past the end.
  bool failed_ = false;
  int fixupCount_ = 0;
  int unresolved_ = 0;
  Fixup fixups_[kMaxFixups];
};

}  // namespace x86
