// Evaluation at the points of the grids: singly, and as meshes of points, lines and quadrilaterals.
// Grid indices are 64 bits wide here, so that a range may end at either limit of GLint.
#include "core/command.h"
#include "geometry/evaluator.h"

namespace {

// The last point is the grid's end exactly, so that neighbouring patches meet.
GLfloat gridPoint(const GlEvaluatorGrid& grid, int64_t i) {
  if (i == grid.steps) return grid.end;
  const GLfloat step = roundToFloat((grid.end - grid.start) / static_cast<GLfloat>(grid.steps));
  return roundToFloat(static_cast<GLfloat>(static_cast<GLint>(i)) * step + grid.start);
}

struct GridRange {
  int64_t first, last;
};

class OpenPrimitive {
 public:
  OpenPrimitive(GlContext* gc, GLenum mode) : gc_(gc) { gc->dispatch.Begin(mode); }
  OpenPrimitive(const OpenPrimitive&) = delete;
  ~OpenPrimitive() { gc_->dispatch.End(); }

 private:
  GlContext* gc_;
};

// A row of a mesh is drawn twice: with the row before it, and with the row after. This keeps its points
// from the first time for the second.
class MeshRows {
 public:
  MeshRows(GlContext* gc, const GridRange& rows, const GridRange& columns)
      : gc_(gc), firstRow_(rows.first), firstColumn_(columns.first) {}

  // Takes the place of the point in the row before.
  void sendNew(int64_t i, int64_t j) {
    const GlEvaluatedPoint point = evaluate(i, j);
    if (isKept(j)) kept_[j - firstColumn_] = point;
    sendChange(gc_, point);
  }

  void sendAgain(int64_t i, int64_t j) {
    sendChange(gc_, i != firstRow_ && isKept(j) ? kept_[j - firstColumn_] : evaluate(i, j));
  }

 private:
  static constexpr int kKeptColumns = 1024;

  bool isKept(int64_t j) const { return j - firstColumn_ < kKeptColumns; }

  GlEvaluatedPoint evaluate(int64_t i, int64_t j) const {
    const GlEvaluatorState& grids = gc_->state.evaluator;
    return evaluatePoint2(gc_, gridPoint(grids.grid2U, i), gridPoint(grids.grid2V, j));
  }

  GlContext* gc_;
  int64_t firstRow_, firstColumn_;
  GlEvaluatedPoint kept_[kKeptColumns];
};

void evalPoint1(GlContext* gc, int64_t i) {
  gc->procs.doEvalCoord1(gc, gridPoint(gc->state.evaluator.grid1, i));
}

void evalPoint2(GlContext* gc, int64_t i, int64_t j) {
  const GlEvaluatorState& grids = gc->state.evaluator;
  gc->procs.doEvalCoord2(gc, gridPoint(grids.grid2U, i), gridPoint(grids.grid2V, j));
}

void __glEvalMesh2Point(GlContext* gc, const GridRange& rows, const GridRange& columns) {
  const OpenPrimitive points(gc, GL_POINTS);
  for (int64_t i = rows.first; i <= rows.last; ++i) {
    for (int64_t j = columns.first; j <= columns.last; ++j) evalPoint2(gc, i, j);
  }
}

// Each grid point starts the two segments that lead on from it; the last row is left with only one.
void __glEvalMesh2Line(GlContext* gc, const GridRange& rows, const GridRange& columns) {
  MeshRows mesh(gc, rows, columns);
  for (int64_t i = rows.first; i < rows.last; ++i) {
    for (int64_t j = columns.first; j <= columns.last; ++j) {
      const OpenPrimitive corner(gc, GL_LINE_STRIP);
      if (j != columns.last) mesh.sendAgain(i, j + 1);
      mesh.sendAgain(i, j);
      mesh.sendNew(i + 1, j);
    }
  }
  const OpenPrimitive lastRow(gc, GL_LINE_STRIP);
  for (int64_t j = columns.last; j >= columns.first; --j) mesh.sendAgain(rows.last, j);
}

void __glEvalMesh2Fill(GlContext* gc, const GridRange& rows, const GridRange& columns) {
  MeshRows mesh(gc, rows, columns);
  for (int64_t i = rows.first; i < rows.last; ++i) {
    const OpenPrimitive strip(gc, GL_QUAD_STRIP);
    for (int64_t j = columns.last; j >= columns.first; --j) {
      mesh.sendAgain(i, j);
      mesh.sendNew(i + 1, j);
    }
  }
}

}  // namespace

void APIENTRY __glim_EvalPoint1(GLint i) { evalPoint1(currentContext(), i); }
void APIENTRY __glim_EvalPoint2(GLint i, GLint j) { evalPoint2(currentContext(), i, j); }

void APIENTRY __glim_EvalMesh1(GLenum mode, GLint i1, GLint i2) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (mode != GL_POINT && mode != GL_LINE) return __glSetError(GL_INVALID_ENUM);

  const OpenPrimitive primitive(gc, mode == GL_POINT ? GL_POINTS : GL_LINE_STRIP);
  for (int64_t i = i1; i <= i2; ++i) evalPoint1(gc, i);
}

void APIENTRY __glim_EvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) {
  // Indexed by the mode less GL_POINT.
  static constexpr decltype(&__glEvalMesh2Fill) kMeshProcs[] = {__glEvalMesh2Point, __glEvalMesh2Line,
                                                                __glEvalMesh2Fill};
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (!inEnumRange(mode, GL_POINT, GL_FILL)) return __glSetError(GL_INVALID_ENUM);
  if (i1 <= i2 && j1 <= j2) kMeshProcs[mode - GL_POINT](gc, {i1, i2}, {j1, j2});
}
