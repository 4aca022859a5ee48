// A vertex routine's loop and its geometry: culling, transform, clip codes and window coordinates.
// Floats are compared by their bit patterns, which is much cheaper than asking the x87.
#include "codegen/vertex_generator.h"

#include "base/fpu.h"
#include "core/context.h"

using namespace x86;

namespace {

constexpr uint32_t kOne = floatBits(1.0f);
constexpr uint32_t kSmallestNormal = floatBits(0x1p-126f);

// The arguments that do not come in registers, above the return address and the four saved registers.
constexpr Operand kFirstElement = mem(esp, 20);
constexpr Operand kCount = mem(esp, 24);
constexpr int kArgumentBytes = 8;

// Whether a matrix of this type can have anything but 0 at a place in its upper three rows.
constexpr bool hasTerm(uint8_t type, int row, int column) {
  if (row == column || column == 3 || type < kMatrix2D) return true;
  return type == kMatrix2D && row < 2 && column < 2;
}

constexpr GLuint belowBit(int coordinate) { return kClipLeft << 2 * coordinate; }
constexpr GLuint aboveBit(int coordinate) { return kClipRight << 2 * coordinate; }

}  // namespace

VertexGenerator::VertexGenerator(GlContext* context, const GlVcacheKey& key, uint8_t* code)
    : Emitter(context, code, kVertexRoutineSize),
      key_(key),
      scratch_(*reinterpret_cast<Scratch*>(context->code.scratch)),
      cell_(at(scratch_.cell)),
      unitW_(key.mvpType >= kMatrix2D && key.size <= 3),
      litInPlace_(key.inPlace && key.lighting) {
  static_assert(sizeof(Scratch) <= sizeof context->code.scratch);
}

void* VertexGenerator::generate() {
  Label loop, culled, done;
  prologue();
  cmp(at(&scratch_.remaining), 0);
  jle(done);

  bind(loop);
  set_esi();
  if (!key_.inPlace) {
    CopyCoord(kObject, mem(ebx), key_.vertex);
    CopyNormal();
  }
  if (key_.cull) cull(culled);
  key_.colorIndex ? copyIndex() : CopyColor();
  copyTexCoord();

  doMatrix(kClip, 4, kObject, key_.modelView->mvp, key_.mvpType, key_.size, true);
  or_(esi, kHasClip);
  frustumCodes();
  if (key_.clipPlanes) userPlaneCodes();
  if (key_.lighting) do_light();
  windowCoordinates();
  and_(at(&gc->vertexArray.batchAnd), esi);

  bind(culled);
  mov(kFlags, esi);
  advance();
  dec(at(&scratch_.remaining));
  jne(loop);

  bind(done);
  epilogue();
  if (!unitW_) {
    bind(otherW_);
    codesOfOtherW();
    jmp(frustumDone_);
  }
  return finish();
}

// On entry edx is the first slot.
void VertexGenerator::prologue() {
  const GlVertexArrayMachine& arrays = gc->vertexArray;
  for (Operand saved : {esi, edi, ebx, ebp}) push(saved);
  mov(edi, edx);
  imul(edi, sizeof(GlVertex));
  add(edi, at(&arrays.vertexBase));
  mov(eax, kCount);
  mov(at(&scratch_.remaining), eax);
  mov(at(&arrays.batchAnd), UINT32_MAX);

  mov(edx, kFirstElement);
  const GlVertexArray& color = key_.colorIndex ? arrays.client.index : arrays.client.color;
  pointAtElement(ebx, key_.vertex, &arrays.client.vertex.pointer);
  pointAtElement(ebp, key_.normal, &arrays.client.normal.pointer);
  pointAtElement(at(&scratch_.colorElement), key_.color, &color.pointer);
  pointAtElement(at(&scratch_.textureElement), key_.texture, &arrays.client.texCoord.pointer);
  if (litInPlace_) {
    const GlMaterialCache& material = gc->light.material[kFrontFace];
    mov(ebx, at(&material.specularPower.entries));
    if (!key_.colorIndex) mov(ebp, at(&material.alpha));
  }
  if (unitW_) return;

  // A division to 24 bits takes half the time.
  fstcw(at(&scratch_.callerControl));
  movzxw(eax, at(&scratch_.callerControl));
  and_(eax, ~kFpuPrecisionBits);
  mov(at(&scratch_.loopControl), eax);
  fldcw(at(&scratch_.loopControl));
}

// A cached record comes with its size and its edge flag.
void VertexGenerator::set_esi() { mov(esi, key_.inPlace ? kFlags : Operand(vertexSizeFlag(key_.size))); }

void VertexGenerator::advance() {
  const auto step = [this](Operand pointer, const GlAttributeSource& source) {
    if (source.isArray()) add(pointer, source.stride);
  };
  step(ebx, key_.vertex);
  step(ebp, key_.normal);
  step(at(&scratch_.colorElement), key_.color);
  step(at(&scratch_.textureElement), key_.texture);
  add(edi, sizeof(GlVertex));
}

void VertexGenerator::epilogue() {
  if (!unitW_) fldcw(at(&scratch_.callerControl));
  and_(at(&gc->vertexArray.batchAnd), kClipOrCullBits);
  for (Operand saved : {ebp, ebx, edi, esi}) pop(saved);
  retn(kArgumentBytes);
}

void VertexGenerator::cull(Label& culled) {
  const Operand position = at(&gc->state.cullVertex.objectPosition);
  for (int i : {1, 2, 0}) {
    fld(component(position, i));
    if (key_.cullFromPoint) fsub(component(kObject, i));
    fmul(component(kNormal, i));
    if (i != 1) faddp(st1, st0);
  }
  fstp(cell_);

  Label facing(Label::kNear);
  mov(eax, at(&gc->vertexArray.culling.frontFlags));
  cmp(cell_, 0);
  jg(facing);
  mov(eax, at(&gc->vertexArray.culling.backFlags));
  bind(facing);
  or_(esi, eax);
  test(esi, kVertexCulled);
  jne(culled);
}

// out = matrix * in, without the terms that the type and the size make 0. A missing w counts as 1.
void VertexGenerator::doMatrix(Operand out, int rows, Operand in, const GlMatrix& matrix, uint8_t type,
                               int size, bool translate) {
  const int computedRows = type == kMatrixGeneral ? rows : 3;
  for (int row = 0; row < computedRows; ++row) {
    bool first = true;
    for (int column = 0; column < (translate ? 4 : 3); ++column) {
      const Operand element = at(&matrix.m[4 * column + row]);
      if (!hasTerm(type, row, column) || (column == 2 && size == 2)) continue;
      if (column < size) {
        fld(component(in, column));
        fmul(element);
        if (!first) faddp(st1, st0);
      } else {
        first ? fld(element) : fadd(element);
      }
      first = false;
    }
  }
  // The rows were left on the stack, so that no store had to wait for its last addition.
  for (int row = computedRows - 1; row >= 0; --row) fstp(component(out, row));
  if (computedRows < rows) copyWords(component(out, 3), component(in, 3), 1);
}

// Pushes the dot product.
void VertexGenerator::dot(Operand a, Operand b, int size) {
  for (int i = 0; i < size; ++i) {
    fld(component(a, i));
    fmul(component(b, i));
    if (i > 0) faddp(st1, st0);
  }
}

// Pops a distance, and sets the flag when that is below 0 or NaN.
void VertexGenerator::flagIfNegative(GLuint flag) {
  Label inside(Label::kNear);
  fadd(fpk(0.0));  // Turns -0 into +0.
  fstp(cell_);
  cmp(cell_, kFloatExponentBits);
  jbe(inside);
  or_(esi, flag);
  bind(inside);
}

// Also stores 1 / w. A w that is not a positive normal float is rare, so its codes are worked out past the
// end of the routine, and the common path runs straight on.
void VertexGenerator::frustumCodes() {
  const Operand inverseW = component(kWindow, 3);
  if (unitW_) {
    mov(edx, kOne);
    mov(inverseW, edx);
    return codesWithinPositiveW();
  }

  mov(edx, component(kClip, 3));
  lea(eax, mem(edx, -kSmallestNormal));
  cmp(eax, kFloatExponentBits - kSmallestNormal);
  jae(otherW_);
  fld(fpk(1.0));
  fdiv(component(kClip, 3));  // The integer tests run while this does.
  codesWithinPositiveW();
  fstp(inverseW);
  bind(frustumDone_);
}

// edx holds w. Bit patterns of positive floats are ordered as the floats are, with NaN above them all.
void VertexGenerator::codesWithinPositiveW() {
  for (int i = 0; i < 3; ++i) {
    Label inside(Label::kNear);
    mov(eax, component(kClip, i));
    and_(eax, ~kFloatSignBit);
    cmp(eax, edx);
    jbe(inside);
    mov(eax, component(kClip, i));
    sar(eax, 31);
    and_(eax, belowBit(i) ^ aboveBit(i));
    xor_(eax, aboveBit(i));
    or_(esi, eax);
    bind(inside);
  }
}

// edx holds a w that is 0, negative, or too small or too large to divide by.
void VertexGenerator::codesOfOtherW() {
  const Operand w = component(kClip, 3), inverseW = component(kWindow, 3);
  Label notPositive(Label::kNear), zero(Label::kNear), done;
  mov(inverseW, 0);
  cmp(edx, 0);
  jle(notPositive);
  or_(esi, kClipFrustumBits);  // Its window coordinates would not be finite.
  jmp(done);

  bind(notPositive);
  test(edx, ~kFloatSignBit);
  je(zero);
  fld(fpk(1.0));
  fdiv(w);
  fstp(inverseW);
  bind(zero);
  for (int i = 0; i < 3; ++i) {
    fld(w);
    fadd(component(kClip, i));
    flagIfNegative(belowBit(i));
    fld(w);
    fsub(component(kClip, i));
    flagIfNegative(aboveBit(i));
  }
  bind(done);
}

void VertexGenerator::userPlaneCodes() {
  doMatrix(kEye, 4, kObject, key_.modelView->matrix, key_.modelViewType, key_.size, true);
  or_(esi, kHasEye);
  for (int plane = 0; plane < kMaxClipPlanes; ++plane) {
    if (!(key_.clipPlanes & 1u << plane)) continue;
    dot(kEye, at(&gc->state.transform.clipPlanes[plane]), 4);
    flagIfNegative(kClipUser0 << plane);
  }
}

void VertexGenerator::windowCoordinates() {
  const GlViewportState& viewport = gc->state.viewport;
  const GLfloat* const scales[] = {&viewport.xScale, &viewport.yScale, &viewport.zScale};
  const GLfloat* const centers[] = {&viewport.xCenter, &viewport.yCenter, &viewport.zCenter};

  Label outside(Label::kNear);
  test(esi, kClipOrCullBits);
  jne(outside);
  for (int i = 0; i < (key_.windowZ ? 3 : 2); ++i) {
    fld(component(kClip, i));
    fmul(at(scales[i]));
    if (!unitW_) fmul(component(kWindow, 3));
    fadd(at(centers[i]));
    fstp(component(kWindow, i));
  }
  bind(outside);
}
