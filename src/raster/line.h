// The software line procedures, for the renderLine slot. They leave the vertices as they came.
#pragma once

struct GlContext;
struct GlVertex;

void __glRenderAliasLine(GlContext* gc, GlVertex* start, GlVertex* end);
void __glRenderAntiAliasLine(GlContext* gc, GlVertex* start, GlVertex* end);

// Flat shading with per-vertex fog: hands renderLineInner the end's colour, fogged for each vertex.
void __glRenderFlatFogLine(GlContext* gc, GlVertex* start, GlVertex* end);
