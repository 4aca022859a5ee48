// The state machines that form primitives from single vertices while the vertex cache is off. A handler
// keeps what its primitive still needs, says where the next vertex goes, and installs the next state.

#include "geometry/primitive_assembly.h"

#include <utility>

#include "core/begin_end.h"
#include "core/locks.h"
#include "geometry/clip.h"
#include "geometry/primitive_flags.h"
#include "geometry/vertex_validation.h"

namespace {

// ---- Lighting the waiting vertices before a material changes ----

void __glMatValidateVbuf0N(GlContext* gc) {
  for (GlVertex* v = gc->vertex.slots; v != gc->vertex.next; ++v) {
    validateVertex(gc, v, gc->needs.smoothExtra);
  }
}

template <GlVertex* GlVertexMachine::*... kKept>
void __glMatValidateKept(GlContext* gc) {
  (validateVertex(gc, gc->vertex.*kKept, gc->needs.smoothExtra), ...);
}

constexpr GlContextProc __glMatValidateV1 = __glMatValidateKept<&GlVertexMachine::v1>;
constexpr GlContextProc __glMatValidateV1V2 = __glMatValidateKept<&GlVertexMachine::v1, &GlVertexMachine::v2>;
constexpr GlContextProc __glMatValidateV2V3 = __glMatValidateKept<&GlVertexMachine::v2, &GlVertexMachine::v3>;
constexpr GlContextProc __glMatValidateV1V2V3 =
    __glMatValidateKept<&GlVertexMachine::v1, &GlVertexMachine::v2, &GlVertexMachine::v3>;

void __glMatValidateVbuf0V1(GlContext* gc) {
  validateVertex(gc, gc->vertex.slots, gc->needs.smoothExtra);
  __glMatValidateV1(gc);
}

// Flat shading lights nothing ahead of a material change, since the provoking vertex is usually the newest.
// That of a polygon, and of a loop's closing segment, is the oldest.
void lightEarlyProvokingVertex(GlContext* gc, GlVertex* v) {
  if (gc->needs.smoothExtra || !gc->enabled(kEnableLighting)) return;
  validateVertex(gc, v, gc->needs.face[kFrontFace] | gc->needs.face[kBackFace]);
}

// ---- Steps that the machines share ----

void advance(GlContext* gc, GlVertex* next, GlVertexProc handler) {
  gc->vertex.next = next;
  gc->procs.vertex = handler;
}

void beginMachine(GlContext* gc, GlVertexProc firstHandler) {
  advance(gc, gc->vertex.slots, firstHandler);
  gc->procs.matValidate = __glMatValidateVbuf0N;
  gc->line.stippleStarted = false;
}

void takeCurrentEdgeFlag(const GlContext* gc, GlVertex* v) { v->flags |= gc->state.current.edgeFlag; }

void clipLine(GlContext* gc, GlVertex* a, GlVertex* b) {
  RenderLock lock(gc);
  gc->procs.clipLine(gc, a, b);
}

// The newest vertex comes first, and provokes.
void drawTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  startPolygon(gc, a);
  if (allOutside(a, b, c)) return;

  RenderLock lock(gc);
  if (const GLuint codes = anyOutside(a, b, c)) return gc->procs.clipTriangle(gc, a, b, c, codes);
  gc->procs.renderTriangle(gc, a, b, c);
}

// The corners are in order around the quadrilateral. It is split along b-d, which is never an edge.
void drawQuad(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c, GlVertex* d) {
  if (allOutside(a, b, c, d)) return;

  RenderLock lock(gc);
  if (const GLuint codes = anyOutside(a, b, c, d)) {
    GlVertex* const corners[] = {a, b, c, d};
    return __glDoPolygonClip(gc, corners, 4, codes);
  }
  {
    EdgeOverride diagonal(b, false);
    gc->procs.renderTriangle(gc, d, a, b);
  }
  EdgeOverride diagonal(d, false);
  gc->procs.renderTriangle(gc, d, b, c);
}

void drawPolygon(GlContext* gc, GLint count) {
  RenderLock lock(gc);
  gc->procs.clipPolygon(gc, gc->vertex.slots, count);
}

// A state that only waits for more vertices, followed by another such state or by a picked one.
template <GlVertexProc kNext>
void waitThen(GlContext* gc, GlVertex* v) {
  takeCurrentEdgeFlag(gc, v);
  advance(gc, v + 1, kNext);
}

template <GlVertexProc GlProcTable::*kNext>
void waitThenPicked(GlContext* gc, GlVertex* v) {
  takeCurrentEdgeFlag(gc, v);
  advance(gc, v + 1, gc->procs.*kNext);
}

// ---- The opening states of each mode ----

constexpr GlVertexProc __glFirstLinesVertex = waitThenPicked<&GlProcTable::secondLinesVertex>;

constexpr GlVertexProc SecondTrianglesVertex = waitThenPicked<&GlProcTable::thirdTrianglesVertex>;
constexpr GlVertexProc FirstTrianglesVertex = waitThen<SecondTrianglesVertex>;

constexpr GlVertexProc ThirdQuadsVertex = waitThenPicked<&GlProcTable::fourthQuadsVertex>;
constexpr GlVertexProc SecondQuadsVertex = waitThen<ThirdQuadsVertex>;
constexpr GlVertexProc FirstQuadsVertex = waitThen<SecondQuadsVertex>;

void __glFirstLStripVertex(GlContext* gc, GlVertex* v) {
  gc->vertex.v1 = v;
  gc->procs.matValidate = __glMatValidateV1;
  advance(gc, v + 1, gc->procs.otherLStripVertex);
  validateVertex(gc, v, gc->needs.face[kFrontFace]);
}

void FirstLLoopVertex(GlContext* gc, GlVertex* v) {
  advance(gc, v + 1, gc->procs.secondLLoopVertex);
  lightEarlyProvokingVertex(gc, v);
}

// Strips and fans show every edge, whatever the current edge flag.
void keep(GlContext* gc, GlVertex*& kept, GlVertex* v, GlVertexProc handler) {
  v->flags |= kEdgeFlag;
  kept = v;
  advance(gc, v + 1, handler);
}

void SecondTStripVertex(GlContext* gc, GlVertex* v) {
  keep(gc, gc->vertex.v1, v, gc->procs.oddTStripVertex);
  gc->procs.matValidate = __glMatValidateV1V2;
}

void FirstTStripVertex(GlContext* gc, GlVertex* v) { keep(gc, gc->vertex.v2, v, SecondTStripVertex); }

void SecondTFanVertex(GlContext* gc, GlVertex* v) {
  keep(gc, gc->vertex.v1, v, gc->procs.otherTFanVertex);
  gc->procs.matValidate = __glMatValidateVbuf0V1;
}

void FirstTFanVertex(GlContext* gc, GlVertex* v) {
  v->flags |= kEdgeFlag;
  advance(gc, v + 1, SecondTFanVertex);
}

void ThirdQStripVertex(GlContext* gc, GlVertex* v) {
  keep(gc, gc->vertex.v1, v, gc->procs.fourthQStripVertex);
  gc->procs.matValidate = __glMatValidateV1V2V3;
}

void SecondQStripVertex(GlContext* gc, GlVertex* v) { keep(gc, gc->vertex.v2, v, ThirdQStripVertex); }
void FirstQStripVertex(GlContext* gc, GlVertex* v) { keep(gc, gc->vertex.v3, v, SecondQStripVertex); }

// ---- glBegin ----

template <GlVertexProc kFirstHandler>
void __glBegin(GlContext* gc) {
  beginMachine(gc, kFirstHandler);
}

// Every point goes into slot 0, so none is ever waiting.
void __glBeginPoints(GlContext* gc) { beginMachine(gc, gc->procs.pointVertex); }

void __glBeginLLoop(GlContext* gc) {
  beginMachine(gc, FirstLLoopVertex);
  gc->vertex.v1 = nullptr;
  gc->procs.endPrim = gc->procs.endLLoop;
}

void __glBeginPolygon(GlContext* gc) {
  beginMachine(gc, gc->procs.polygonVertex);
  gc->procs.endPrim = gc->procs.endPolygon;
}

// Indexed by the mode.
constexpr GlContextProc kBeginProcs[kPrimitiveModeCount] = {
    __glBeginPoints,
    __glBegin<__glFirstLinesVertex>,
    __glBeginLLoop,
    __glBegin<__glFirstLStripVertex>,
    __glBegin<FirstTrianglesVertex>,
    __glBegin<FirstTStripVertex>,
    __glBegin<FirstTFanVertex>,
    __glBegin<FirstQuadsVertex>,
    __glBegin<FirstQStripVertex>,
    __glBeginPolygon,
};

// Makes `v` the kept vertex, and gives the slot of the one that it replaces to the next vertex.
GlVertex* replaceKept(GlContext* gc, GlVertex* v) {
  return gc->vertex.next = std::exchange(gc->vertex.v1, v);
}

// A triangle strip cycles through three slots. Answers the older and the newer of the kept vertices.
std::pair<GlVertex*, GlVertex*> rotateStrip(GlContext* gc, GlVertex* v, GlVertexProc handler) {
  GlVertexMachine& machine = gc->vertex;
  v->flags |= kEdgeFlag;
  GlVertex* newer = std::exchange(machine.v1, v);
  GlVertex* older = std::exchange(machine.v2, newer);
  advance(gc, older, handler);
  return {older, newer};
}

}  // namespace

void __glInitPrimitiveAssembly(GlContext* gc) {
  for (GlVertex& v : gc->vertex.slots) v.color = &v.colors[kFrontFace];
  for (GLint mode = 0; mode < kPrimitiveModeCount; ++mode) gc->procs.beginPrim[mode] = kBeginProcs[mode];
  gc->vertex.next = gc->vertex.provoking = gc->vertex.slots;
  gc->procs.matValidate = __glNop;
  __glEndPrim(gc);
}

// ---- The states that draw ----

void __glPointLock(GlContext* gc, GlVertex* v) {
  if (anyOutside(v)) return;
  validateVertex(gc, v, gc->needs.face[kFrontFace] | kHasFrontColor);
  __glPointFastLock(gc, v);
}

void __glPointFastLock(GlContext* gc, GlVertex* v) {
  if (anyOutside(v)) return;
  RenderLock lock(gc);
  gc->procs.renderPoint(gc, v);
}

void __glSecondLinesVertexLock(GlContext* gc, GlVertex* v) {
  advance(gc, v - 1, __glFirstLinesVertex);
  gc->line.stippleStarted = false;
  clipLine(gc, v - 1, v);
}

void __glOtherLStripVertexLock(GlContext* gc, GlVertex* v) {
  GlVertex* previous = replaceKept(gc, v);
  if (allOutside(previous, v)) return;

  RenderLock lock(gc);
  if (anyOutside(previous, v)) return __glClipLine(gc, previous, v);
  validateVertex(gc, v, gc->needs.face[kFrontFace]);
  gc->procs.renderLine(gc, previous, v);
}

void __glOtherLStripVertexFastLock(GlContext* gc, GlVertex* v) {
  GlVertex* previous = replaceKept(gc, v);
  RenderLock lock(gc);
  (anyOutside(previous, v) ? gc->procs.clipLine : gc->procs.renderLine)(gc, previous, v);
}

// From here on the loop is a strip that alternates between slots 1 and 2.
void __glSecondLLoopVertexLock(GlContext* gc, GlVertex* v) {
  gc->vertex.v1 = v;
  gc->procs.matValidate = __glMatValidateVbuf0V1;
  advance(gc, v + 1, gc->procs.otherLStripVertex);
  clipLine(gc, v - 1, v);
}

void __glEndLLoopLock(GlContext* gc) {
  if (GlVertex* last = gc->vertex.v1) clipLine(gc, last, gc->vertex.slots);
  __glEndPrim(gc);
}

void __glThirdTrianglesVertexLock(GlContext* gc, GlVertex* v) {
  takeCurrentEdgeFlag(gc, v);
  advance(gc, v - 2, FirstTrianglesVertex);
  drawTriangle(gc, v, v - 2, v - 1);
}

void __glOddTStripVertexLock(GlContext* gc, GlVertex* v) {
  const auto [older, newer] = rotateStrip(gc, v, gc->procs.evenTStripVertex);
  drawTriangle(gc, v, older, newer);
}

void __glEvenTStripVertexLock(GlContext* gc, GlVertex* v) {
  const auto [older, newer] = rotateStrip(gc, v, gc->procs.oddTStripVertex);
  drawTriangle(gc, v, newer, older);
}

void __glOtherTFanVertexLock(GlContext* gc, GlVertex* v) {
  v->flags |= kEdgeFlag;
  drawTriangle(gc, v, gc->vertex.slots, replaceKept(gc, v));
}

void __glFourthQuadsVertexLock(GlContext* gc, GlVertex* v) {
  takeCurrentEdgeFlag(gc, v);
  advance(gc, v - 3, FirstQuadsVertex);
  startPolygon(gc, v);
  drawQuad(gc, v - 3, v - 2, v - 1, v);
}

// The strip alternates between two pairs of slots.
void __glFourthQStripVertexLock(GlContext* gc, GlVertex* v) {
  GlVertexMachine& machine = gc->vertex;
  v->flags |= kEdgeFlag;
  GlVertex* first = std::exchange(machine.v3, machine.v1);
  GlVertex* second = std::exchange(machine.v2, v);
  gc->procs.matValidate = __glMatValidateV2V3;
  advance(gc, first, ThirdQStripVertex);
  startPolygon(gc, v);
  drawQuad(gc, first, second, v, machine.v1);
}

// A polygon that outgrows the slots is drawn in pieces, which all share its first vertex.
void __glPolygonVertexLock(GlContext* gc, GlVertex* v) {
  constexpr GLint kPieceSize = GlVertexMachine::kSlotCount - 1;
  static_assert(kPieceSize <= kMaxClipPolygonVertices);

  GlVertex* slots = gc->vertex.slots;
  takeCurrentEdgeFlag(gc, v);
  if (v == slots) lightEarlyProvokingVertex(gc, v);
  gc->vertex.next = v + 1;
  if (v != slots + kPieceSize) return;

  {
    EdgeOverride closingEdge(v - 1, false);
    drawPolygon(gc, kPieceSize);
  }
  slots[0].flags &= ~kEdgeFlag;
  copyVertex(&slots[1], v[-1]);
  copyVertex(&slots[2], *v);
  gc->vertex.next = &slots[3];
}

void __glEndPolygonLock(GlContext* gc) {
  const GLint count = gc->vertex.next - gc->vertex.slots;
  if (count >= 3) drawPolygon(gc, count);
  __glEndPrim(gc);
}

// ---- Picks ----

void __glPickPointHandlers(GlContext* gc) {
  gc->procs.pointVertex = gc->needs.face[kFrontFace] ? __glPointLock : __glPointFastLock;
}

void __glPickLineHandlers(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  procs.otherLStripVertex =
      gc->needs.face[kFrontFace] ? __glOtherLStripVertexLock : __glOtherLStripVertexFastLock;
  procs.secondLinesVertex = __glSecondLinesVertexLock;
  procs.secondLLoopVertex = __glSecondLLoopVertexLock;
  procs.endLLoop = __glEndLLoopLock;
}

void __glPickPolygonHandlers(GlContext* gc) {
  GlProcTable& procs = gc->procs;
  procs.thirdTrianglesVertex = __glThirdTrianglesVertexLock;
  procs.oddTStripVertex = __glOddTStripVertexLock;
  procs.evenTStripVertex = __glEvenTStripVertexLock;
  procs.otherTFanVertex = __glOtherTFanVertexLock;
  procs.fourthQuadsVertex = __glFourthQuadsVertexLock;
  procs.fourthQStripVertex = __glFourthQStripVertexLock;
  procs.polygonVertex = __glPolygonVertexLock;
  procs.endPolygon = __glEndPolygonLock;
}
