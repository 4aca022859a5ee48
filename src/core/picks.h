// The generic picks. Each lives in the folder whose procedures it installs; a device may put its own
// in front of them.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlMatrix;

void __glGenericValidate(GlContext* gc);
bool __glGenericPickPhase1Procs(GlContext* gc);
void __glGenericPickPhase2Procs(GlContext* gc);

// Each of the __glInit...Procs fills a new context's slots, picks included, with its folder's procedures.
void __glInitGeometryProcs(GlContext* gc);
void __glGenericPickTransformProcs(GlContext* gc);
void __glGenericPickMatrixProcs(GlContext* gc, GlMatrix* matrix);
void __glGenericPickInvTransposeProcs(GlContext* gc, GlMatrix* matrix);
void __glGenericPickMvpMatrixProcs(GlContext* gc);
void __glGenericPickColorMaterialProcs(GlContext* gc);
void __glGenericPickParameterClipProcs(GlContext* gc);
void __glGenericPickClipProcs(GlContext* gc);
void __glGenericPickRenderBitmapProcs(GlContext* gc);
void __glGenericPickVertexProcs(GlContext* gc);
void __glGenericPickVertexArrayEnables(GlContext* gc);
void __glGenericPickVertexArrayProcs(GlContext* gc);
void __glGenericPickVcacheProcs(GlContext* gc);

void __glInitRasterProcs(GlContext* gc);
void __glGenericPickBufferProcs(GlContext* gc);
void __glGenericPickStoreProcs(GlContext* gc);
void __glGenericPickBlendProcs(GlContext* gc);
void __glGenericPickFogProcs(GlContext* gc);
GLint __glGenericPickDepthProcs(GlContext* gc);
void __glGenericPickSpanProcs(GlContext* gc);
void __glGenericPickPointProcs(GlContext* gc);
void __glGenericPickLineProcs(GlContext* gc);
void __glGenericPickTriangleProcs(GlContext* gc);

void __glInitPixelProcs(GlContext* gc);
void __glGenericPickPixelProcs(GlContext* gc);

void __glInitTextureProcs(GlContext* gc);
void __glGenericPickTextureEnables(GlContext* gc);
void __glGenericPickCalcTextureProcs(GlContext* gc);
void __glGenericPickTextureProcs(GlContext* gc);
