// Generates the walk over a triangle's two parts, the stepping of its edges, and the calls of the chain.
#include "fastraster/generated/generators.h"
#include "fastraster/generated/span_loop_generator.h"

using namespace x86;

namespace {

// The low flags record how the loop is built, and the high ones hold the depth test. The
// comparison takes bits 24 to 26, just below kLongDepth: GL_LEQUAL minus GL_NEVER is 3, which
// gives 0x03000000.
enum SpanLoopKey : uint32_t {
  kSpanletMode = 0x1,
  kStepsDepth = 0x2,
  kDepthFuncShift = 24,
  kLongDepth = 0x08000000,
  kWritesDepth = 0x10000000,
  kBothBuffers = 0x20000000,
};

// The memory operand `index` words further on.
constexpr Operand indexed(Operand memory, Operand index) {
  // Only the displacement of `memory` is kept, so it must be an operand based on esp, as
  // variable() returns.
  return mem(esp, index, sizeof(uint32_t), memory.value);
}

}  // namespace

SpanLoopGenerator::SpanLoopGenerator(GlContext* context, void* code, size_t capacity, bool spanletMode)
    : SpanEmitter(context, code, capacity, spanletMode, sizeof(Locals)),
      pixelSize_(pixelBytesOf(context->buffers.draw->fbType)),
      flat_(!spanletMode && !uses.smooth && !uses.depth && !context->inMode(kModeWriteMask)) {}

// The edges' variables come first, where one-byte displacements reach them, and each step lies right before
// its step with carry.
void SpanLoopGenerator::placeVariables() {
  __glNSOpenSpace(gc->code.spanVariables);
  // callChain passes the variables' address as a GlFRSpan, so in spanlet mode each must lie at its
  // field's own offset.
  gc->code.spanVariables->identity = spanlets;
  for (uint32_t field = SPAN_FIELD(partStartY); field <= SPAN_FIELD(step); field += sizeof(uint32_t))
    variable(field);
  variable(SPAN_FIELD(area));
}

// The callbacks run while code is generated and emit instructions for each block. The span start,
// the chunk step and the scanline step all use this list, so they cover the same quantities. A
// flat colour is absent because it never changes.
void SpanLoopGenerator::forEachBlock(const auto& integerBlock, const auto& floatBlock) {
  integerBlock(SPAN_FIELD(colorAddr));
  if (uses.stencil) integerBlock(SPAN_FIELD(stencilAddr));
  if (uses.depth) {
    integerBlock(SPAN_FIELD(depthAddr));
    integerBlock(SPAN_FIELD(z));
  }
  for (int i = 0; uses.smooth && i < uses.channels; ++i) integerBlock(kColorBlocks[i]);
  if (uses.fog) integerBlock(SPAN_FIELD(fog));
  if (uses.perspective) {
    for (uint32_t block : kPerspectiveBlocks) floatBlock(block);
  } else if (uses.texture) {
    integerBlock(SPAN_FIELD(s));
    integerBlock(SPAN_FIELD(t));
  }
}

void* SpanLoopGenerator::generate() {
  Label part, scanline, spanDone, partDone, done;
  placeVariables();
  sub(esp, sizeof(Locals));
  if (flat_) buildPattern();

  bind(part);
  memov(variable(SPAN_FIELD(y)), variable(SPAN_FIELD(partStartY)));
  mov(ecx, variable(SPAN_FIELD(partEndY)));
  // eax still holds partStartY, which memov copied through it. A part without scanlines is
  // skipped.
  sub(ecx, eax);
  jle(partDone);
  mov(kScanlinesLeft, ecx);

  bind(scanline);
  mov(ebx, variable(SPAN_FIELD(xEnd)));
  sub(ebx, variable(SPAN_FIELD(xStart)));
  // An empty span draws nothing, but its edges must still be stepped for the next scanline.
  jle(spanDone);
  spanlets ? callChain() : flat_ ? flatspan() : span();
  bind(spanDone);
  stepScanline();
  dec(kScanlinesLeft);
  jne(scanline);

  bind(partDone);
  // With parts from 10 to 14 and 14 to 20, partEndY is first 14, so the lower part follows. The
  // switch makes it 20, equal to bottomY, and the second pass ends here.
  mov(eax, variable(SPAN_FIELD(bottomY)));
  cmp(eax, variable(SPAN_FIELD(partEndY)));
  je(done);
  switchToLowerPart();
  jmp(part);

  bind(done);
  add(esp, sizeof(Locals));
  jmpi(at(&gc->fastRaster.setupReturnAddress));
  return finish();
}

// Points ditherPtr at the entry for x on this scanline.
void SpanLoopGenerator::set_dither(Operand x) {
  mov(eax, variable(SPAN_FIELD(y)));
  mov(ecx, x);
  // For y = 5 and x = 7 this gives row 1, column 3: entry 1 * 35 + 3 = 38, at byte 152. The masks
  // also suit negative x, since -1 becomes 3.
  and_(eax, kDitherSize - 1);
  and_(ecx, kDitherSize - 1);
  imul(eax, kDitherRowLength);
  add(eax, ecx);
  shl(eax, 2);
  add(eax, variable(SPAN_FIELD(ditherTable)));
  mov(variable(SPAN_FIELD(ditherPtr)), eax);
}

void SpanLoopGenerator::callChain() {
  const auto startBlock = [this](uint32_t block) { memov(chunkValue(block), edgeValue(block)); };
  Label chunk, full(Label::kNear), done;
  // The copy goes through eax as plain bits, so one callback serves integer and float blocks.
  forEachBlock(startBlock, startBlock);
  memov(variable(SPAN_FIELD(x)), variable(SPAN_FIELD(xStart)));

  bind(chunk);
  mov(kSpanEnd, ebx);
  if (uses.dither) set_dither(variable(SPAN_FIELD(x)));
  mov(ecx, UINT32_MAX);
  cmp(ebx, kChunkLength);
  jge(full);
  // The width is 1 to 31 here. A span of 70 pixels runs as chunks of 32, 32 and 6, and only the
  // last takes its mask from the table.
  mov(ecx, mem(none, ebx, sizeof(uint32_t), addressOf(__glFRMaskTable.data())));
  bind(full);
  lea(edx, mem(esp, sizeof(Locals)));
  call(at(&gc->procs.spanlets.spanletHead));
  mov(ebx, kSpanEnd);
  sub(ebx, kChunkLength);
  jle(done);

  add(variable(SPAN_FIELD(x)), kChunkLength);
  forEachBlock(
      [this](uint32_t block) {
        mov(eax, dx32(block));
        add(chunkValue(block), eax);
      },
      [this](uint32_t block) {
        fld(chunkValue(block));
        fadd(dx32(block));
        fstp(chunkValue(block));
      });
  jmp(chunk);
  bind(done);
}

// Leaves the carry, 0 or 1, in edx. It chooses between two steps without a branch.
void SpanLoopGenerator::stepEdge(uint32_t x, uint32_t steps, uint32_t fraction, uint32_t fractionStep) {
  // Fractions have 31 bits, so bit 31 of the sum is the carry: 0x60000000 + 0x30000000 leaves
  // 0x10000000 and carries 1.
  mov(eax, variable(fraction));
  add(eax, variable(fractionStep));
  mov(edx, eax);
  and_(eax, INT32_MAX);
  shr(edx, 31);
  mov(variable(fraction), eax);
  mov(eax, indexed(variable(steps), edx));
  add(variable(x), eax);
}

void SpanLoopGenerator::stepScanline() {
  // The start edge's carry in edx also picks the step of every block, so the callbacks may change
  // only eax, and the end edge must wait until they are done.
  stepEdge(SPAN_FIELD(xStart), SPAN_FIELD(startStep), SPAN_FIELD(startFrac), SPAN_FIELD(startFracStep));
  forEachBlock(
      [this](uint32_t block) {
        mov(eax, indexed(edgeSteps(block), edx));
        add(edgeValue(block), eax);
      },
      [this](uint32_t block) {
        fld(edgeValue(block));
        fadd(indexed(floatEdgeSteps(block), edx));
        fstp(edgeValue(block));
      });
  stepEdge(SPAN_FIELD(xEnd), SPAN_FIELD(endStep), SPAN_FIELD(endFrac), SPAN_FIELD(endFracStep));
  if (spanlets || uses.dither) inc(variable(SPAN_FIELD(y)));
}

void SpanLoopGenerator::switchToLowerPart() {
  // The order matters: partStartY takes the old partEndY before bottomY replaces it. The start
  // edge and the interpolated values simply continue, as they follow the long edge.
  constexpr uint32_t kMoves[][2] = {
      {SPAN_FIELD(partStartY), SPAN_FIELD(partEndY)},
      {SPAN_FIELD(partEndY), SPAN_FIELD(bottomY)},
      {SPAN_FIELD(xEnd), SPAN_FIELD(xLower)},
      {SPAN_FIELD(endStep), SPAN_FIELD(lowerStep)},
      {SPAN_FIELD(endStepCarry), SPAN_FIELD(lowerStepCarry)},
      {SPAN_FIELD(endFrac), SPAN_FIELD(lowerFrac)},
      {SPAN_FIELD(endFracStep), SPAN_FIELD(lowerFracStep)},
  };
  for (const auto& [to, from] : kMoves) memov(variable(to), variable(from));
}

const void* __glGenerateRasterizer(GlContext* gc, bool spanletMode) {
  const GlFRInterpolants uses(gc);
  const uint32_t key1 = gc->modeFlags & ~(kModePolygonStipple | kModeTwoSided | kModeCullFace);
  uint32_t key2 = 0;
  if (spanletMode) key2 |= kSpanletMode;
  // Depth use also depends on the write mask and the comparison, which the mode flags alone do not
  // show.
  if (uses.depth) key2 |= kStepsDepth;
  if (gc->buffers.drawBoth) key2 |= kBothBuffers;
  // In spanlet mode the chain tests depth, so these details would only split the cache between
  // identical loops.
  if (uses.depth && !spanletMode) {
    key2 |= (gc->state.depth.func - GL_NEVER) << kDepthFuncShift;
    if (!hasShortDepth(gc)) key2 |= kLongDepth;
    if (gc->state.depth.writeMask) key2 |= kWritesDepth;
  }

  return findOrGenerate(&gc->code.spanLoops, key1, key2, &gc->code.spanVariables,
                        [=](void* code, size_t capacity) {
                          return SpanLoopGenerator(gc, code, capacity, spanletMode).generate();
                        });
}
