// Generates a set-up routine's frame, its edges and its buffer addresses. Biased coordinates lie in
// [4096, 8192), where a float's bits are a fixed-point number with eleven fraction bits.
#include <bit>

#include "base/fpu.h"
#include "fastraster/generated/generators.h"
#include "fastraster/generated/setup_generator.h"
#include "raster/fraction.h"

using namespace x86;

namespace {

constexpr float kOne = 1.0f, kTwoTo31 = 0x1p31f;
constexpr double kEdgeNudgeDouble = kEdgeNudge;

// Edges take the generic fill's arithmetic, in doubles rounded to nearest, so that both fills decide every
// pixel centre alike; only their conversions to integers truncate. The planes' rounding biases need 53 bits
// too, which the application may have switched off.
constexpr uint16_t kNearestControl = kFpuExceptionsMasked | kFpuPrecision53 | kFpuRoundToNearest;
constexpr uint16_t kTruncatingControl = kFpuExceptionsMasked | kFpuPrecision53 | kFpuRoundTowardZero;

// The high word of a double in [4096, 8192) holds 12 bits of whole part above 8 of fraction; its low word
// the next 32 bits of fraction.
constexpr int kHighWordFractionBits = 8;
constexpr uint32_t highWord(double value) {
  return static_cast<uint32_t>(std::bit_cast<uint64_t>(value) >> 32);
}

// Until the planes, these point at the three Corners.
constexpr Operand kTop = esi, kBottom = edi, kMiddle = ebp;

enum SetupKey : uint32_t {
  kSpanletMode = 0x01,
  kReplaces = 0x04,
  kStepsDepth = 0x08,
  kDrawBufferShift = 6,
  kLayoutShift = 14,
};

bool textureReplaces(const GlContext* gc) {
  if (!gc->inMode(kModeTexture)) return false;
  const GLenum mode = gc->state.texture.env.mode;
  return mode == GL_REPLACE || (mode == GL_DECAL && gc->texture.current->effectiveBaseFormat == GL_RGB);
}

bool need_color(const GlContext* gc) {
  return !textureReplaces(gc) || gc->inMode(kModeBlend | kModeAlphaTest);
}

}  // namespace

#define CORNER(pointer, member) mem(pointer, offsetof(Corner, member))

SetupGenerator::SetupGenerator(GlContext* context, uint8_t* code, size_t capacity, bool spanletMode,
                               bool needsColor)
    : SpanEmitter(context, code, capacity, spanletMode, 0),
      code_(code),
      needsColor_(needsColor),
      scratch_(*reinterpret_cast<Scratch*>(context->code.scratch)),
      cell_(at(scratch_.cell)) {
  static_assert(sizeof(Scratch) <= sizeof context->code.scratch);
}

void* SetupGenerator::generate() {
  Label body, exit;
  jmp(body);

  // The way out comes first, so that its address is known to the body.
  const uint32_t exitAddress = addressOf(code_ + size());
  bind(exit);
  mov(esp, at(&gc->fastRaster.setupStackSave));
  for (Operand saved : {ebp, ebx, edi, esi}) pop(saved);
  ret();

  bind(body);
  for (Operand saved : {esi, edi, ebx, ebp}) push(saved);
  mov(at(&gc->fastRaster.setupStackSave), esp);
  mov(at(&gc->fastRaster.setupReturnAddress), exitAddress);
  adjustTriangleVerts(exit);
  sub(esp, sizeof(GlFRSpan));
  and_(esp, -8);

  sort2(kBottom, kTop);
  sort2(kMiddle, kTop);
  sort2(kBottom, kMiddle);
  computeArea(exit);

  fstcw(at(&scratch_.callerControl));
  fldcw(at(&kNearestControl));
  computeEdges();
  mov(ecx, at(&gc->buffers.draw));
  buf(SPAN_FIELD(colorAddr), mem(ecx, offsetof(GlColorBuffer, drawableBuffer)));
  if (uses.stencil) buf(SPAN_FIELD(stencilAddr), at(&gc->stencilBuffer.drawableBuffer));
  if (uses.depth) buf(SPAN_FIELD(depthAddr), at(&gc->depthBuffer.drawableBuffer));
  mirrorEdges();

  for (Operand corner : {kTop, kBottom, kMiddle}) mov(corner, CORNER(corner, vertex));
  computePlanes();
  fldcw(at(&scratch_.callerControl));
  handOver();
  return finish();
}

// With half a pixel added, the centre of pixel i lies at i + 1, and the whole part of an edge's x is the
// first pixel to its right.
void SetupGenerator::adjustTriangleVerts(Label& nothingToDraw) {
  constexpr int kFirstVertexArgument = 24;  // Above four saved registers, the return address and gc.
  constexpr int kArgumentSlot = 4;          // Bytes of stack that each pointer argument takes.
  constexpr Operand kCorners[] = {kTop, kBottom, kMiddle};

  for (int i = 0; i < 3; ++i) {
    mov(kCorners[i], addressOf(&scratch_.corners[i]));
    mov(ecx, mem(esp, kFirstVertexArgument + i * kArgumentSlot));
    mov(CORNER(kCorners[i], vertex), ecx);
    for (uint32_t axis : {0, 4}) {
      // Adding to the bits adds to the value, and NaN fails the range test like any other stray.
      const GlFRCoordinateRange& range = gc->fastRaster.ranges[axis / sizeof(float)];
      mov(eax,
          mem(ecx, __glNSWhereIs(&gc->code.vertexShape, offsetof(GlVertex, window) + axis, sizeof(float))));
      add(eax, kHalfPixelBits);
      add(eax, at(&range.shortfall));
      and_(eax, ~kBelowSixteenth);
      sub(eax, at(&range.shortfall));
      mov(CORNER(kCorners[i], x) + axis, eax);
      sub(eax, at(&range.lowest));
      cmp(eax, at(&range.extent));
      jae(nothingToDraw);
    }
  }
}

// Swaps two corners if p lies above q.
void SetupGenerator::sort2(Operand p, Operand q) {
  Label sorted(Label::kNear);
  mov(eax, CORNER(p, y));
  cmp(eax, CORNER(q, y));
  jge(sorted);
  mov(eax, p);
  mov(p, q);
  mov(q, eax);
  bind(sorted);
}

// Leaves the direction of travel in ebx: 1 when the long edge lies on the left, else -1.
void SetupGenerator::computeArea(Label& nothingToDraw) {
  GlFRPlaneBasis& basis = scratch_.basis;
  const auto delta = [this](float* to, Operand value, Operand origin) {
    fld(value);
    fsub(origin);
    fst(at(to));
  };
  delta(&basis.bottomDy, CORNER(kBottom, y), CORNER(kTop, y));
  delta(&basis.middleDx, CORNER(kMiddle, x), CORNER(kTop, x));
  fmulp(st1, st0);
  delta(&basis.middleDy, CORNER(kMiddle, y), CORNER(kTop, y));
  delta(&basis.bottomDx, CORNER(kBottom, x), CORNER(kTop, x));
  fmulp(st1, st0);
  fsubp(st1, st0);
  fstp(variable(SPAN_FIELD(area)));

  mov(ebx, variable(SPAN_FIELD(area)));
  test(ebx, ~kFloatSignBit);
  je(nothingToDraw);
  fld(at(&kOne));
  fdiv(variable(SPAN_FIELD(area)));
  sar(ebx, 31);
  or_(ebx, 1);
  mov(variable(SPAN_FIELD(step)), ebx);
  for (float* coefficient : {&basis.bottomDx, &basis.bottomDy, &basis.middleDx, &basis.middleDy}) {
    fld(at(coefficient));
    fmul(st1);
    fstp(at(coefficient));
  }
  fstp(st0);
}

// Removes the bias as well.
void SetupGenerator::wholePart(Operand to, Operand biasedFloat) {
  mov(eax, biasedFloat);
  sub(eax, floatBits(kWindowBias));
  sar(eax, kCoordinateFractionBits);
  mov(to, eax);
}

// Pushes the centre of the pixel or scanline whose number is at `whole`.
void SetupGenerator::pushCentre(Operand whole) {
  mov(eax, whole);
  shl(eax, kCoordinateFractionBits);
  add(eax, floatBits(kWindowBias + 1));
  mov(cell_, eax);
  fld(cell_);
}

// Leaves the sign of the slope, 1 or -1, in ecx.
void SetupGenerator::edge(const Edge& fields, Operand from, Operand to, uint32_t firstScanline) {
  const Operand step = variable(fields.step);
  Label haveSlope(Label::kNear);
  fld(CORNER(to, y));
  fsub(CORNER(from, y));
  mov(eax, CORNER(to, y));
  cmp(eax, CORNER(from, y));
  je(haveSlope);  // The difference, 0, stands in for the slope of an edge that no scanline crosses.
  fld(CORNER(to, x));
  fsub(CORNER(from, x));
  fdiv(st1);
  fstp(st1);
  bind(haveSlope);  // st0 slope

  // x + dy * slope + nudge at the first scanline, its whole part and its fraction read from the bits.
  pushCentre(variable(firstScanline));
  fsub(CORNER(from, y));
  fmul(st1);
  fadd(CORNER(from, x));
  faddq(at(&kEdgeNudgeDouble));
  fstpq(cell_);
  mov(eax, cell_ + sizeof(uint32_t));
  sub(eax, highWord(kWindowBias));
  sar(eax, kHighWordFractionBits);
  mov(variable(fields.x), eax);
  mov(eax, cell_ + sizeof(uint32_t));
  mov(edx, cell_);
  shl(eax, 32 - kHighWordFractionBits);
  shr(edx, kHighWordFractionBits);
  or_(eax, edx);
  shr(eax, 1);
  mov(variable(fields.fraction), eax);

  // The fraction step is what truncating the slope to 31 fraction bits leaves above the whole step.
  fldcw(at(&kTruncatingControl));
  fist(step);
  fld(st0);
  fmul(at(&kTwoTo31));
  fistpq(cell_);
  fldcw(at(&kNearestControl));
  mov(eax, cell_);
  mov(edx, step);
  shl(edx, 31);
  sub(eax, edx);
  mov(variable(fields.fractionStep), eax);

  fstp(cell_);
  mov(ecx, cell_);
  sar(ecx, 31);
  or_(ecx, 1);
  mov(eax, step);
  add(eax, ecx);
  mov(step + sizeof(int32_t), eax);
}

void SetupGenerator::computeEdges() {
  constexpr Edge kLong = {SPAN_FIELD(xStart), SPAN_FIELD(startStep), SPAN_FIELD(startFrac),
                          SPAN_FIELD(startFracStep)};
  constexpr Edge kUpper = {SPAN_FIELD(xEnd), SPAN_FIELD(endStep), SPAN_FIELD(endFrac),
                           SPAN_FIELD(endFracStep)};
  constexpr Edge kLower = {SPAN_FIELD(xLower), SPAN_FIELD(lowerStep), SPAN_FIELD(lowerFrac),
                           SPAN_FIELD(lowerFracStep)};
  GlFRPlaneBasis& basis = scratch_.basis;

  wholePart(variable(SPAN_FIELD(partStartY)), CORNER(kTop, y));
  wholePart(variable(SPAN_FIELD(partEndY)), CORNER(kMiddle, y));
  wholePart(variable(SPAN_FIELD(bottomY)), CORNER(kBottom, y));
  edge(kUpper, kTop, kMiddle, SPAN_FIELD(partStartY));
  edge(kLower, kMiddle, kBottom, SPAN_FIELD(partEndY));
  edge(kLong, kTop, kBottom, SPAN_FIELD(partStartY));

  // A leftward span starts at the pixel before its edge, and ends there too.
  mov(edx, ebx);
  sar(edx, 1);
  for (const Edge& fields : {kLong, kUpper, kLower}) add(variable(fields.x), edx);

  const auto toFloat = [this](float* to, Operand integer) {
    memov(cell_, integer);
    fild(cell_);
    fstp(at(to));
  };
  toFloat(&basis.startStep, variable(SPAN_FIELD(startStep)));
  toFloat(&basis.carryStep, ecx);
  toFloat(&scratch_.step, ebx);
  imul(ecx, ebx);
  mov(at(&scratch_.carryStep), ecx);

  pushCentre(variable(SPAN_FIELD(xStart)));
  fsub(CORNER(kTop, x));
  fstp(at(&basis.dx0));
  pushCentre(variable(SPAN_FIELD(partStartY)));
  fsub(CORNER(kTop, y));
  fstp(at(&basis.dy0));
}

// The address block of one buffer. Its description is looked up at run time, since the context may be bound
// to another drawable by then.
void SetupGenerator::buf(uint32_t block, Operand drawableBuffer) {
  const Operand pitch = mem(ecx, offsetof(GlDrawableBuffer, pitch));
  const auto bytesFor = [this](Operand pixels) {
    mov(eax, pixels);
    imul(eax, mem(ecx, offsetof(GlDrawableBuffer, elementSize)));
  };
  mov(ecx, drawableBuffer);

  mov(edx, variable(SPAN_FIELD(partStartY)));
  imul(edx, pitch);
  add(edx, mem(ecx, offsetof(GlDrawableBuffer, base)));
  bytesFor(variable(SPAN_FIELD(xStart)));
  add(eax, edx);
  mov(edgeValue(block), eax);

  bytesFor(ebx);
  storeDx(block);
  for (uint32_t carry : {0, 4}) {
    bytesFor(variable(SPAN_FIELD(startStep) + carry));
    add(eax, pitch);
    mov(edgeSteps(block) + carry, eax);
  }
}

// From eax, which it changes.
void SetupGenerator::storeDx(uint32_t block) {
  mov(dx(block), eax);
  if (!spanlets) return;
  shl(eax, std::countr_zero(unsigned{kChunkLength}));
  mov(dx32(block), eax);
}

// So that the loop can treat leftward spans as rightward ones.
void SetupGenerator::mirrorEdges() {
  Label rightwards;
  test(ebx, ebx);
  jns(rightwards);
  for (uint32_t field = SPAN_FIELD(xStart); field <= SPAN_FIELD(lowerStepCarry); field += sizeof(int32_t)) {
    xor_(eax, eax);
    sub(eax, variable(field));
    mov(variable(field), eax);
  }
  bind(rightwards);
}

void SetupGenerator::handOver() {
  if (spanlets) mov(variable(SPAN_FIELD(gc)), addressOf(gc));
  // Inline spans dither from the table of their direction too, so that each pixel finds its own entry.
  if (uses.dither) {
    mov(eax, variable(SPAN_FIELD(step)));
    sar(eax, 31);
    and_(eax, sizeof(GlFRDitherTable));
    add(eax, addressOf(gc->fastRaster.ditherTables[0].data()));
    mov(variable(SPAN_FIELD(ditherTable)), eax);
  }
  if (uses.texture) {
    mov(ecx, at(&gc->texture.current));
    mov(ecx, mem(ecx, offsetof(GlTextureObject, levels)));
    memov(variable(SPAN_FIELD(texels)), mem(ecx, offsetof(GlTextureLevel, storage)));
    memov(variable(SPAN_FIELD(texWidth)), mem(ecx, offsetof(GlTextureLevel, width)));
    memov(variable(SPAN_FIELD(texLog2Width)), mem(ecx, offsetof(GlTextureLevel, widthLog2)));
    memov(variable(SPAN_FIELD(texHeight)), mem(ecx, offsetof(GlTextureLevel, height)));
    memov(variable(SPAN_FIELD(texLog2Height)), mem(ecx, offsetof(GlTextureLevel, heightLog2)));
  }
  jmpi(at(&gc->procs.spanlets.spanLoop));
}

GlTriangleProc __glGenerateSetup(GlContext* gc, bool spanletMode) {
  const GlFRInterpolants uses(gc);
  uint32_t key = (gc->state.colorBuffer.drawBuffer & UINT8_MAX) << kDrawBufferShift;
  if (spanletMode) key |= kSpanletMode;
  if (textureReplaces(gc)) key |= kReplaces;
  if (uses.depth) key |= kStepsDepth;
  key ^= gc->code.spanVariables->hash << kLayoutShift;

  return reinterpret_cast<GlTriangleProc>(
      findOrGenerate(&gc->code.setups, gc->modeFlags, key, nullptr, [=](uint8_t* code, size_t capacity) {
        // The loop's layout, and so its hash, must not change for the few variables that only the set-up
        // uses.
        GlCodeNamespace* loopVariables = gc->code.spanVariables;
        GlCodeNamespace allVariables = *loopVariables;
        gc->code.spanVariables = &allVariables;
        void* entry = SetupGenerator(gc, code, capacity, spanletMode, need_color(gc)).generate();
        gc->code.spanVariables = loopVariables;
        return entry;
      }));
}
