// Reads an attribute of N components from client memory, which need not be aligned, and fills in the
// components that were not given. The GL commands and the vertex arrays convert alike through these.
#pragma once

#include <GL/gl.h>

#include "base/unaligned.h"
#include "core/components.h"
#include "geometry/vertex.h"

// Component I, or `missing` when there are only I or fewer.
template <class T, int N, int I, bool kNormalized>
GLfloat loadComponent(const void* source, GLfloat missing) {
  if constexpr (I < N) {
    const T c = loadUnaligned<T>(static_cast<const GLubyte*>(source) + I * sizeof(T));
    return kNormalized ? normalizedComponent(c) : static_cast<GLfloat>(c);
  } else {
    return missing;
  }
}

template <class Vector, class T, int N, bool kNormalized>
Vector loadVector(const void* source) {
  return {loadComponent<T, N, 0, kNormalized>(source, 0), loadComponent<T, N, 1, kNormalized>(source, 0),
          loadComponent<T, N, 2, kNormalized>(source, 0), loadComponent<T, N, 3, kNormalized>(source, 1)};
}

// A position, or texture coordinates.
template <class T, int N>
GlCoord loadCoord(const void* source) {
  return loadVector<GlCoord, T, N, false>(source);
}

template <class T, int N>
GlColor loadColor(const void* source) {
  return loadVector<GlColor, T, N, true>(source);
}

template <class T>
GlCoord loadNormal(const void* source) {
  GlCoord normal = loadVector<GlCoord, T, 3, true>(source);
  normal.w = 0;  // The plane constant is worked out when the normal is validated.
  return normal;
}

template <class T>
GLfloat loadIndex(const void* source) {
  return static_cast<GLfloat>(loadUnaligned<T>(source));
}
