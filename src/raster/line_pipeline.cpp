// Runs a line's pixels through their stages, once for each parallel run of a wide line and once for each
// buffer. The stipple and scissor stages are here too.

#include "raster/fraction.h"
#include "raster/line_setup.h"
#include "raster/pipeline.h"

namespace {

// A line's stages run in three groups, divided by lineWideSplit and lineReplicateSplit.
// __glProcessLine runs the first group once per line piece, __glWideLineRep runs the second once
// per parallel run, and __glDrawBothLine runs the third for both buffers. The groups share the
// span and gc->line's walker, and what each leaves of the pixels selects the plain or the masked
// form of the next. __glProcessLine3NW skips the grouping and calls its three stages directly.
constexpr Survivors survivorsOf(bool stippled) { return stippled ? Survivors::kMasked : Survivors::kAll; }

struct RunRange {
  GLint first, end;
};

// The parallel runs that can meet the clip box. A line may be far wider than the window.
RunRange visibleRuns(const GlContext* gc) {
  const GlLineWalker& walker = gc->line.walker;
  const GlRect& box = gc->transform.clipBox;
  const bool xMajor = gc->line.axis == GlMajorAxis::kX;
  const auto minorAt = [&](GLint x, GLint y) {
    // Steps along the major axis until the walker reaches this column or row. The big step's major
    // part is 1 or -1, so the product is positive ahead of the start in either direction.
    const GLint steps = xMajor ? (x - walker.x) * walker.xBig : (y - walker.y) * walker.yBig;
    const GlLineWalker there = walkerAfter(walker, clampTo(steps, 0, gc->polygon.span.length - 1));
    return xMajor ? there.y : there.x;
  };

  // The minor coordinate moves one way only along a line, so its values at the box's two edges
  // bound all those between.
  const GLint one = minorAt(box.x0, box.y0), other = minorAt(box.x1 - 1, box.y1 - 1);
  const GLint lowest = one < other ? one : other, highest = one < other ? other : one;
  // Run r covers minor coordinates from lowest + r to highest + r. With rows 0 to 99 in the box
  // and a line between -30 and -20, runs 20 to 129 can be seen: run 20 just touches row 0, and run
  // 129 starts at row 99.
  return {clampTo((xMajor ? box.y0 : box.x0) - highest, 0, gc->line.width),
          clampTo((xMajor ? box.y1 : box.x1) - lowest, 0, gc->line.width)};
}

template <bool kStippled>
bool __glWideLineRep(GlContext* gc) {
  const GlProcTable& procs = gc->procs;
  GlSpanState& span = gc->polygon.span;
  const GlLineWalker walker = gc->line.walker;
  // The stages of one run remove pixels from the mask that the next run needs whole, so it is kept
  // here and put back before each run.
  const SavedMask mask(span);

  for (auto [run, end] = visibleRuns(gc); run < end; ++run) {
    if constexpr (kStippled) mask.restore();
    // An earlier run may have lost all its pixels and set this, which says nothing about the next.
    span.done = false;
    moveAcross(gc->line, run);
    const Survivors survivors =
        StageList::forLines(gc).run(procs.lineWideSplit, procs.lineReplicateSplit, survivorsOf(kStippled));
    if (survivors != Survivors::kNone) procs.drawBothLine[survivors == Survivors::kMasked](gc);
    // moveAcross counts from the first run, so the walker has to go back there each time.
    gc->line.walker = walker;
  }
  return false;
}

template <bool kStippled>
bool __glDrawBothLine(GlContext* gc) {
  StageList::forLines(gc).runForBothBuffers(gc->procs.lineReplicateSplit, gc->procs.lineProcCount,
                                            survivorsOf(kStippled));
  return false;
}

bool doNothing(GlContext*) { return false; }

template <bool kStippled>
bool __glScissorLine(GlContext* gc) {
  GlSpanState& span = gc->polygon.span;
  const GlRect& box = gc->transform.clipBox;
  GlLineWalker walker = gc->line.walker;
  const GlLineWalker last = walkerAfter(walker, span.length - 1);
  // A line moves one way in x and in y, so if its first and last pixels are in the box, all are.
  // False reports that nothing was removed.
  if (box.contains(walker.x, walker.y) && box.contains(last.x, last.y)) return false;
  return siftSpan<kStippled>(
      span, [&](GLint) { return box.contains(walker.x, walker.y); }, [&] { stepWalker(walker); });
}

void startLine(GlContext* gc) {
  gc->polygon.span.colorBuffer = gc->buffers.draw;
  gc->polygon.span.done = false;
}

}  // namespace

constinit const GlStage kWideLineStage = {__glWideLineRep<false>, __glWideLineRep<true>};
constinit const GlStage kDrawBothLineStage = {__glDrawBothLine<false>, __glDrawBothLine<true>};
constinit const GlStage kEmptyStage = {doNothing, doNothing};
constinit const GlStage kScissorLineStage = {__glScissorLine<false>, __glScissorLine<true>};

// The place in the pattern lives in gc->line and carries on into the next piece or segment. This
// must therefore run once per pixel, ahead of the wide-line runs, and pixels that are clipped
// later still advance it.
bool __glStippleLine(GlContext* gc) {
  GlLineMachine& line = gc->line;
  const GLuint pattern = gc->state.line.stipplePattern;
  const GLint repeat = gc->state.line.stippleRepeat;
  return siftSpan<false>(
      gc->polygon.span, [&](GLint) { return (pattern >> line.stippleBit & 1) != 0; },
      [&] {
        // With a repeat of 3, the third pixel brings the count to 3, which clears it and moves to
        // the next bit. After bit 15 comes bit 0.
        if (++line.stippleCount < repeat) return;
        line.stippleCount = 0;
        line.stippleBit = (line.stippleBit + 1) % kLineStippleBits;
      });
}

void __glProcessLine(GlContext* gc) {
  startLine(gc);
  const Survivors survivors = StageList::forLines(gc).run(0, gc->procs.lineWideSplit, Survivors::kAll);
  if (survivors != Survivors::kNone) gc->procs.wideLineRep[survivors == Survivors::kMasked](gc);
}

// The three are scissor, shading and store, of which only the first removes anything.
void __glProcessLine3NW(GlContext* gc) {
  startLine(gc);
  // The scissor's answer tells whether it left a mask, and so which table supplies the other two
  // stages.
  const bool masked = gc->procs.lineSpanProcs[0](gc);
  if (gc->polygon.span.done) return;
  const GlSpanProc* stages = masked ? gc->procs.stippledLineSpanProcs : gc->procs.lineSpanProcs;
  stages[1](gc);
  stages[2](gc);
}
