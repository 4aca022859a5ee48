// Generates the depth test: as a spanlet, and as a step of the inline span.
#include "fastraster/generated/generators.h"
#include "fastraster/generated/span_emitter.h"

using namespace x86;

namespace {

enum DepthKey : uint32_t { kStencilFollows = 0x08, kWrites = 0x10, kShort = 0x20, kOffset = 0x40 };

// While the loop runs:
//   ecx  the mask, shifted left once for each position    esi  z
//   ebp  the pixels that survive so far                   edi  the stored depth's address
//   ebx  this position's bit                              edx  the GlFRSpan
class DepthSpanletGenerator : Emitter {
 public:
  DepthSpanletGenerator(GlContext* context, void* code, size_t capacity) : Emitter(context, code, capacity) {}

  void* generate() {
    gc->state.depth.func == GL_NEVER ? mov(ecx, 0) : testPixels();

    // The stencil operations need to hear even of a chunk that failed altogether.
    Label next(Label::kNear);
    if (!gc->inMode(kModeStencilTest)) {
      test(ecx, ecx);
      jne(next);
      ret();
    }
    bind(next);
    jmpi(at(&gc->procs.spanlets.afterDepthTest));
    return finish();
  }

 private:
  // Leaves the survivors in ecx.
  void testPixels() {
    Label loop, failed, advance(Label::kNear);
    for (Operand saved : {esi, edi, ebx, ebp}) push(saved);
    mov(esi, mem(edx, SPAN_FIELD(z.chunkValue)));
    mov(edi, mem(edx, SPAN_FIELD(depthAddr.chunkValue)));
    mov(ebp, ecx);
    mov(ebx, 1u << (kChunkLength - 1));
    jmp(loop);

    bind(failed);
    xor_(ebp, ebx);
    jmp(advance);

    bind(loop);
    test(ecx, ecx);
    jns(advance);
    mov(eax, esi);
    emitDepthLimit(*this, gc, eax);
    if (gc->inMode(kModePolygonOffset)) addOffset();
    emitDepthTest(*this, gc, eax, mem(edi), failed);

    bind(advance);
    add(esi, mem(edx, SPAN_FIELD(z.dx)));
    add(edi, mem(edx, SPAN_FIELD(depthAddr.dx)));
    shr(ebx, 1);
    add(ecx, ecx);
    jne(loop);

    mov(ecx, ebp);
    for (Operand saved : {ebp, ebx, edi, esi}) pop(saved);
  }

  // Adds the signed bias to the unsigned eax, limiting the sum to the buffer's range. A 16-bit buffer's
  // depths fill all 32 bits, and its bias is in units of 2, so that it can reach from one end to the other.
  void addOffset() {
    constexpr uint32_t kHalfRange = 0x80000000;
    const Operand bias = mem(edx, SPAN_FIELD(offsetBias));
    Label fits(Label::kNear), inRange(Label::kNear);
    if (hasShortDepth(gc)) {
      Label above(Label::kNear);
      shr(eax, 1);
      add(eax, bias);
      jno(fits);
      mov(eax, INT32_MAX);  // The sum of a positive half and a bias can overflow only upwards.
      bind(fits);
      test(eax, eax);
      jns(above);
      xor_(eax, eax);
      bind(above);
      add(eax, eax);
    } else {
      xor_(eax, kHalfRange);
      add(eax, bias);
      jno(fits);
      mov(eax, bias);
      sar(eax, 31);
      xor_(eax, INT32_MAX);
      bind(fits);
      xor_(eax, kHalfRange);
    }
    cmp(eax, gc->depthBuffer.maximum);
    jbe(inRange);
    mov(eax, gc->depthBuffer.maximum);
    bind(inRange);
  }
};

}  // namespace

void emitDepthLimit(Emitter& out, const GlContext* gc, Operand z) {
  const uint32_t maximum = gc->depthBuffer.maximum;
  const uint32_t nearerToZero = maximum + (0 - maximum) / 2;
  Label limited(Label::kNear);
  out.cmp(z, maximum);
  out.jbe(limited);
  out.cmp(z, nearerToZero);
  out.mov(z, maximum);
  out.jb(limited);
  out.xor_(z, z);
  out.bind(limited);
}

void emitDepthTest(Emitter& out, const GlContext* gc, Operand z, Operand stored, Label& failed) {
  // Indexed by func - GL_LESS.
  constexpr Condition kFailures[] = {Condition::jae, Condition::jne, Condition::ja,
                                     Condition::jbe, Condition::je,  Condition::jb};
  const GLenum func = gc->state.depth.func;
  const auto access = [&](Opcode opcode, Operand first, Operand second) {
    if (hasShortDepth(gc)) out.size16();
    out.emit_code(opcode, first, second);
  };

  if (func == GL_NEVER) return out.jmp(failed);
  if (hasShortDepth(gc)) out.shr(z, 16);
  if (func != GL_ALWAYS) {
    access(Opcode::cmp, z, stored);
    out.jumpIf(kFailures[func - GL_LESS], failed);
  }
  if (gc->state.depth.writeMask) access(Opcode::mov, stored, z);
}

GlSpanlet OGGenerateZT(GlContext* gc) {
  uint32_t key = gc->state.depth.func - GL_NEVER;
  if (gc->inMode(kModeStencilTest)) key |= kStencilFollows;
  if (gc->state.depth.writeMask) key |= kWrites;
  if (hasShortDepth(gc)) key |= kShort;
  if (gc->inMode(kModePolygonOffset)) key |= kOffset;

  return reinterpret_cast<GlSpanlet>(findOrGenerate(
      &gc->code.depthTests, 0, key, nullptr,
      [gc](void* code, size_t capacity) { return DepthSpanletGenerator(gc, code, capacity).generate(); }));
}
