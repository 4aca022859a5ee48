// The copy procedures, which store one element of one array into a vertex record, and those that store
// the current value where there is no array.
#pragma once

#include "core/context.h"
#include "geometry/attribute_loads.h"
#include "geometry/color.h"

template <class T, int N>
void CopyVertex(GlContext*, const void* element, GlVertex* v) {
  v->object = loadCoord<T, N>(element);
}

template <class T>
void CopyNormal(GlContext*, const void* element, GlVertex* v) {
  v->normal = loadNormal<T>(element);
}

template <class T, int N>
void CopyColor(GlContext*, const void* element, GlVertex* v) {
  __glClampAndScaleColorf(&v->colors[kFrontFace], loadColor<T, N>(element).data());
}

template <class T>
void CopyIndex(GlContext*, const void* element, GlVertex* v) {
  v->colors[kFrontFace].r = loadIndex<T>(element);
}

template <class T, int N>
void CopyTexCoord(GlContext*, const void* element, GlVertex* v) {
  v->texture = loadCoord<T, N>(element);
}

inline void CopyEdgeFlag(GlContext*, const void* element, GlVertex* v) {
  if (*static_cast<const GLboolean*>(element)) v->flags |= kEdgeFlag;
}

inline void CopyCurrentNormal(GlContext* gc, const void*, GlVertex* v) {
  v->normal = gc->state.current.normal;
}

inline void CopyCurrentColor(GlContext* gc, const void*, GlVertex* v) {
  v->colors[kFrontFace] = gc->state.current.scaledColor;
}

inline void CopyCurrentIndex(GlContext* gc, const void*, GlVertex* v) {
  v->colors[kFrontFace].r = gc->state.current.index;
}

inline void CopyCurrentTexCoord(GlContext* gc, const void*, GlVertex* v) {
  v->texture = gc->state.current.texture;
}

inline void CopyCurrentEdgeFlag(GlContext* gc, const void*, GlVertex* v) {
  v->flags |= gc->state.current.edgeFlag;
}
