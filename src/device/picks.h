// The device's validation and its picks. Each pick falls back on the generic one, or adds the chip's share
// to it.
#pragma once

#include <GL/gl.h>

struct GlContext;

void __glZelValidate(GlContext* gc);

// Phase 1 decides what the chip draws; the picks of phase 2 follow that decision.
bool __glZelPickPhase1Procs(GlContext* gc);
void __glZelPickPhase2Procs(GlContext* gc);

void __glZelPickBufferProcs(GlContext* gc);
GLint __glZelPickDepthProcs(GlContext* gc);
void __glZelPickTextureProcs(GlContext* gc);
void __glZelPickLineProcs(GlContext* gc);
void __glZelPickTriangleProcs(GlContext* gc);
void __glZelVPickVertexArrayProcs(GlContext* gc);
void __glZelPickVcacheProcs(GlContext* gc);
