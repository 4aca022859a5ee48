// The encoder behind the emitter: operand bytes, the instruction forms, and jumps with their fixups.
#include "codegen/emitter.h"

#include <bit>

#include "base/unaligned.h"
#include "codegen/constant_pool.h"
#include "codegen/executable_memory.h"

namespace x86 {
namespace {

struct Encoding {
  Form form;
  uint8_t opcode, other, digit;
  uint16_t fpuRegisterForm;
};

constexpr Encoding kEncodings[] = {
#define X(mnemonic, form, ...) {Form::form, __VA_ARGS__},
    ZEL_X86_INSTRUCTIONS(X)
#undef X
};

constexpr const Encoding& encodingOf(Opcode opcode) { return kEncodings[static_cast<int>(opcode)]; }

// Opcodes that belong to a single form.
enum : uint8_t {
  kPushImmediate = 0x68,
  kArithmeticImmediate = 0x81,
  kArithmeticShortImmediate = 0x83,
  kMoveImmediateToReg8 = 0xB0,
  kMoveImmediateToReg32 = 0xB8,
  kMoveImmediateToMemory = 0xC7,
  kCallRelative = 0xE8,
  kJumpLong = 0xE9,
  kJumpShort = 0xEB,
  kLongConditionOffset = 0x10,
};

enum Mod : uint8_t { kNoDisplacement, kDisplacement8, kDisplacement32, kRegisterDirect };
constexpr uint8_t kRmSib = 4;       // As an index: none.
constexpr uint8_t kRmAbsolute = 5;  // As a base: none.

// ModRM and SIB bytes have the same three fields.
constexpr uint8_t fields(uint8_t top, uint8_t middle, uint8_t low) { return top << 6 | middle << 3 | low; }

// The 8-bit form of an instruction precedes its 32-bit form.
constexpr uint8_t sizedFor(const Operand& operand, uint8_t opcode) {
  return operand.kind == Operand::kReg8 ? opcode - 1 : opcode;
}

constexpr bool within(uint32_t value, uint32_t magnitude) { return value + magnitude <= 2 * magnitude; }
constexpr bool fitsSignedByte(uint32_t value) { return value + 128 < 256; }
constexpr bool isRegisterOrMemory(const Operand& o) { return o.isRegister() || o.kind == Operand::kMemory; }

}  // namespace

Emitter::Emitter(GlContext* context, void* code, size_t capacity)
    : gc(context), start_(addressOf(code)), end_(start_ + capacity), position_(start_) {}

void Emitter::byte(uint32_t value) {
  if (position_ < end_) *reinterpret_cast<uint8_t*>(position_) = static_cast<uint8_t>(value);
  ++position_;
}

void Emitter::word(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) byte(value >> shift);
}

void Emitter::modRm(uint8_t opcode, uint8_t regField, const Operand& operand) {
  byte(opcode);
  if (operand.isRegister()) return byte(fields(kRegisterDirect, regField, operand.reg));

  const bool indexed = operand.index != Operand::kNoRegister;
  const uint8_t scaleField = std::bit_width(operand.scale - 1u);
  if (operand.reg == Operand::kNoRegister) {
    byte(fields(kNoDisplacement, regField, indexed ? kRmSib : kRmAbsolute));
    if (indexed) byte(fields(scaleField, operand.index, kRmAbsolute));
    return word(operand.value);
  }

  const bool needsSib = indexed || operand.reg == esp.reg;
  const bool displaced = needsSib ? operand.value != 0 || operand.reg == ebp.reg : operand.displaced;
  const Mod mod = !displaced                   ? kNoDisplacement
                  : within(operand.value, 127) ? kDisplacement8
                                               : kDisplacement32;
  byte(fields(mod, regField, needsSib ? kRmSib : operand.reg));
  if (needsSib) byte(fields(scaleField, indexed ? operand.index : kRmSib, operand.reg));
  if (mod == kDisplacement8) byte(operand.value);
  if (mod == kDisplacement32) word(operand.value);
}

void Emitter::immediate(const Operand& destination, const Operand& source) {
  destination.kind == Operand::kReg8 ? byte(source.value) : word(source.value);
}

void Emitter::move(const Operand& to, const Operand& from) {
  if (!isRegisterOrMemory(to)) return;
  if (from.kind == Operand::kImmediate) {
    if (to.kind == Operand::kMemory) modRm(kMoveImmediateToMemory, 0, to);
    if (to.kind == Operand::kReg32) byte(kMoveImmediateToReg32 + to.reg);
    if (to.kind == Operand::kReg8) byte(kMoveImmediateToReg8 + to.reg);
    return immediate(to, from);
  }
  if (!to.isRegister() || !from.isRegister()) return registerAndOperand(Opcode::mov, to, from);
  if (to.kind == from.kind) modRm(sizedFor(to, encodingOf(Opcode::mov).opcode), to.reg, from);
}

void Emitter::arithmetic(Opcode opcode, const Operand& to, const Operand& from) {
  if (!isRegisterOrMemory(to)) return;
  if (from.kind != Operand::kImmediate) return registerAndOperand(opcode, to, from);

  const uint8_t digit = encodingOf(opcode).digit;
  if (opcode == Opcode::cmp && to.kind != Operand::kReg8 && fitsSignedByte(from.value)) {
    modRm(kArithmeticShortImmediate, digit, to);
    return byte(from.value);
  }
  modRm(sizedFor(to, kArithmeticImmediate), digit, to);
  immediate(to, from);
}

void Emitter::registerAndOperand(Opcode opcode, const Operand& to, const Operand& from) {
  const Encoding& encoding = encodingOf(opcode);
  if (from.isRegister()) return modRm(sizedFor(from, encoding.other), from.reg, to);
  if (to.isRegister() && from.kind == Operand::kMemory) modRm(sizedFor(to, encoding.opcode), to.reg, from);
}

void Emitter::unary(Opcode opcode, const Operand& operand) {
  const Encoding& encoding = encodingOf(opcode);
  if (operand.kind == Operand::kReg32) return byte(encoding.opcode + operand.reg);
  if (operand.kind == Operand::kMemory || (operand.kind == Operand::kReg8 && opcode == Opcode::dec)) {
    return modRm(sizedFor(operand, encoding.other), encoding.digit, operand);
  }
  if (operand.kind == Operand::kImmediate && opcode == Opcode::push) {
    byte(kPushImmediate);
    word(operand.value);
  }
}

void Emitter::emit_code(Opcode opcode, const Operand& first, const Operand& second) {
  const Encoding& encoding = encodingOf(opcode);
  const bool toReg32 = first.kind == Operand::kReg32;
  const bool fromMemory = second.kind == Operand::kMemory;
  const bool fromImmediate = second.kind == Operand::kImmediate;

  switch (encoding.form) {
    case Form::kBare: return byte(encoding.opcode);
    case Form::kMove: return move(first, second);
    case Form::kUnary: return unary(opcode, first);
    case Form::kArithmetic: return arithmetic(opcode, first, second);

    case Form::kLoad:
      if (!toReg32 || !(fromMemory || (opcode == Opcode::movsx && second.kind == Operand::kReg8))) return;
      if (encoding.other == kTwoByteEscape) byte(kTwoByteEscape);
      return modRm(encoding.opcode, first.reg, second);

    case Form::kIndirect:
      if (toReg32 || first.kind == Operand::kMemory) modRm(encoding.opcode, encoding.digit, first);
      return;

    case Form::kMultiply:
      if (toReg32 && fromImmediate) {
        modRm(encoding.other, first.reg, first);
        word(second.value);
      } else if (toReg32 && (fromMemory || second.kind == Operand::kReg32)) {
        byte(kTwoByteEscape);
        modRm(encoding.opcode, first.reg, second);
      }
      return;

    case Form::kShift:
      if (!toReg32 || !fromImmediate || static_cast<int32_t>(second.value) <= 0) return;
      modRm(encoding.opcode, encoding.digit, first);
      return byte(second.value);

    case Form::kTest:
      if (!isRegisterOrMemory(first)) return;
      if (second.isRegister()) return modRm(sizedFor(second, encoding.opcode), second.reg, first);
      if (!fromImmediate) return;
      modRm(sizedFor(first, encoding.other), encoding.digit, first);
      return immediate(first, second);

    case Form::kReturn:
      if (first.kind != Operand::kImmediate) return;
      byte(encoding.opcode);
      byte(first.value);
      return byte(first.value >> 8);

    case Form::kFpu:
      if (first.kind == Operand::kMemory && encoding.opcode) modRm(encoding.opcode, encoding.digit, first);
      if (first.kind == Operand::kFpuReg && encoding.fpuRegisterForm) {
        byte(encoding.fpuRegisterForm >> 8);
        byte(encoding.fpuRegisterForm + first.reg);
      }
      return;
  }
}

// Measured from the start of the jump, so it leaves room for the jump's own two bytes.
bool Emitter::inShortReach(const Label& target) const {
  return target.address_ != 0 && within(target.address_ - position_, 126);
}

void Emitter::jumpIf(Condition condition, Label& target) {
  const bool wide = target.address_ ? !inShortReach(target) : !target.near_;
  if (wide) byte(kTwoByteEscape);
  byte(static_cast<uint8_t>(condition) + (wide ? kLongConditionOffset : 0));
  displacement(target, wide);
}

void Emitter::jmp(Label& target) {
  const bool wide = !inShortReach(target);
  byte(wide ? kJumpLong : kJumpShort);
  displacement(target, wide);
}

void Emitter::call(Label& target) {
  byte(kCallRelative);
  displacement(target, true);
}

void Emitter::displacement(Label& target, bool wide) {
  const Fixup fixup = {position_, static_cast<int16_t>(target.lastFixup_), wide};
  wide ? word(0) : byte(0);
  if (target.address_) return resolve(fixup, target.address_);

  ++unresolved_;
  if (fixupCount_ == kMaxFixups) return;
  target.lastFixup_ = fixupCount_;
  fixups_[fixupCount_++] = fixup;
}

void Emitter::bind(Label& label) {
  label.address_ = position_;
  for (; label.lastFixup_ >= 0; label.lastFixup_ = fixups_[label.lastFixup_].previous) {
    resolve(fixups_[label.lastFixup_], position_);
    --unresolved_;
  }
}

void Emitter::resolve(const Fixup& fixup, uint32_t target) {
  const uint32_t next = fixup.field + (fixup.wide ? 4 : 1);
  if (next > end_) return;

  const uint32_t distance = target - next;
  void* field = reinterpret_cast<void*>(fixup.field);
  if (fixup.wide) return storeUnaligned(field, distance);
  storeUnaligned(field, static_cast<uint8_t>(distance));
  failed_ |= !fitsSignedByte(distance);
}

Operand Emitter::fpk(double constant) {
  const float* pooled = poolConstant(gc, static_cast<float>(constant));
  failed_ |= !pooled;
  return at(pooled);
}

void* Emitter::finish() {
  if (failed_ || unresolved_ != 0 || position_ > end_) return nullptr;
  void* entry = reinterpret_cast<void*>(start_);
  publishCode(entry, size());
  return entry;
}

}  // namespace x86
