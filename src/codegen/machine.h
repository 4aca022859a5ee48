// The code generator's share of a context: its caches of routines, and the memory that they address.
#pragma once

#include <cstdint>

#include "codegen/code_cache.h"
#include "codegen/constant_pool.h"
#include "codegen/name_space.h"
#include "codegen/vertex_routine_cache.h"

struct GlContext;

struct GlCodeMachine {
  GlCodeCache depthTests;
  GlCodeCache setups;
  GlCodeCache spanLoops;
  GlVcacheRoutineCache vertexRoutines;
  GlConstantPool constants;

  GlCodeNamespace* spanVariables;  // Of the span loop that was generated or found last.
  GlCodeNamespace vertexShape;     // How generated set-up code finds a vertex's fields.

  // Temporaries of whichever routine is running.
  alignas(8) uint8_t scratch[2048];
};

// False when memory ran out. The release accepts what was built so far.
bool __glInitializeCodeCache(GlContext* gc);
void __glReleaseCodeCache(GlContext* gc);

void __glPickVertexShape(GlContext* gc);
