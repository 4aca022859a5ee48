// The span and line pipelines: their runners, and the stages from which the picks build them. Where a
// function answers the stage, it chooses the variant that suits the current state.
#pragma once

#include "raster/stage.h"

// For the processSpan slot.
void __glProcessSpan(GlContext* gc);
void __glProcessReplicateSpan(GlContext* gc);

// For the processLine slot. The second is for three stages, one pixel's width and one buffer.
void __glProcessLine(GlContext* gc);
void __glProcessLine3NW(GlContext* gc);

// For the wideLineRep and drawBothLine slots.
extern const GlStage kWideLineStage, kDrawBothLineStage, kEmptyStage;

// Stages of spans alone. The clip can only come first, and so has no stippled form.
bool __glClipSpan(GlContext* gc);
extern const GlStage kStippleSpanStage, kStencilSpanStage;
GlStage depthSpanStage(const GlContext* gc);

// For the interior of a smooth polygon in index mode.
extern const GlStage kFullCoverageIndexStage;

// Stages of lines alone. Here it is the stipple that can only come first.
bool __glStippleLine(GlContext* gc);
extern const GlStage kScissorLineStage, kStencilLineStage;
GlStage depthLineStage(const GlContext* gc);
GlStage coverageLineStage(const GlContext* gc);
GlStage storeLineStage(const GlContext* gc);

// Stages that work on the fragments' colours, wherever those lie. Texturing differs in how it finds the
// scale factor: a polygon's from each fragment's own coordinates, a line's by interpolation.
extern const GlStage kTextureSpanStage, kTextureLineStage, kAlphaTestStage;
GlStage shadeStage(const GlContext* gc);
GlStage fogStage(const GlContext* gc);
