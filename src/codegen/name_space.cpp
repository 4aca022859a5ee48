// Name spaces for the variables of generated code.
#include "codegen/name_space.h"

#include <bit>

#include "core/context.h"

constexpr int16_t kUnplaced = -1;

void __glNSOpenSpace(GlCodeNamespace* space) {
  space->identity = false;
  space->size = 0;
  space->hash = 0;
  for (int16_t& offset : space->offsets) offset = kUnplaced;
}

uint32_t __glNSWhereIs(GlCodeNamespace* space, uint32_t variable, uint32_t size) {
  if (space->identity) return variable;

  int16_t& offset = space->offsets[variable];
  if (offset == kUnplaced) {
    space->hash = std::rotl(space->hash ^ variable, 7);
    offset = static_cast<int16_t>(space->size);
    space->size += size;
  }
  return offset;
}

void __glPickVertexShape(GlContext* gc) { gc->code.vertexShape.identity = true; }
