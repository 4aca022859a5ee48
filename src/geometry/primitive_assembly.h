// Primitive assembly without the vertex cache: one small state machine for each mode, whose states are
// vertex handlers. The handlers declared here draw, so the picks choose them.
#pragma once

struct GlContext;
struct GlVertex;

// Fills the `beginPrim` slots and leaves the machines at rest.
void __glInitPrimitiveAssembly(GlContext* gc);

// The Fast variants are for states in which vertices need no validation.
void __glPointLock(GlContext* gc, GlVertex* v);
void __glPointFastLock(GlContext* gc, GlVertex* v);

void __glSecondLinesVertexLock(GlContext* gc, GlVertex* v);
void __glOtherLStripVertexLock(GlContext* gc, GlVertex* v);
void __glOtherLStripVertexFastLock(GlContext* gc, GlVertex* v);
void __glSecondLLoopVertexLock(GlContext* gc, GlVertex* v);
void __glEndLLoopLock(GlContext* gc);

void __glThirdTrianglesVertexLock(GlContext* gc, GlVertex* v);
void __glOddTStripVertexLock(GlContext* gc, GlVertex* v);
void __glEvenTStripVertexLock(GlContext* gc, GlVertex* v);
void __glOtherTFanVertexLock(GlContext* gc, GlVertex* v);
void __glFourthQuadsVertexLock(GlContext* gc, GlVertex* v);
void __glFourthQStripVertexLock(GlContext* gc, GlVertex* v);
void __glPolygonVertexLock(GlContext* gc, GlVertex* v);
void __glEndPolygonLock(GlContext* gc);

// Each installs the handlers above for its kind of primitive; the generic and the device's picks share them.
void __glPickPointHandlers(GlContext* gc);
void __glPickLineHandlers(GlContext* gc);
void __glPickPolygonHandlers(GlContext* gc);
