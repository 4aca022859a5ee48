// The geometry pipeline's share of a new context's procedure table. The slots that are left empty here
// are filled by the picks at the first validation.
#include "core/context.h"
#include "core/picks.h"
#include "geometry/clip.h"
#include "geometry/matrix_stack.h"
#include "geometry/primitive_assembly.h"
#include "geometry/raster_pos.h"
#include "geometry/viewport.h"

void __glInitGeometryProcs(GlContext* gc) {
  __glInitMatrixProcs(gc);
  __glInitPrimitiveAssembly(gc);

  GlProcTable& procs = gc->procs;
  procs.computeClipBox = __glComputeClipBox;
  procs.clipPolygon = __glClipPolygon;
  procs.doEvalCoord1 = __glDoEvalCoord1;
  procs.doEvalCoord2 = __glDoEvalCoord2;
  procs.rasterPos2 = __glRasterPos2;
  procs.rasterPos3 = __glRasterPos3;
  procs.rasterPos4 = __glRasterPos4;
  procs.rect = __glRect;
  procs.drawBitmap = __glDrawBitmap;

  procs.pickColorMaterialProcs = __glGenericPickColorMaterialProcs;
  procs.pickClipProcs = __glGenericPickClipProcs;
  procs.pickParameterClipProcs = __glGenericPickParameterClipProcs;
  procs.pickRenderBitmapProcs = __glGenericPickRenderBitmapProcs;
  procs.pickVertexProcs = __glGenericPickVertexProcs;
  procs.pickVertexArrayProcs = __glGenericPickVertexArrayProcs;
  procs.pickVcacheProcs = __glGenericPickVcacheProcs;
}
