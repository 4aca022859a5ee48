// The operands of x86 instructions, as generators write them:
//
//   eax   st1   42   mem(esi, 8)   mem(ebx, ecx, 4, 16)   at(&gc->state.viewport.xScale)
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace x86 {

struct Operand {
  enum Kind : uint8_t { kNone, kImmediate, kReg8, kReg32, kFpuReg, kMemory };
  static constexpr uint8_t kNoRegister = 0xFF;

  Kind kind = kNone;
  uint8_t reg = kNoRegister;  // For memory, the base.
  uint8_t index = kNoRegister;
  uint8_t scale = 1;
  bool displaced = false;  // A displacement was given, if only 0.
  uint32_t value = 0;      // The immediate or the displacement.

  constexpr Operand() = default;
  constexpr Operand(Kind registerKind, uint8_t number) : kind(registerKind), reg(number) {}
  template <class Number>
  requires std::integral<Number> || std::is_enum_v<Number>
  constexpr Operand(Number immediate) : kind(kImmediate), value(static_cast<uint32_t>(immediate)) {}

  constexpr bool isRegister() const { return kind == kReg8 || kind == kReg32; }
  constexpr bool operator==(const Operand&) const = default;

  // The memory operand `bytes` further on.
  constexpr Operand operator+(uint32_t bytes) const {
    Operand moved = *this;
    moved.displaced = true;
    moved.value += bytes;
    return moved;
  }
};

inline constexpr Operand eax{Operand::kReg32, 0}, ecx{Operand::kReg32, 1}, edx{Operand::kReg32, 2},
    ebx{Operand::kReg32, 3}, esp{Operand::kReg32, 4}, ebp{Operand::kReg32, 5}, esi{Operand::kReg32, 6},
    edi{Operand::kReg32, 7};
inline constexpr Operand al{Operand::kReg8, 0}, cl{Operand::kReg8, 1}, dl{Operand::kReg8, 2},
    bl{Operand::kReg8, 3}, ah{Operand::kReg8, 4}, ch{Operand::kReg8, 5}, dh{Operand::kReg8, 6},
    bh{Operand::kReg8, 7};
inline constexpr Operand st0{Operand::kFpuReg, 0}, st1{Operand::kFpuReg, 1}, st2{Operand::kFpuReg, 2},
    st3{Operand::kFpuReg, 3}, st4{Operand::kFpuReg, 4}, st5{Operand::kFpuReg, 5}, st6{Operand::kFpuReg, 6},
    st7{Operand::kFpuReg, 7};

// Stands for a missing base register.
inline constexpr Operand none{};

// [base]. ESP and EBP have no such form, and get a displacement of 0.
constexpr Operand mem(Operand base) {
  Operand memory{Operand::kMemory, base.reg};
  memory.displaced = base == esp || base == ebp;
  return memory;
}

// [base + displacement]
constexpr Operand mem(Operand base, uint32_t displacement) { return mem(base) + displacement; }

// [base + index * scale + displacement]
constexpr Operand mem(Operand base, Operand index, uint8_t scale, uint32_t displacement = 0) {
  Operand memory = mem(base, displacement);
  memory.index = index.reg;
  memory.scale = scale;
  return memory;
}

// An address as an immediate or a displacement.
template <class T>
uint32_t addressOf(T* pointer) {
  return reinterpret_cast<uintptr_t>(pointer);
}

// The memory at a fixed address.
template <class T>
Operand at(T* pointer) {
  return mem(none, addressOf(pointer));
}

}  // namespace x86
