// The render traps. Software must not touch a framebuffer that the chip is still drawing, but asking at
// every primitive would be dear. A trap asks once, and stays away until another kind has been drawn.

#include "raster/render_traps.h"

#include "core/context.h"

namespace {

// Each trap tells spring which slot it guards and which real procedure belongs there. spring arms
// all five slots again, puts the real procedure into the one that was called, and draws the
// primitive that set it off. Later calls through that slot go straight to the real procedure until
// another slot's trap springs or a new pick arms it again.
enum Drawer { kSoftware, kChip };

template <Drawer kDrawer, class Proc, class... Arguments>
void spring(GlContext* gc, Proc& active, const Proc& real, Arguments... arguments) {
  GlProcTable& procs = gc->procs;
  if constexpr (kDrawer == kSoftware) procs.waitIdle(gc);

  GlVertexArrayMachine& arrays = gc->vertexArray;
  procs.renderPoint = procs.renderPointTrap;
  procs.renderLine = procs.renderLineTrap;
  procs.renderTriangle = procs.renderTriangleTrap;
  arrays.draw[GL_LINE_STRIP] = arrays.lineStrip.trap;
  arrays.draw[GL_TRIANGLE_STRIP] = arrays.triangleStrip.trap;

  // Must follow the re-arming above, which may have put this slot's own trap back. In the other
  // order the trap would stay, and software would wait for the chip at every primitive.
  active = real;
  real(gc, arguments...);
}

}  // namespace

void __glRenderPointSyncTrap(GlContext* gc, GlVertex* vertex) {
  spring<kSoftware>(gc, gc->procs.renderPoint, gc->procs.renderPointReal, vertex);
}

void __glRenderLineSyncTrap(GlContext* gc, GlVertex* start, GlVertex* end) {
  spring<kSoftware>(gc, gc->procs.renderLine, gc->procs.renderLineReal, start, end);
}

void __glRenderTriangleSyncTrap(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  spring<kSoftware>(gc, gc->procs.renderTriangle, gc->procs.renderTriangleReal, a, b, c);
}

// Does not wait, but still has to spring: it arms the software traps again, so that the next
// software primitive waits for what the chip draws here.
void __glRenderLineAsyncTrap(GlContext* gc, GlVertex* start, GlVertex* end) {
  spring<kChip>(gc, gc->procs.renderLine, gc->procs.renderLineReal, start, end);
}

void __glRenderTriangleAsyncTrap(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  spring<kChip>(gc, gc->procs.renderTriangle, gc->procs.renderTriangleReal, a, b, c);
}

void __glRenderLineStripAsyncTrap(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  spring<kChip>(gc, arrays.draw[GL_LINE_STRIP], arrays.lineStrip.real, first, count, indices);
}

void __glRenderTriStripAsyncTrap(GlContext* gc, GLint first, GLint count, const GLint* indices) {
  GlVertexArrayMachine& arrays = gc->vertexArray;
  spring<kChip>(gc, arrays.draw[GL_TRIANGLE_STRIP], arrays.triangleStrip.real, first, count, indices);
}
