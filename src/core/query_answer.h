// The answer to a state query, and its conversion to the type that the application asked for. A double
// holds any integer, boolean or float of the state exactly, so one conversion serves every query.
#pragma once

#include <GL/gl.h>

#include <type_traits>

#include "core/command.h"
#include "geometry/color.h"

// How a value becomes an integer.
enum class GlGetValueKind {
  kPlain,       // Rounded to the nearest, halves away from zero.
  kNormalized,  // [-1, 1] covers the range of GLint.
};

struct GlAnswer {
  static constexpr int kMaxValues = 16;

  // No values: the name is unknown.
  GlAnswer() {}

  template <class... Values>
  explicit GlAnswer(GlGetValueKind valueKind, Values... list) : kind(valueKind) {
    (append(list), ...);
  }

  void append(GLdouble value) { values[count++] = value; }
  void append(GLint value) { values[count++] = value; }
  // Names and masks keep their bit pattern as integers.
  void append(GLuint value) { append(static_cast<GLint>(value)); }
  void append(const GlCoord& v) { append(v.x), append(v.y), append(v.z), append(v.w); }
  void append(const GlColor& c) { append(c.r), append(c.g), append(c.b), append(c.a); }
  void append(const GlMatrix& matrix) {
    for (const GLfloat element : matrix.m) append(element);
  }

  GlGetValueKind kind = GlGetValueKind::kPlain;
  int count = 0;
  GLdouble values[kMaxValues];
};

template <class... Values>
GlAnswer plain(const Values&... values) {
  return GlAnswer(GlGetValueKind::kPlain, values...);
}

template <class... Values>
GlAnswer normalized(const Values&... values) {
  return GlAnswer(GlGetValueKind::kNormalized, values...);
}

// For colours that are kept in the pipeline's scale.
inline GlAnswer unscaled(const GlColor& scaled) {
  GlColor color;
  __glUnScaleColorf(color.data(), &scaled);
  return normalized(color);
}

template <class Result>
Result __glConvertResult(GlGetValueKind kind, GLdouble value) {
  if constexpr (std::is_same_v<Result, GLboolean>) {
    return value != 0;
  } else if constexpr (std::is_same_v<Result, GLint>) {
    if (kind == GlGetValueKind::kNormalized) return floorToInt(0.5 * kUintMax * value);
    return saturateToInt(value < 0 ? value - 0.5 : value + 0.5);
  } else {
    return static_cast<Result>(value);
  }
}

// Writes the values, or nothing but GL_INVALID_ENUM when there are none.
template <class Result>
void deliver(const GlAnswer& answer, Result* results) {
  if (answer.count == 0) return __glSetError(GL_INVALID_ENUM);
  for (int i = 0; i < answer.count; ++i)
    results[i] = __glConvertResult<Result>(answer.kind, answer.values[i]);
}
