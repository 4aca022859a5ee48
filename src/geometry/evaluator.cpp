// Evaluates the maps in the Bernstein basis. The vertex that results goes through the dispatch table, just
// as if the application had given it.
#include "geometry/evaluator.h"

#include <initializer_list>

#include "core/context.h"

namespace {

// The Bernstein polynomials of one order at one parameter. The maps of a point mostly agree in both, and
// then share the work.
class Basis {
 public:
  const GLfloat* values() const { return values_; }
  // Short of a factor that is the same for all, which a normal loses anyway.
  const GLfloat* derivatives() const { return derivatives_; }

  void prepare(GLint order, GLfloat u, GLfloat start, GLfloat end, bool withDerivatives) {
    const GLfloat t = roundToFloat((u - start) / (end - start));
    if (order == order_ && t == t_ && (hasDerivatives_ || !withDerivatives)) return;
    order_ = order;
    t_ = t;
    hasDerivatives_ = withDerivatives;

    values_[0] = 1;
    derivatives_[0] = 0;
    for (GLint degree = 1; degree < order; ++degree) {
      if (withDerivatives && degree == order - 1) differentiate(degree);
      raiseTo(degree);
    }
  }

 private:
  // Both start from the values of the degree below.
  void raiseTo(GLint degree) {
    GLfloat carry = 0;
    for (GLint i = 0; i < degree; ++i) {
      const GLfloat lower = values_[i];
      values_[i] = carry + (1 - t_) * lower;
      carry = t_ * lower;
    }
    values_[degree] = carry;
  }

  void differentiate(GLint degree) {
    derivatives_[0] = -values_[0];
    for (GLint i = 1; i < degree; ++i) derivatives_[i] = values_[i - 1] - values_[i];
    derivatives_[degree] = values_[degree - 1];
  }

  GLint order_ = 0;
  GLfloat t_ = 0;
  bool hasDerivatives_ = false;
  GLfloat values_[kMaxEvalOrder];
  GLfloat derivatives_[kMaxEvalOrder];
};

class Curves {
 public:
  Curves(const GlContext* gc, GLfloat u) : gc_(gc), u_(u) {}

  // False when the map is not enabled.
  bool evaluate(GlMapIndex index, GLfloat* out) {
    if (!(gc_->state.enables.map1 & (1u << index))) return false;
    const GlMap1& map = gc_->eval.map1[index];
    basis_.prepare(map.order, u_, map.u1, map.u2, false);
    for (GLint component = 0; component < map.k; ++component) {
      GLfloat sum = 0;
      for (GLint i = 0; i < map.order; ++i) {
        sum = roundToFloat(sum + basis_.values()[i] * map.points[i * map.k + component]);
      }
      out[component] = sum;
    }
    return true;
  }

 private:
  const GlContext* gc_;
  GLfloat u_;
  Basis basis_;
};

class Surfaces {
 public:
  Surfaces(const GlContext* gc, GLfloat u, GLfloat v) : gc_(gc), u_(u), v_(v) {}

  // False when the map is not enabled.
  bool evaluate(GlMapIndex index, GLfloat* out) {
    if (!(gc_->state.enables.map2 & (1u << index))) return false;
    const GlMap2& map = prepare(index, false);
    combine(map, uBasis_.values(), vBasis_.values(), out);
    return true;
  }

  // The cross product of the tangents at `position`, which the same map gave.
  GlCoord normalAt(GlMapIndex index, const GlCoord& position) {
    const GlMap2& map = prepare(index, true);
    GlCoord du{}, dv{};
    combine(map, uBasis_.derivatives(), vBasis_.values(), du.data());
    combine(map, uBasis_.values(), vBasis_.derivatives(), dv.data());
    if (index == kMapVertex4) {
      du = projectedTangent(du, position);
      dv = projectedTangent(dv, position);
    }
    return {du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x, 0};
  }

 private:
  const GlMap2& prepare(GlMapIndex index, bool withDerivatives) {
    const GlMap2& map = gc_->eval.map2[index];
    uBasis_.prepare(map.uOrder, u_, map.u1, map.u2, withDerivatives);
    vBasis_.prepare(map.vOrder, v_, map.v1, map.v2, withDerivatives);
    return map;
  }

  static void combine(const GlMap2& map, const GLfloat* uWeights, const GLfloat* vWeights, GLfloat* out) {
    for (GLint component = 0; component < map.k; ++component) {
      GLfloat sum = 0;
      for (GLint i = 0; i < map.uOrder; ++i) {
        const GLfloat* row = map.points + i * map.vOrder * map.k + component;
        double rowSum = 0;
        for (GLint j = 0; j < map.vOrder; ++j) rowSum += double{vWeights[j]} * row[j * map.k];
        sum = roundToFloat(sum + uWeights[i] * roundToFloat(static_cast<GLfloat>(rowSum)));
      }
      out[component] = sum;
    }
  }

  // The quotient rule, without its denominator.
  static GlCoord projectedTangent(const GlCoord& d, const GlCoord& p) {
    return {d.x * p.w - p.x * d.w, d.y * p.w - p.y * d.w, d.z * p.w - p.z * d.w, 0};
  }

  const GlContext* gc_;
  GLfloat u_, v_;
  Basis uBasis_, vBasis_;
};

// Everything but the normal. Of several maps for one attribute, the one with the most components counts.
template <class Maps>
GlEvaluatedPoint evaluateAttributes(const GlContext* gc, Maps& maps) {
  GlEvaluatedPoint point{};
  if (maps.evaluate(gc->modes.rgbMode ? kMapColor : kMapIndex, point.color.data())) {
    point.contents |= GlEvaluatedPoint::kColor;
  }
  point.texture.w = 1;
  for (const GlMapIndex index : {kMapTexture4, kMapTexture3, kMapTexture2, kMapTexture1}) {
    if (!maps.evaluate(index, point.texture.data())) continue;
    point.contents |= GlEvaluatedPoint::kTexture;
    break;
  }
  if (maps.evaluate(kMapVertex4, point.vertex.data())) {
    point.contents |= GlEvaluatedPoint::kVertex4;
  } else if (maps.evaluate(kMapVertex3, point.vertex.data())) {
    point.contents |= GlEvaluatedPoint::kVertex3;
  }
  return point;
}

// Through `applyColor`, so that colour material sees it.
void setCurrentColor(GlContext* gc, const GlColor& color) {
  if (gc->modes.rgbMode) {
    gc->state.current.color = color;
    gc->procs.applyColor(gc);
  } else {
    gc->state.current.index = color.r;
  }
}

template <class T>
void evalCoord1(T u) {
  GlContext* gc = currentContext();
  gc->procs.doEvalCoord1(gc, static_cast<GLfloat>(u));
}

template <class T>
void evalCoord2(T u, T v) {
  GlContext* gc = currentContext();
  gc->procs.doEvalCoord2(gc, static_cast<GLfloat>(u), static_cast<GLfloat>(v));
}

}  // namespace

GlEvaluatedPoint evaluatePoint2(GlContext* gc, GLfloat u, GLfloat v) {
  Surfaces surfaces(gc, u, v);
  GlEvaluatedPoint point = evaluateAttributes(gc, surfaces);
  if (!gc->enabled(kEnableAutoNormal)) {
    if (surfaces.evaluate(kMapNormal, point.normal.data())) point.contents |= GlEvaluatedPoint::kNormal;
  } else if (point.contents & (GlEvaluatedPoint::kVertex3 | GlEvaluatedPoint::kVertex4)) {
    const GlMapIndex index = point.contents & GlEvaluatedPoint::kVertex4 ? kMapVertex4 : kMapVertex3;
    gc->procs.normalize(point.normal.data(), surfaces.normalAt(index, point.vertex).data());
    point.contents |= GlEvaluatedPoint::kNormal;
  }
  return point;
}

void sendChange(GlContext* gc, const GlEvaluatedPoint& point) {
  GlCurrentState& current = gc->state.current;
  const GlColor color = gc->modes.rgbMode ? current.color : GlColor{current.index, 0, 0, 0};
  const GlCoord normal = current.normal;
  const GlCoord texture = current.texture;

  if (point.contents & GlEvaluatedPoint::kColor) setCurrentColor(gc, point.color);
  if (point.contents & GlEvaluatedPoint::kNormal) current.normal = point.normal;
  if (point.contents & GlEvaluatedPoint::kTexture) current.texture = point.texture;
  if (point.contents & GlEvaluatedPoint::kVertex3) gc->dispatch.Vertex3fv(point.vertex.data());
  if (point.contents & GlEvaluatedPoint::kVertex4) gc->dispatch.Vertex4fv(point.vertex.data());

  if (point.contents & GlEvaluatedPoint::kColor) setCurrentColor(gc, color);
  current.normal = normal;
  current.texture = texture;
}

void __glDoEvalCoord1(GlContext* gc, GLfloat u) {
  Curves curves(gc, u);
  GlEvaluatedPoint point = evaluateAttributes(gc, curves);
  if (curves.evaluate(kMapNormal, point.normal.data())) point.contents |= GlEvaluatedPoint::kNormal;
  sendChange(gc, point);
}

void __glDoEvalCoord2(GlContext* gc, GLfloat u, GLfloat v) { sendChange(gc, evaluatePoint2(gc, u, v)); }

void APIENTRY __glim_EvalCoord1f(GLfloat u) { evalCoord1(u); }
void APIENTRY __glim_EvalCoord1d(GLdouble u) { evalCoord1(u); }
void APIENTRY __glim_EvalCoord1fv(const GLfloat* u) { evalCoord1(u[0]); }
void APIENTRY __glim_EvalCoord1dv(const GLdouble* u) { evalCoord1(u[0]); }
void APIENTRY __glim_EvalCoord2f(GLfloat u, GLfloat v) { evalCoord2(u, v); }
void APIENTRY __glim_EvalCoord2d(GLdouble u, GLdouble v) { evalCoord2(u, v); }
void APIENTRY __glim_EvalCoord2fv(const GLfloat* uv) { evalCoord2(uv[0], uv[1]); }
void APIENTRY __glim_EvalCoord2dv(const GLdouble* uv) { evalCoord2(uv[0], uv[1]); }
