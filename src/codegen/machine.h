// The code generator's share of a context: its code caches and the constants that they address.
#pragma once

struct GlContext;

struct GlCodeMachine {};

// False when memory ran out. The release accepts what was built so far.
bool __glInitializeCodeCache(GlContext* gc);
void __glReleaseCodeCache(GlContext* gc);

// Chooses the layout of generated code's variables from the vertex needs.
void __glPickVertexShape(GlContext* gc);
