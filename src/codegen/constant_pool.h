// The floats that generated code loads from fixed addresses. The pool only grows, and no entry ever
// moves, since any cached routine may refer to it.
#pragma once

struct GlContext;

struct GlConstantPool {
  struct Table;

  Table* newest;  // The only one that is searched. It links to the older ones.
  int count;
  int capacity;
};

// Null when a new table was needed and memory ran out.
const float* poolConstant(GlContext* gc, float value);

// Gives the pool an empty table. False when memory ran out.
bool growConstantPool(GlContext* gc);

void freeConstantPool(GlContext* gc);
