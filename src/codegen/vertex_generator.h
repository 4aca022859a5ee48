// Writes one vertex routine. Every decision is taken from the key; every value is read from the context
// when the routine runs, so new matrices, lights or array pointers need no new routine.
//
// Throughout the loop:
//   edi  the GlVertex being filled      ebx  its element of the vertex array
//   esi  its flags so far               ebp  its element of the normal array
// eax, ecx and edx are free, and the x87 stack is empty between steps. A routine that lights records in
// place reads no arrays, and keeps in ebx the specular table and in ebp the material's alpha instead.
#pragma once

#include <cstddef>

#include "codegen/emitter.h"
#include "codegen/vertex_routine_cache.h"
#include "geometry/matrix.h"

class VertexGenerator : x86::Emitter {
 public:
  VertexGenerator(GlContext* context, const GlVcacheKey& key, uint8_t* code);

  // Null when the routine could not be made.
  void* generate();

 private:
  using Operand = x86::Operand;
  using Label = x86::Label;

  // The routine's temporaries, in the context's scratch area.
  struct Scratch {
    uint32_t cell[2];
    uint32_t callerControl, loopControl;
    uint32_t remaining;
    uint32_t colorElement, textureElement;
    GlCoord eyeNormal;
  };

  static constexpr Operand kObject = x86::mem(x86::edi, offsetof(GlVertex, object));
  static constexpr Operand kNormal = x86::mem(x86::edi, offsetof(GlVertex, normal));
  static constexpr Operand kClip = x86::mem(x86::edi, offsetof(GlVertex, clip));
  static constexpr Operand kFlags = x86::mem(x86::edi, offsetof(GlVertex, flags));
  static constexpr Operand kWindow = x86::mem(x86::edi, offsetof(GlVertex, window));
  static constexpr Operand kEye = x86::mem(x86::edi, offsetof(GlVertex, eye));
  static constexpr Operand kTexture = x86::mem(x86::edi, offsetof(GlVertex, texture));
  static constexpr Operand kColor = x86::mem(x86::edi, offsetof(GlVertex, colors));

  // Component i of the floats at `vector`.
  static constexpr Operand component(Operand vector, int i) { return vector + i * sizeof(GLfloat); }

  // vertex_generator.cpp: the loop, and the geometry.
  void prologue();
  void set_esi();
  void advance();
  void epilogue();
  void cull(Label& culled);
  void doMatrix(Operand out, int rows, Operand in, const GlMatrix& matrix, uint8_t type, int size,
                bool translate);
  void dot(Operand a, Operand b, int size);
  void flagIfNegative(GLuint flag);
  void frustumCodes();
  void codesWithinPositiveW();
  void codesOfOtherW();
  void userPlaneCodes();
  void windowCoordinates();

  // vertex_fetch.cpp: from the arrays into the record.
  void pointAtElement(Operand pointer, const GlAttributeSource& source, const void* const* array);
  void do_load(Operand value, GLenum type, bool normalized);
  void conv_load(Operand value, GLenum type, float fullScale);
  void copyWords(Operand to, Operand from, int count);
  void CopyCoord(Operand to, Operand element, const GlAttributeSource& source);
  void CopyNormal();
  void CopyColor();
  void copyIndex();
  void copyTexCoord();
  void clamp(Operand channel);

  // vertex_lighting.cpp
  void do_light();
  void do_normal_transform();
  void addLights();
  void addTerm(Operand factor, const GlColor& products, const GLfloat& luminance, int indexSum);
  void storeLitColor();
  void storeLitIndex();

  const GlVcacheKey& key_;
  Scratch& scratch_;
  const Operand cell_;
  const bool unitW_;            // Clip w is 1, so nothing is divided.
  const bool litInPlace_;       // ebx and ebp hold what the lighting reads of every vertex.
  Label otherW_, frustumDone_;  // Into and out of the codes of a w that is not a positive normal float.
};
