// The part of a vertex routine that lights the front colour, for directional lights and a viewer at
// infinity. The sums stay on the x87 stack from the first light to the last:
//   RGBA          st0 red, st1 green, st2 blue
//   colour index  st0 diffuse, st1 specular
#include "codegen/vertex_generator.h"
#include "core/context.h"

using namespace x86;

namespace {

constexpr Operand kSumBelowTerm[] = {st1, st2, st3, st4};
constexpr int kDiffuseSum = 0;
constexpr int kSpecularSum = 1;

}  // namespace

void VertexGenerator::do_light() {
  Label done;
  if (key_.inPlace) {
    // A record carried over from the last batch may be lit already, or have its normal in eye space.
    test(esi, kHasFrontColor | kHasNormal);
    jne(done);
  }
  do_normal_transform();
  if (key_.colorIndex) {
    fld(fpk(0.0));
    fld(st0);
  } else {
    for (int channel : {2, 1, 0}) fld(component(at(&gc->light.frontAmbientTotal), channel));
  }
  addLights();
  key_.colorIndex ? storeLitIndex() : storeLitColor();
  or_(esi, kHasFrontColor);
  bind(done);
}

// The record keeps its object normal, for lazy validation to transform if a sphere map asks for it.
void VertexGenerator::do_normal_transform() {
  doMatrix(at(&scratch_.eyeNormal), 3, kNormal, key_.modelView->inverseTranspose, key_.modelViewType, 3,
           false);
}

// Each dot product is stored only for its sign to be read as an integer; the products take it from the
// stack, so that no load waits on that store.
void VertexGenerator::addLights() {
  const GlPowerTable& power = gc->light.material[kFrontFace].specularPower;
  const Operand normal = at(&scratch_.eyeNormal);

  for (int i = 0; i < kMaxLights; ++i) {
    if (!(key_.lights & 1u << i)) continue;
    const GlLightSourceCache& light = gc->light.sources[i];
    Label next, dropDot, inTable(Label::kNear);

    dot(normal, at(&light.unitDirection), 3);
    fst(cell_);
    cmp(cell_, 0);
    jle(dropDot);
    addTerm(st0, light.products[kFrontFace].diffuse, light.diffuseLuminance, kDiffuseSum);
    fstp(st0);

    dot(normal, at(&light.halfVector), 3);
    fsub(at(&power.threshold));
    fst(cell_);
    cmp(cell_, 0);
    jle(dropDot);
    fmul(at(&power.scale));
    fistp(cell_);
    mov(eax, cell_);
    cmp(eax, kSpecLUTSize - 1);
    jbe(inTable);  // Unsigned, since NaN and overflow convert to the most negative integer.
    mov(eax, kSpecLUTSize - 1);
    bind(inTable);
    const Operand entries = litInPlace_ ? ebx : ecx;
    if (!litInPlace_) mov(ecx, at(&power.entries));
    addTerm(mem(entries, eax, sizeof(GLfloat)), light.products[kFrontFace].specular, light.specularLuminance,
            kSpecularSum);
    jmp(next);
    bind(dropDot);
    fstp(st0);
    bind(next);
  }
}

// Adds factor * products to the three sums; in colour-index mode, factor * luminance to one of the two. A
// factor in st0 sits above the sums.
void VertexGenerator::addTerm(Operand factor, const GlColor& products, const GLfloat& luminance,
                              int indexSum) {
  const int above = factor == st0 ? 1 : 0;
  for (int channel = 0; channel < (key_.colorIndex ? 1 : 3); ++channel) {
    fld(factor);
    fmul(key_.colorIndex ? at(&luminance) : component(at(&products), channel));
    faddp(kSumBelowTerm[(key_.colorIndex ? indexSum : channel) + above], st0);
  }
}

void VertexGenerator::storeLitColor() {
  for (int channel = 0; channel < 3; ++channel) fstp(component(kColor, channel));
  for (int channel = 0; channel < 3; ++channel) clamp(component(kColor, channel));
  if (litInPlace_) return mov(component(kColor, 3), ebp);
  copyWords(component(kColor, 3), at(&gc->light.material[kFrontFace].alpha), 1);
}

// index = ambient + (1 - s) * d * (diffuse - ambient) + s * (specular - ambient), at most `specular`.
void VertexGenerator::storeLitIndex() {
  const GlMaterial& material = gc->state.lighting.materials[kFrontFace];
  const GlMaterialCache& cache = gc->light.material[kFrontFace];
  const Operand specularSum = cell_ + 4;
  Label limit(Label::kNear), done(Label::kNear);

  fmul(at(&cache.diffuseMinusAmbientIndex));  // st0 diffuse part, st1 s
  fxch(st1);
  fstp(specularSum);
  fld(fpk(1.0));
  fsub(specularSum);
  fmulp(st1, st0);
  fld(specularSum);
  fmul(at(&cache.specularMinusAmbientIndex));
  faddp(st1, st0);
  fadd(at(&material.ambientIndex));
  fst(kColor);
  fsub(at(&material.specularIndex));
  fstp(cell_);

  cmp(specularSum, floatBits(1.0f));
  jge(limit);
  cmp(cell_, 0);
  jle(done);
  bind(limit);
  copyWords(kColor, at(&material.specularIndex), 1);
  bind(done);
}
