// What the span modifiers are built from: cursors over a row, the order of each format's components,
// the fields of each packed type, and the tables that hold a template's instances.
#pragma once

#include <cstdint>
#include <tuple>

#include "base/convert.h"
#include "base/unaligned.h"
#include "pixel/span_info.h"

// An application's row need not be aligned, and a scratch row holds one type after another.
template <class Element>
class RowReader {
 public:
  explicit RowReader(const void* row) : next_(static_cast<const GLubyte*>(row)) {}

  Element peek(GLint offset) const { return loadUnaligned<Element>(next_ + offset * sizeof(Element)); }
  void skip(GLint count) { next_ += count * sizeof(Element); }

  Element take() {
    const Element value = peek(0);
    skip(1);
    return value;
  }

 private:
  const GLubyte* next_;
};

template <class Element>
class RowWriter {
 public:
  explicit RowWriter(void* row) : next_(static_cast<GLubyte*>(row)) {}

  void put(Element value) {
    storeUnaligned(next_, value);
    next_ += sizeof(Element);
  }

 private:
  GLubyte* next_;
};

template <class In, class Out, class Convert>
inline void convertRow(const void* in, void* out, GLint count, Convert convert) {
  RowReader<In> reader(in);
  RowWriter<Out> writer(out);
  for (GLint i = 0; i < count; ++i) writer.put(static_cast<Out>(convert(reader.take())));
}

// Calls step.operator()<i>() for i from 0 to kCount - 1, so that each call is compiled for its own i.
template <GLint kCount, class Step>
[[gnu::always_inline]] inline void unrolled(Step step) {
  [&]<GLint... kIndex>(std::integer_sequence<GLint, kIndex...>) { (step.template operator()<kIndex>(), ...); }
  (std::make_integer_sequence<GLint, kCount>{});
}

// The C type of GL_BYTE to GL_UNSIGNED_INT.
template <GLenum kType>
using IntegerOf =
    std::tuple_element_t<kType - GL_BYTE, std::tuple<GLbyte, GLubyte, GLshort, GLushort, GLint, GLuint>>;

template <GLint kBytes>
using UnsignedOfSize =
    std::conditional_t<kBytes == 1, GLubyte, std::conditional_t<kBytes == 2, GLushort, GLuint>>;

// The mask of a bitmap byte's pixel 0 to 7.
constexpr GLuint bitmapMask(GLuint pixel, bool lsbFirst) {
  return lsbFirst ? 0x01u << pixel : 0x80u >> pixel;
}

inline constexpr GLint kAbsent = -1;

// Which of a format's components feeds a channel, or kAbsent.
constexpr GLint componentOf(GLenum format, GLint channel) {
  const auto of = [channel](GLint r, GLint g, GLint b, GLint a) {
    const GLint components[] = {r, g, b, a};
    return components[channel];
  };
  switch (format) {
    case GL_RED: return of(0, kAbsent, kAbsent, kAbsent);
    case GL_GREEN: return of(kAbsent, 0, kAbsent, kAbsent);
    case GL_BLUE: return of(kAbsent, kAbsent, 0, kAbsent);
    case GL_ALPHA: return of(kAbsent, kAbsent, kAbsent, 0);
    case GL_LUMINANCE: return of(0, 0, 0, kAbsent);
    case GL_INTENSITY: return of(0, 0, 0, 0);
    case GL_LUMINANCE_ALPHA: return of(0, 0, 0, 1);
    case kFormatRedAlpha: return of(0, kAbsent, kAbsent, 1);
    case GL_RGB: return of(0, 1, 2, kAbsent);
    case GL_BGR_EXT: return of(2, 1, 0, kAbsent);
    case GL_BGRA_EXT: return of(2, 1, 0, 3);
    case GL_ABGR_EXT: return of(3, 2, 1, 0);
    default: return of(0, 1, 2, 3);
  }
}

// The channel that a format's component is taken from: red for luminance and intensity.
constexpr GLint channelOf(GLenum format, GLint component) {
  GLint channel = kRedChannel;
  while (componentOf(format, channel) != component) ++channel;
  return channel;
}

struct PackedField {
  GLint shift = 0, bits = 0;

  constexpr GLuint maximum() const { return lowBitsMask(bits); }
};

// Fields are listed in the order of the components, wherever they lie in the element.
struct PackedLayout {
  GLint fieldCount;
  PackedField fields[kChannelCount];
  GLuint spareBits = 0;  // Written as ones.
};

constexpr PackedLayout layoutOf(GLenum type) {
  switch (type) {
    case kTypeRgb565: return {3, {{11, 5}, {5, 6}, {0, 5}}};
    case kTypeXrgb1555: return {3, {{10, 5}, {5, 5}, {0, 5}}, 1 << 15};
    case kTypeArgb1555: return {4, {{10, 5}, {5, 5}, {0, 5}, {15, 1}}};
    case kTypeArgb4444: return {4, {{8, 4}, {4, 4}, {0, 4}, {12, 4}}};
    case GL_UNSIGNED_BYTE_3_3_2_EXT: return {3, {{5, 3}, {2, 3}, {0, 2}}};
    case GL_UNSIGNED_SHORT_4_4_4_4_EXT: return {4, {{12, 4}, {8, 4}, {4, 4}, {0, 4}}};
    case GL_UNSIGNED_SHORT_5_5_5_1_EXT: return {4, {{11, 5}, {6, 5}, {1, 5}, {0, 1}}};
    case GL_UNSIGNED_INT_10_10_10_2_EXT: return {4, {{22, 10}, {12, 10}, {2, 10}, {0, 2}}};
    default: return {4, {{24, 8}, {16, 8}, {8, 8}, {0, 8}}};
  }
}

// The instances of a family of modifiers, one for each of some formats, types or sizes. A family is a
// lambda template that returns its instance for a key. Any other key picks null.
template <GLenum... kKeys>
struct InstanceTable {
  template <class Family>
  static GlSpanModifier pick(GLenum key, Family) {
    static constexpr struct {
      GLenum key;
      GlSpanModifier modifier;
    } kRows[] = {{kKeys, Family{}.template operator()<kKeys>()}...};
    for (const auto& row : kRows) {
      if (row.key == key) return row.modifier;
    }
    return nullptr;
  }
};

using ColorFormats =
    InstanceTable<GL_RGBA, GL_RGB, GL_BGRA_EXT, GL_BGR_EXT, GL_ABGR_EXT, GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA,
                  GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY, kFormatRedAlpha>;
using IntegerTypes =
    InstanceTable<GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_SHORT, GL_SHORT, GL_UNSIGNED_INT, GL_INT>;
using PackedTypes =
    InstanceTable<kTypeRgb565, kTypeXrgb1555, kTypeArgb1555, kTypeArgb4444, GL_UNSIGNED_BYTE_3_3_2_EXT,
                  GL_UNSIGNED_SHORT_4_4_4_4_EXT, GL_UNSIGNED_SHORT_5_5_5_1_EXT, GL_UNSIGNED_INT_8_8_8_8_EXT,
                  GL_UNSIGNED_INT_10_10_10_2_EXT>;
