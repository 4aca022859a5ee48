// Keeps generated vertex routines. Their state takes far more than two words to describe, and up to four
// of them are installed at once, so they have a cache of their own.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

struct GlContext;
struct GlMatrixStackEntry;

inline constexpr int kVertexRoutineCount = 40;
inline constexpr size_t kVertexRoutineSize = 6144;  // Eight lights and six planes need about 4 KB.

// Where a routine takes an attribute from.
struct GlAttributeSource {
  static constexpr GLenum kUnused = 0;
  static constexpr GLenum kCurrent = 1;

  GLenum type;  // One of the two above, or the array's type.
  GLint size;
  GLsizei stride;

  bool isArray() const { return type != kUnused && type != kCurrent; }
  bool operator==(const GlAttributeSource&) const = default;
};

// All that is built into a routine. The generator sees nothing else of the state, so a routine cannot
// depend on something that its key lacks.
struct GlVcacheKey {
  const GlMatrixStackEntry* modelView;  // Null in an empty slot.
  GLint size;                           // Coordinates per vertex.
  GLuint lights;                        // Those whose lighting is compiled.
  GLuint clipPlanes;
  GlAttributeSource vertex, normal, color, texture;  // In colour-index mode `color` is the index.
  uint8_t mvpType, modelViewType;
  bool inPlace;  // The vertex cache has filled the records.
  bool colorIndex;
  bool cull, cullFromPoint;
  bool lighting;  // The front colour is lit here, rather than by lazy validation.
  bool windowZ;

  bool operator==(const GlVcacheKey&) const = default;
};

struct GlVcacheRoutineCache {
  GlVcacheKey keys[kVertexRoutineCount];
  uint8_t* code;  // Slot after slot.
  int recent;
  uint32_t random;  // The state of the choice of victims.

  uint8_t* routine(int slot) const { return code + slot * kVertexRoutineSize; }
};

// The slot for a key. On a miss it has just been given the key, and the caller generates into it.
int gimme_space(GlContext* gc, const GlVcacheKey& key, bool* hit);
