// Builds the span and line pipelines from the state, once per validation, and installs the rasterizer's
// picks in a new context.

#include "core/picks.h"
#include "geometry/primitive_assembly.h"
#include "geometry/select_feedback.h"
#include "raster/line.h"
#include "raster/pipeline.h"
#include "raster/raster_vertex.h"
#include "raster/render_traps.h"
#include "raster/triangle.h"

namespace {

// Each add puts a stage's two forms at the same index of two parallel arrays in the procedure
// table, so the order of the calls is the order of the stages. The span and line picks add stages
// by mode flag, then record the stage count and the indices where work splits for a second buffer
// or a wide line. Last they choose the procedure that runs the arrays, or a no-op when no fragment
// could pass.
class PipelineBuilder {
 public:
  PipelineBuilder(const GlContext* gc, GlSpanProc* plain, GlSpanProc* stippled)
      : gc_(gc), plain_(plain), stippled_(stippled) {}

  GLint count() const { return count_; }

  void add(const GlStage& stage) {
    plain_[count_] = stage.plain;
    stippled_[count_] = stage.stippled;
    ++count_;
  }

  void addInMode(GLuint anyModeFlags, const GlStage& stage) {
    if (gc_->inMode(anyModeFlags)) add(stage);
  }

  void addStencilAndDepth(const GlStage& stencil, const GlStage& depth) {
    addInMode(kModeStencilTest, stencil);
    // Either flag is enough: stenciling alone brings in the depth stage as well.
    addInMode(kModeStencilTest | kModeDepthTest, depth);
  }

  void addColorStages(const GlStage& texture) {
    add(shadeStage(gc_));
    addInMode(kModeTexture, texture);
    addInMode(kModeSlowFog, fogStage(gc_));
  }

 private:
  const GlContext* gc_;
  GlSpanProc* plain_;
  GlSpanProc* stippled_;
  GLint count_ = 0;
};

// With stenciling on, even fragments that fail leave their mark.
bool nothingCanBeDrawn(const GlContext* gc) {
  return gc->inMode(kModeDepthTest) && !gc->inMode(kModeStencilTest) && gc->state.depth.func == GL_NEVER;
}

void install(GlSpanProc (&slots)[2], const GlStage& stage) {
  slots[0] = stage.plain;
  slots[1] = stage.stippled;
}

void pickLinePipeline(GlContext* gc, bool smooth) {
  GlProcTable& procs = gc->procs;
  PipelineBuilder pipeline(gc, procs.lineSpanProcs, procs.stippledLineSpanProcs);

  // A smooth line's stipple is part of its coverage, and pixels without coverage must not reach a buffer.
  if (!smooth) pipeline.addInMode(kModeLineStipple, {__glStippleLine, nullptr});
  // Index 0, or 1 behind the line stipple, which thus stays in front of a wide line's split.
  const GLint scissorIndex = pipeline.count();
  pipeline.add(kScissorLineStage);
  if (!smooth) pipeline.addStencilAndDepth(kStencilLineStage, depthLineStage(gc));
  pipeline.addColorStages(kTextureLineStage);
  if (smooth) pipeline.add(coverageLineStage(gc));
  if (smooth) pipeline.addStencilAndDepth(kStencilLineStage, depthLineStage(gc));
  pipeline.addInMode(kModeAlphaTest, kAlphaTestStage);
  const GLint storeIndex = pipeline.count();
  pipeline.add(storeLineStage(gc));

  const bool wide = !smooth && gc->state.line.width.aliased > 1;
  const bool both = gc->buffers.drawBoth;
  const GlStage& perBuffer = both ? kDrawBothLineStage : kEmptyStage;
  procs.lineProcCount = pipeline.count();
  procs.lineReplicateSplit = both ? storeIndex : pipeline.count();
  // For example, an aliased line with only stipple and depth test has stipple 0, scissor 1, depth
  // 2, shade 3 and store 4. At width 3 with two buffers, the wide split is 1 and the replicate
  // split 4. With one buffer the replicate split is 5, the count, and nothing lies behind it. On a
  // narrow line both splits are the same index.
  procs.lineWideSplit = wide ? scissorIndex : procs.lineReplicateSplit;
  install(procs.wideLineRep, wide ? kWideLineStage : perBuffer);
  install(procs.drawBothLine, perBuffer);

  // Scissor, shade and store are added for every line, so a count of 3 means no optional stage. A
  // smooth line also has its coverage stage and never qualifies.
  procs.processLine = !wide && !both && pipeline.count() == 3 ? __glProcessLine3NW : __glProcessLine;
  if (nothingCanBeDrawn(gc)) procs.processLine = __glNop;
}

GlLineProc chooseRealLineProcedure(GlContext* gc) {
  // Feedback and selection return before the pipeline is built, so the line arrays and
  // renderLineInner keep what the last pick for rendering left there.
  if (gc->renderMode == GL_FEEDBACK) return __glFeedbackLine;
  if (gc->renderMode == GL_SELECT) return __glSelectLine;

  const bool smooth = gc->enabled(kEnableLineSmooth);
  pickLinePipeline(gc, smooth);
  gc->procs.renderLineInner = smooth ? __glRenderAntiAliasLine : __glRenderAliasLine;
  return needsFlatFog(gc) ? __glRenderFlatFogLine : gc->procs.renderLineInner;
}

}  // namespace

void __glGenericPickSpanProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  PipelineBuilder pipeline(gc, procs.spanProcs, procs.stippledSpanProcs);

  // Hidden fragments are dropped before they are shaded, unless the alpha test must see them first.
  const bool alphaTest = gc->inMode(kModeAlphaTest);
  // Clipping needs no stippled form: it comes first, so no earlier stage can have removed
  // fragments.
  if (!gc->transform.viewportInsideClipBox) pipeline.add({__glClipSpan, nullptr});
  pipeline.addInMode(kModePolygonStipple, kStippleSpanStage);
  if (!alphaTest) pipeline.addStencilAndDepth(kStencilSpanStage, depthSpanStage(gc));
  pipeline.addColorStages(kTextureSpanStage);
  if (gc->enabled(kEnablePolygonSmooth) && !gc->inMode(kModeRgb)) pipeline.add(kFullCoverageIndexStage);
  if (alphaTest) pipeline.add(kAlphaTestStage);
  // A fragment that fails the alpha test must change neither stencil nor depth, so these stages
  // wait until it has run.
  if (alphaTest) pipeline.addStencilAndDepth(kStencilSpanStage, depthSpanStage(gc));
  const GLint storeIndex = pipeline.count();
  pipeline.add({gc->buffers.draw->storeSpan, gc->buffers.draw->storeStippledSpan});

  const bool both = gc->buffers.drawBoth;
  procs.spanProcCount = pipeline.count();
  procs.spanReplicateSplit = both ? storeIndex : pipeline.count();
  procs.processSpan = both ? __glProcessReplicateSpan : __glProcessSpan;
  if (nothingCanBeDrawn(gc)) procs.processSpan = __glNop;
}

void __glGenericPickLineProcs(GlContext* gc) {
  __glPickLineHandlers(gc);
  gc->procs.renderLineTriangle = __glRenderLineTriangle;
  gc->procs.renderLineReal = chooseRealLineProcedure(gc);
  gc->procs.renderLineTrap = __glRenderLineSyncTrap;
  // The first line after each pick meets the trap, which moves renderLineReal into this slot.
  // Storing the real procedure here directly would skip the wait for the chip.
  gc->procs.renderLine = __glRenderLineSyncTrap;
}

void __glInitRasterProcs(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  procs.pickBufferProcs = __glGenericPickBufferProcs;
  procs.pickStoreProcs = __glGenericPickStoreProcs;
  procs.pickBlendProcs = __glGenericPickBlendProcs;
  procs.pickFogProcs = __glGenericPickFogProcs;
  procs.pickDepthProcs = __glGenericPickDepthProcs;
  procs.pickSpanProcs = __glGenericPickSpanProcs;
  procs.pickPointProcs = __glGenericPickPointProcs;
  procs.pickLineProcs = __glGenericPickLineProcs;
  procs.pickTriangleProcs = __glGenericPickTriangleProcs;
}
