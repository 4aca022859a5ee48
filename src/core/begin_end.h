// What primitive assembly needs of glBegin and glEnd.
#pragma once

struct GlContext;

// The endPrim procedure of a primitive with nothing left to draw. Further vertices are ignored.
void __glEndPrim(GlContext* gc);
