// The part of a vertex routine that reads the application's arrays, in any of their types, and fills the
// record. It reads an element's own components and not a byte more.
#include "codegen/vertex_generator.h"
#include "core/context.h"

using namespace x86;

namespace {

struct ComponentType {
  int size;
  float scale;  // From the type's range to [0, 1], or with 2c + 1 to [-1, 1].
};

constexpr ComponentType calc_size_and_scale(GLenum type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return {1, kInverseByteMax};
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return {2, kInverseShortMax};
    case GL_INT:
    case GL_UNSIGNED_INT: return {4, 0x1p-32f};
    case GL_DOUBLE: return {8, 1.0f};
    default: return {4, 1.0f};
  }
}

Operand componentOf(Operand element, GLenum type, int i) {
  return element + i * calc_size_and_scale(type).size;
}

}  // namespace

// edx holds the element's number.
void VertexGenerator::pointAtElement(Operand pointer, const GlAttributeSource& source,
                                     const void* const* array) {
  if (!source.isArray()) return;
  mov(eax, edx);
  imul(eax, source.stride);
  add(eax, at(array));
  mov(pointer, eax);
}

// Pushes a value; of a normalized signed type, 2c + 1.
void VertexGenerator::do_load(Operand value, GLenum type, bool normalized) {
  switch (type) {
    case GL_FLOAT: return fld(value);
    case GL_DOUBLE: return fldq(value);

    case GL_INT:
      fild(value);
      if (!normalized) return;
      fadd(st0);  // 2c + 1 would not fit a register.
      return fadd(fpk(1.0));

    case GL_UNSIGNED_INT:
      copyWords(cell_, value, 1);
      mov(cell_ + 4, 0);
      return fildq(cell_);

    case GL_UNSIGNED_BYTE:
      xor_(eax, eax);
      mov(al, value);
      break;

    case GL_UNSIGNED_SHORT: movzxw(eax, value); break;

    default:
      type == GL_BYTE ? movsx(eax, value) : movsxw(eax, value);
      if (normalized) lea(eax, mem(eax, eax, 1, 1));
  }
  mov(cell_, eax);
  fild(cell_);
}

// Pushes a normalized value, scaled so that 1 becomes `fullScale`.
void VertexGenerator::conv_load(Operand value, GLenum type, float fullScale) {
  do_load(value, type, true);
  const float factor = roundToFloat(calc_size_and_scale(type).scale * fullScale);
  if (factor != 1.0f) fmul(fpk(factor));
}

void VertexGenerator::copyWords(Operand to, Operand from, int count) {
  for (int i = 0; i < count; ++i) {
    mov(eax, component(from, i));
    mov(component(to, i), eax);
  }
}

// Object or texture coordinates: not scaled, and completed from (0, 0, 0, 1).
void VertexGenerator::CopyCoord(Operand to, Operand element, const GlAttributeSource& source) {
  for (int i = 0; i < 4; ++i) {
    if (i >= source.size) {
      mov(component(to, i), floatBits(i == 3 ? 1.0f : 0.0f));
    } else if (source.type == GL_FLOAT) {
      copyWords(component(to, i), component(element, i), 1);
    } else {
      do_load(componentOf(element, source.type, i), source.type, false);
      fstp(component(to, i));
    }
  }
}

void VertexGenerator::CopyNormal() {
  const GLenum type = key_.normal.type;
  if (type == GlAttributeSource::kUnused) return;
  if (type == GlAttributeSource::kCurrent) return copyWords(kNormal, at(&gc->state.current.normal), 3);
  if (type == GL_FLOAT) return copyWords(kNormal, mem(ebp), 3);

  for (int i = 0; i < 3; ++i) {
    conv_load(componentOf(mem(ebp), type, i), type, 1.0f);
    fstp(component(kNormal, i));
  }
}

void VertexGenerator::CopyColor() {
  const GLenum type = key_.color.type;
  if (type == GlAttributeSource::kUnused) return;
  if (type == GlAttributeSource::kCurrent) return copyWords(kColor, at(&gc->state.current.scaledColor), 4);

  mov(ecx, at(&scratch_.colorElement));
  for (int i = 0; i < key_.color.size; ++i) {
    conv_load(componentOf(mem(ecx), type, i), type, kColorScale);
    fstp(component(kColor, i));
    if (type != GL_UNSIGNED_BYTE) clamp(component(kColor, i));
  }
  if (key_.color.size == 3) mov(component(kColor, 3), floatBits(kColorScale));
}

void VertexGenerator::copyIndex() {
  const GLenum type = key_.color.type;
  if (type == GlAttributeSource::kUnused) return;
  if (type == GlAttributeSource::kCurrent) return copyWords(kColor, at(&gc->state.current.index), 1);

  mov(ecx, at(&scratch_.colorElement));
  do_load(mem(ecx), type, false);
  fstp(kColor);
}

void VertexGenerator::copyTexCoord() {
  const GLenum type = key_.texture.type;
  if (type == GlAttributeSource::kUnused) return;
  if (type == GlAttributeSource::kCurrent) return copyWords(kTexture, at(&gc->state.current.texture), 4);

  mov(ecx, at(&scratch_.textureElement));
  CopyCoord(kTexture, mem(ecx), key_.texture);
}

// Limits a colour channel to [0, 255]. As unsigned numbers, negative floats lie above that range too.
void VertexGenerator::clamp(Operand channel) {
  Label inRange(Label::kNear);
  mov(eax, channel);
  cmp(eax, floatBits(kColorScale));
  jbe(inRange);
  sar(eax, 31);
  xor_(eax, UINT32_MAX);
  and_(eax, floatBits(kColorScale));
  mov(channel, eax);
  bind(inRange);
}
