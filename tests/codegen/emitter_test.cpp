// The emitter's bytes, against encodings worked out from the processor manual and against a disassembler.
#include "codegen/emitter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace x86;

namespace {

struct Listing : Emitter {
  explicit Listing(size_t capacity = sizeof code) : Emitter(nullptr, code, capacity) {}

  std::string hex(size_t from = 0) const {
    std::string text;
    for (size_t i = from; i < size(); ++i) {
      text += {"0123456789ABCDEF"[code[i] >> 4], "0123456789ABCDEF"[code[i] & 15], ' '};
    }
    return text.substr(0, text.size() - 1);
  }

  void pad(int bytes) {
    while (bytes-- > 0) ret();
  }

  uint8_t code[1024];
};

struct Case {
  Opcode opcode;
  Operand first, second;
  const char* expected;
};

// One line for each instruction, with single spaces.
std::vector<std::string> disassemble(const Listing& listing) {
  const std::string path = testing::TempDir() + "emitter" + std::to_string(getpid());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(listing.code), listing.size());
  const std::string command =
      "objdump -D -b binary -m i386 -M intel --no-show-raw-insn " + path + " | cut -s -f2 | tr -s ' '";

  std::vector<std::string> lines;
  FILE* output = popen(command.c_str(), "r");
  for (char line[128]; output && fgets(line, sizeof line, output);) {
    const std::string text = line;
    lines.push_back(text.substr(0, text.find_last_not_of(" \n") + 1));
  }
  if (output) pclose(output);
  unlink(path.c_str());
  return lines;
}

}  // namespace

TEST(Emitter, ChoosesEncodingsByItsOwnRules) {
  const Case cases[] = {
      {Opcode::mov, eax, 5, "B8 05 00 00 00"},
      {Opcode::mov, eax, ecx, "8B C1"},
      {Opcode::mov, mem(ebx), eax, "89 03"},
      {Opcode::mov, mem(ebx, 0), eax, "89 43 00"},
      {Opcode::mov, mem(ebx, -127), eax, "89 43 81"},
      {Opcode::mov, mem(ebx, -128), eax, "89 83 80 FF FF FF"},
      {Opcode::mov, eax, mem(ebx, INT32_MIN), "8B 83 00 00 00 80"},
      {Opcode::mov, eax, mem(esp), "8B 04 24"},
      {Opcode::mov, eax, mem(esp, 8), "8B 44 24 08"},
      {Opcode::mov, ecx, mem(ebp), "8B 4D 00"},
      {Opcode::mov, ecx, mem(ebp, esi, 2), "8B 4C 75 00"},
      {Opcode::mov, eax, mem(none, ecx, 4, 0x1000), "8B 04 8D 00 10 00 00"},
      {Opcode::add, eax, 1, "81 C0 01 00 00 00"},
      {Opcode::add, al, cl, "00 C8"},
      {Opcode::and_, dh, 0x7F, "80 E6 7F"},
      {Opcode::cmp, eax, 127, "83 F8 7F"},
      {Opcode::cmp, eax, 128, "81 F8 80 00 00 00"},
      {Opcode::cmp, eax, -128, "83 F8 80"},
      {Opcode::shl, eax, 0, ""},
      {Opcode::mov, mem(eax), mem(ecx), ""},
      {Opcode::fild, st1, {}, ""},
  };
  for (const Case& c : cases) {
    Listing listing;
    listing.emit_code(c.opcode, c.first, c.second);
    EXPECT_EQ(listing.hex(), c.expected);
  }
}

TEST(Emitter, ADisassemblerReadsBackEveryForm) {
  const Operand m = mem(esi, 4);
  const Case cases[] = {
      {Opcode::mov, bh, 7, "mov bh,0x7"},
      {Opcode::mov, m, 7, "mov DWORD PTR [esi+0x4],0x7"},
      {Opcode::mov, cl, m, "mov cl,BYTE PTR [esi+0x4]"},
      {Opcode::mov, m, ah, "mov BYTE PTR [esi+0x4],ah"},
      {Opcode::mov, dl, ch, "mov dl,ch"},
      {Opcode::mov, edi, mem(none, 0x80001234), "mov edi,DWORD PTR ds:0x80001234"},
      {Opcode::movsx, eax, bl, "movsx eax,bl"},
      {Opcode::movsx, eax, m, "movsx eax,BYTE PTR [esi+0x4]"},
      {Opcode::movsxw, ecx, m, "movsx ecx,WORD PTR [esi+0x4]"},
      {Opcode::movzxw, edx, m, "movzx edx,WORD PTR [esi+0x4]"},
      {Opcode::lea, ebx, mem(eax, edi, 8, 0x200), "lea ebx,[eax+edi*8+0x200]"},
      {Opcode::push, 9, {}, "push 0x9"},
      {Opcode::push, ebp, {}, "push ebp"},
      {Opcode::push, m, {}, "push DWORD PTR [esi+0x4]"},
      {Opcode::pop, edi, {}, "pop edi"},
      {Opcode::pop, m, {}, "pop DWORD PTR [esi+0x4]"},
      {Opcode::inc, ecx, {}, "inc ecx"},
      {Opcode::inc, m, {}, "inc DWORD PTR [esi+0x4]"},
      {Opcode::dec, edx, {}, "dec edx"},
      {Opcode::dec, bl, {}, "dec bl"},
      {Opcode::dec, m, {}, "dec DWORD PTR [esi+0x4]"},
      {Opcode::call, m, {}, "call DWORD PTR [esi+0x4]"},
      {Opcode::jmpi, eax, {}, "jmp eax"},
      {Opcode::ret, {}, {}, "ret"},
      {Opcode::retn, 0x108, {}, "ret 0x108"},
      {Opcode::cmp, m, ecx, "cmp DWORD PTR [esi+0x4],ecx"},
      {Opcode::cmp, cl, 1, "cmp cl,0x1"},
      {Opcode::add, ecx, m, "add ecx,DWORD PTR [esi+0x4]"},
      {Opcode::sub, cl, m, "sub cl,BYTE PTR [esi+0x4]"},
      {Opcode::sub, m, 300, "sub DWORD PTR [esi+0x4],0x12c"},
      {Opcode::sbb, eax, edx, "sbb eax,edx"},
      {Opcode::sbb, eax, 2, "sbb eax,0x2"},
      {Opcode::and_, ebx, m, "and ebx,DWORD PTR [esi+0x4]"},
      {Opcode::or_, m, edi, "or DWORD PTR [esi+0x4],edi"},
      {Opcode::or_, esi, 3, "or esi,0x3"},
      {Opcode::xor_, eax, ebx, "xor eax,ebx"},
      {Opcode::xor_, edx, 3, "xor edx,0x3"},
      {Opcode::imul, edi, 144, "imul edi,edi,0x90"},
      {Opcode::imul, ecx, m, "imul ecx,DWORD PTR [esi+0x4]"},
      {Opcode::shl, ecx, 3, "shl ecx,0x3"},
      {Opcode::shr, edx, 16, "shr edx,0x10"},
      {Opcode::sar, ebx, 31, "sar ebx,0x1f"},
      {Opcode::test, m, 1, "test DWORD PTR [esi+0x4],0x1"},
      {Opcode::test, ah, 1, "test ah,0x1"},
      {Opcode::test, eax, ecx, "test eax,ecx"},
      {Opcode::test, al, bl, "test al,bl"},
      {Opcode::size16, {}, {}, nullptr},
      {Opcode::mov, m, eax, "mov WORD PTR [esi+0x4],ax"},
      {Opcode::rep, {}, {}, nullptr},
      {Opcode::movsd, {}, {}, "rep movs DWORD PTR es:[edi],DWORD PTR ds:[esi]"},
      {Opcode::fld, st3, {}, "fld st(3)"},
      {Opcode::fld, m, {}, "fld DWORD PTR [esi+0x4]"},
      {Opcode::fldq, m, {}, "fld QWORD PTR [esi+0x4]"},
      {Opcode::fild, m, {}, "fild DWORD PTR [esi+0x4]"},
      {Opcode::fildq, m, {}, "fild QWORD PTR [esi+0x4]"},
      {Opcode::fxch, st2, {}, "fxch st(2)"},
      {Opcode::fst, st1, {}, "fst st(1)"},
      {Opcode::fst, m, {}, "fst DWORD PTR [esi+0x4]"},
      {Opcode::fstp, st0, {}, "fstp st(0)"},
      {Opcode::fstp, m, {}, "fstp DWORD PTR [esi+0x4]"},
      {Opcode::fstpq, m, {}, "fstp QWORD PTR [esi+0x4]"},
      {Opcode::fist, m, {}, "fist DWORD PTR [esi+0x4]"},
      {Opcode::fistp, m, {}, "fistp DWORD PTR [esi+0x4]"},
      {Opcode::fistpq, m, {}, "fistp QWORD PTR [esi+0x4]"},
      {Opcode::fadd, st4, {}, "fadd st,st(4)"},
      {Opcode::fadd, m, {}, "fadd DWORD PTR [esi+0x4]"},
      {Opcode::faddq, m, {}, "fadd QWORD PTR [esi+0x4]"},
      {Opcode::faddp, st2, st0, "faddp st(2),st"},
      {Opcode::fsub, st1, {}, "fsub st,st(1)"},
      {Opcode::fsub, m, {}, "fsub DWORD PTR [esi+0x4]"},
      {Opcode::fsubp, st1, st0, "fsubp st(1),st"},
      {Opcode::fsubrp, st1, st0, "fsubrp st(1),st"},
      {Opcode::fmul, st5, {}, "fmul st,st(5)"},
      {Opcode::fmul, m, {}, "fmul DWORD PTR [esi+0x4]"},
      {Opcode::fmulp, st7, st0, "fmulp st(7),st"},
      {Opcode::fdiv, st1, {}, "fdiv st,st(1)"},
      {Opcode::fdiv, m, {}, "fdiv DWORD PTR [esi+0x4]"},
      {Opcode::fdivr, st6, {}, "fdivr st,st(6)"},
      {Opcode::fdivr, m, {}, "fdivr DWORD PTR [esi+0x4]"},
      {Opcode::fldcw, m, {}, "fldcw WORD PTR [esi+0x4]"},
      {Opcode::fstcw, m, {}, "fnstcw WORD PTR [esi+0x4]"},
  };
  Listing listing;
  Label start;
  std::vector<std::string> expected;
  listing.bind(start);
  for (const Case& c : cases) {
    listing.emit_code(c.opcode, c.first, c.second);
    if (c.expected) expected.push_back(c.expected);
  }
#define X(mnemonic, shortOpcode) \
  listing.mnemonic(start);       \
  expected.push_back(#mnemonic " 0x0");
  ZEL_X86_CONDITIONAL_JUMPS(X)
  X(jmp, )
  X(call, )
#undef X
  EXPECT_EQ(disassemble(listing), expected);
}

TEST(Emitter, BackwardJumpsAreShortUpTo126Bytes) {
  for (const auto& [distance, expected] : {std::pair{126, "74 80"}, {127, "0F 84 7B FF FF FF"}}) {
    Listing listing;
    Label target;
    listing.bind(target);
    listing.pad(distance);
    listing.je(target);
    EXPECT_EQ(listing.hex(distance), expected);
  }
}

TEST(Emitter, ForwardJumpsArePatchedWhenTheirLabelIsBound) {
  Listing listing;
  Label near(Label::kNear), far;
  listing.jb(near);
  listing.jmp(near);
  listing.jg(far);
  listing.bind(near);
  listing.ret();
  listing.bind(far);
  EXPECT_EQ(listing.hex(), "72 0B E9 06 00 00 00 0F 8F 01 00 00 00 C3");
  EXPECT_EQ(listing.finish(), listing.code);
}

TEST(Emitter, RefusesARoutineThatMustNotRun) {
  Listing overflowing(4);
  overflowing.code[4] = 0xAA;
  overflowing.mov(eax, 0);
  EXPECT_EQ(overflowing.finish(), nullptr);
  EXPECT_EQ(overflowing.code[4], 0xAA);

  for (int distance : {127, 128}) {
    Listing listing;
    Label near(Label::kNear);
    listing.je(near);
    EXPECT_EQ(listing.finish(), nullptr) << "the label is not bound";
    listing.pad(distance);
    listing.bind(near);
    EXPECT_EQ(listing.finish() != nullptr, distance == 127);
  }
}
