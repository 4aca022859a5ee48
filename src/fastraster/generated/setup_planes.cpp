// Generates the plane equations of a set-up routine: for each quantity its value at the first pixel, and its
// steps along the span and down the long edge.
#include "fastraster/generated/setup_generator.h"

using namespace x86;

namespace {

// Adding one of these leaves the number, rounded, in the low word of a double: as 16.16, or as an integer.
// Each pair is for the start value and for the steps.
constexpr double kFixedPoint = 0x1.8p36, kInteger = 0x1.8p52;
constexpr double color_no_dither_bias[] = {kFixedPoint + 0.5, kFixedPoint};
constexpr double color_dither_bias[] = {kFixedPoint + 1.0 / 32, kFixedPoint};
constexpr double alpha_bias[] = {kFixedPoint, kFixedPoint};
constexpr double affine_texture_bias[] = {kFixedPoint, kFixedPoint};
constexpr double z_bias[] = {kInteger, kInteger};

constexpr float kFogScale = 255.0f, kHalfChunk = kChunkLength / 2.0f;
constexpr int kAlpha = 3;

// The top, bottom and middle vertex.
constexpr Operand kVertices[] = {esi, edi, ebp};

constexpr const double (&colorBias(int channel, bool dither))[2] {
  return channel == kAlpha ? alpha_bias : dither ? color_dither_bias : color_no_dither_bias;
}

constexpr Operand texCoord(Operand vertex, int i) {
  return mem(vertex, offsetof(GlVertex, texture) + i * sizeof(float));
}

}  // namespace

// The same member of the three records that the vertex registers point at.
#define AT_EACH(offset) \
  { mem(esi, offset), mem(edi, offset), mem(ebp, offset) }

void SetupGenerator::computePlanes() {
  if (uses.depth)
    fixedPlane(SPAN_FIELD(z), AT_EACH(offsetof(GlVertex, window.z)), at(&gc->constants.depthMaximum), z_bias);
  if (uses.fog)
    fixedPlane(SPAN_FIELD(fog), AT_EACH(offsetof(GlVertex, fog)), at(&kFogScale), color_no_dither_bias);
  if (uses.texture) uses.perspective ? perspectiveTexture() : affineTexture();
  if (needsColor_) uses.smooth ? smoothColors() : flatColor();
}

// Pushes dv/dx, dv/dy and the value at the first pixel, which ends up on top. The scale may be none.
void SetupGenerator::gradients(const Operand (&values)[3], Operand scale) {
  const GlFRPlaneBasis& basis = scratch_.basis;
  const auto& [top, bottom, middle] = values;
  for (Operand value : {bottom, middle}) {
    fld(value);
    fsub(top);
    fmul(scale);
  }
  fld(st0);  // st1 middle - top, st2 bottom - top
  fmul(at(&basis.bottomDy));
  fld(st2);
  fmul(at(&basis.middleDy));
  fsubp(st1, st0);
  fxch(st2);  // st0 bottom - top, st1 middle - top, st2 dv/dx
  fmul(at(&basis.middleDx));
  fxch(st1);
  fmul(at(&basis.bottomDx));
  fsubp(st1, st0);  // st0 dv/dy, st1 dv/dx

  fld(top);
  fmul(scale);
  fld(st2);
  fmul(at(&basis.dx0));
  faddp(st1, st0);
  fld(st1);
  fmul(at(&basis.dy0));
  faddp(st1, st0);
}

// Turns dv/dy, on top, into the edge step.
void SetupGenerator::addStartStep() {
  fld(st1);
  fmul(at(&scratch_.basis.startStep));
  faddp(st1, st0);
}

// Pops a value into a register.
void SetupGenerator::popFixed(Operand reg, const double* bias) {
  faddq(at(bias));
  fstpq(cell_);
  mov(reg, cell_);
}

void SetupGenerator::fixedPlane(uint32_t block, const Operand (&values)[3], Operand scale,
                                const double (&bias)[2]) {
  gradients(values, scale);
  popFixed(eax, &bias[0]);
  mov(edgeValue(block), eax);
  addStartStep();
  popFixed(edx, &bias[1]);
  mov(edgeSteps(block), edx);
  fmul(at(&scratch_.step));
  popFixed(eax, &bias[1]);

  mov(ecx, eax);
  imul(ecx, at(&scratch_.carryStep));
  add(edx, ecx);
  mov(edgeSteps(block) + sizeof(uint32_t), edx);
  storeDx(block);
}

void SetupGenerator::floatPlane(uint32_t block, const Operand (&values)[3]) {
  gradients(values, none);
  fstp(edgeValue(block));
  fst(variable(block + offsetof(GlFRPerspInterp, dvdy)));
  addStartStep();
  fst(floatEdgeSteps(block));
  fld(st1);
  fmul(at(&scratch_.basis.carryStep));
  faddp(st1, st0);
  fstp(floatEdgeSteps(block) + sizeof(float));
  floatMultiples(block);
}

// Pops the rightward dv/dx.
void SetupGenerator::floatMultiples(uint32_t block) {
  fmul(at(&scratch_.step));
  fst(dx(block));
  fmul(at(&kHalfChunk));
  fst(variable(block + offsetof(GlFRLodInterp, dx16)));
  fadd(st0);
  fstp(dx32(block));
}

void SetupGenerator::affineTexture() {
  float(&values)[3] = scratch_.values;
  for (int i : {kCoordS, kCoordT}) {
    for (int v = 0; v < 3; ++v) {
      Label done(Label::kNear);
      mov(at(&values[v]), 0);
      test(texCoord(kVertices[v], kCoordQ), ~kFloatSignBit);
      je(done);
      fld(texCoord(kVertices[v], i));
      fdiv(texCoord(kVertices[v], kCoordQ));
      fstp(at(&values[v]));
      bind(done);
    }
    fixedPlane(i == kCoordS ? SPAN_FIELD(s) : SPAN_FIELD(t), {at(&values[0]), at(&values[1]), at(&values[2])},
               none, affine_texture_bias);
  }
}

void SetupGenerator::perspectiveTexture() {
  constexpr int kCoordinates[] = {kCoordS, kCoordT, kCoordQ};
  float(&values)[3] = scratch_.values;
  for (int i = 0; i < 3; ++i) {
    for (int v = 0; v < 3; ++v) {
      fld(texCoord(kVertices[v], kCoordinates[i]));
      fmul(mem(kVertices[v], offsetof(GlVertex, window.w)));
      fstp(at(&values[v]));
    }
    floatPlane(kPerspectiveBlocks[i], {at(&values[0]), at(&values[1]), at(&values[2])});
  }
}

// None for an index, which is not scaled.
Operand SetupGenerator::colorScale(int channel) const {
  return uses.channels == 1 ? none : at(gc->constants.bufferFactors.data() + channel);
}

// The colours come last, so the vertex registers can be turned into colour pointers.
void SetupGenerator::smoothColors() {
  for (Operand vertex : kVertices) mov(vertex, mem(vertex, offsetof(GlVertex, color)));
  for (int i = 0; i < uses.channels; ++i) {
    fixedPlane(kColorBlocks[i], AT_EACH(i * sizeof(float)), colorScale(i), colorBias(i, uses.dither));
  }
}

// The triangle procedure has pointed all three vertices at the flat colour.
void SetupGenerator::flatColor() {
  mov(esi, mem(esi, offsetof(GlVertex, color)));
  for (int i = 0; i < uses.channels; ++i) {
    fld(mem(esi, i * sizeof(float)));
    fmul(colorScale(i));
    popFixed(eax, &colorBias(i, uses.dither)[0]);
    mov(chunkValue(kColorBlocks[i]), eax);
  }
  if (uses.texture || uses.dither) return;
  packPixel([this](Operand reg, int i) { mov(reg, chunkValue(kColorBlocks[i])); });
  mov(edgeValue(SPAN_FIELD(r)), eax);
}
