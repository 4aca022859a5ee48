// The instructions that the generators use, and how each is encoded. One row gives a mnemonic its
// opcode number, its forms and its method of the emitter.
#pragma once

#include <cstdint>

namespace x86 {

// Which rule of the encoder reads a row's three bytes.
enum class Form : uint8_t {
  kBare,        // opcode
  kMove,        // mov, in all its shapes
  kLoad,        // opcode /r, after 0F when `other` is 0F
  kUnary,       // opcode + r for a register; other /digit for memory
  kIndirect,    // opcode /digit
  kArithmetic,  // 81 /digit with an immediate; opcode to a register; other from a register
  kMultiply,
  kShift,  // opcode /digit ib
  kTest,
  kReturn,  // opcode iw
  kFpu,     // opcode /digit for memory
};

inline constexpr uint8_t kTwoByteEscape = 0x0F;

// X(mnemonic, form, opcode, other, digit, x87 register form). The last is the two bytes for st(0), or 0.
// A trailing underscore sidesteps a C++ keyword; a trailing q or w means a 64- or 16-bit memory operand.
// clang-format off
#define ZEL_X86_INSTRUCTIONS(X)                      \
  X(mov,    kMove,       0x8B, 0x89, 0, 0)           \
  X(movsx,  kLoad,       0xBE, 0x0F, 0, 0)           \
  X(movsxw, kLoad,       0xBF, 0x0F, 0, 0)           \
  X(movzxw, kLoad,       0xB7, 0x0F, 0, 0)           \
  X(lea,    kLoad,       0x8D, 0,    0, 0)           \
  X(push,   kUnary,      0x50, 0xFF, 6, 0)           \
  X(pop,    kUnary,      0x58, 0x8F, 0, 0)           \
  X(inc,    kUnary,      0x40, 0xFF, 0, 0)           \
  X(dec,    kUnary,      0x48, 0xFF, 1, 0)           \
  X(call,   kIndirect,   0xFF, 0,    2, 0)           \
  X(jmpi,   kIndirect,   0xFF, 0,    4, 0)           \
  X(ret,    kBare,       0xC3, 0,    0, 0)           \
  X(retn,   kReturn,     0xC2, 0,    0, 0)           \
  X(cmp,    kArithmetic, 0x3B, 0x39, 7, 0)           \
  X(add,    kArithmetic, 0x03, 0x01, 0, 0)           \
  X(sub,    kArithmetic, 0x2B, 0x29, 5, 0)           \
  X(sbb,    kArithmetic, 0x1B, 0x19, 3, 0)           \
  X(and_,   kArithmetic, 0x23, 0x21, 4, 0)           \
  X(or_,    kArithmetic, 0x0B, 0x09, 1, 0)           \
  X(xor_,   kArithmetic, 0x33, 0x31, 6, 0)           \
  X(imul,   kMultiply,   0xAF, 0x69, 0, 0)           \
  X(shl,    kShift,      0xC1, 0,    4, 0)           \
  X(shr,    kShift,      0xC1, 0,    5, 0)           \
  X(sar,    kShift,      0xC1, 0,    7, 0)           \
  X(test,   kTest,       0x85, 0xF7, 0, 0)           \
  X(size16, kBare,       0x66, 0,    0, 0)           \
  X(rep,    kBare,       0xF3, 0,    0, 0)           \
  X(movsd,  kBare,       0xA5, 0,    0, 0)           \
  X(fld,    kFpu,        0xD9, 0,    0, 0xD9C0)      \
  X(fldq,   kFpu,        0xDD, 0,    0, 0xD9C0)      \
  X(fild,   kFpu,        0xDB, 0,    0, 0)           \
  X(fildq,  kFpu,        0xDF, 0,    5, 0)           \
  X(fxch,   kFpu,        0,    0,    0, 0xD9C8)      \
  X(fst,    kFpu,        0xD9, 0,    2, 0xDDD0)      \
  X(fstp,   kFpu,        0xD9, 0,    3, 0xDDD8)      \
  X(fstpq,  kFpu,        0xDD, 0,    3, 0xDDD8)      \
  X(fist,   kFpu,        0xDB, 0,    2, 0)           \
  X(fistp,  kFpu,        0xDB, 0,    3, 0)           \
  X(fistpq, kFpu,        0xDF, 0,    7, 0)           \
  X(fadd,   kFpu,        0xD8, 0,    0, 0xD8C0)      \
  X(faddq,  kFpu,        0xDC, 0,    0, 0xD8C0)      \
  X(faddp,  kFpu,        0,    0,    0, 0xDEC0)      \
  X(fsub,   kFpu,        0xD8, 0,    4, 0xD8E0)      \
  X(fsubp,  kFpu,        0,    0,    0, 0xDEE8)      \
  X(fsubrp, kFpu,        0,    0,    0, 0xDEE0)      \
  X(fmul,   kFpu,        0xD8, 0,    1, 0xD8C8)      \
  X(fmulp,  kFpu,        0,    0,    0, 0xDEC8)      \
  X(fdiv,   kFpu,        0xD8, 0,    6, 0xD8F0)      \
  X(fdivr,  kFpu,        0xD8, 0,    7, 0xD8F8)      \
  X(fldcw,  kFpu,        0xD9, 0,    5, 0)           \
  X(fstcw,  kFpu,        0xD9, 0,    7, 0)

// X(mnemonic, short opcode)
#define ZEL_X86_CONDITIONAL_JUMPS(X)                                          \
  X(ja, 0x77) X(jae, 0x73) X(jb, 0x72) X(jbe, 0x76) X(jge, 0x7D) X(jl, 0x7C) \
  X(jle, 0x7E) X(jg, 0x7F) X(je, 0x74) X(jne, 0x75) X(jno, 0x71) X(jns, 0x79)
// clang-format on

enum class Opcode : uint8_t {
#define X(mnemonic, ...) mnemonic,
  ZEL_X86_INSTRUCTIONS(X)
#undef X
};

enum class Condition : uint8_t {
#define X(mnemonic, shortOpcode) mnemonic = shortOpcode,
  ZEL_X86_CONDITIONAL_JUMPS(X)
#undef X
};

}  // namespace x86
