// The software point procedures, for the renderPoint slot. They leave the vertex as it came.
#pragma once

struct GlContext;
struct GlVertex;

void __glRenderAliasedPoint1_NoTex(GlContext* gc, GlVertex* vertex);
void __glRenderAliasedPoint1(GlContext* gc, GlVertex* vertex);
void __glRenderAliasedPointN(GlContext* gc, GlVertex* vertex);
void __glRenderAntiAliasedRGBPoint(GlContext* gc, GlVertex* vertex);
void __glRenderAntiAliasedCIPoint(GlContext* gc, GlVertex* vertex);

// Flat shading with per-vertex fog: hands renderPointInner the fogged colour.
void __glRenderFlatFogPoint(GlContext* gc, GlVertex* vertex);
