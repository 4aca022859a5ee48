// Writes a command's arguments into a record, and reads them back. Both sides step through the payload
// by the same rules: every item takes whole words, and an array of doubles starts on their boundary.
#pragma once

#include <cstring>
#include <tuple>

#include "base/unaligned.h"
#include "dlist/record.h"

template <class... Scalars>
inline constexpr GLuint kScalarBytes = (0 + ... + wholeWords(sizeof(Scalars)));

// Where an array starts that follows these scalars.
template <class Element, class... Scalars>
inline constexpr GLuint kArrayOffset =
    CheckedSize(kScalarBytes<Scalars...>).roundedUpTo(sizeof(Element)).value();

template <class... Scalars>
void writeScalars([[maybe_unused]] GLubyte* payload, Scalars... scalars) {
  ((storeUnaligned(payload, scalars), payload += kScalarBytes<Scalars>), ...);
}

template <class... Scalars>
std::tuple<Scalars...> readScalars(const GLubyte* payload) {
  [[maybe_unused]] const auto next = [&payload](GLuint bytes) { return (payload += bytes) - bytes; };
  return {loadUnaligned<Scalars>(next(kScalarBytes<Scalars>))...};
}

template <class... Scalars>
void recordScalars(GlContext* gc, GlOpcode opcode, GlListContent content, Scalars... scalars) {
  GlDlistRecord* record = __glDlistAllocOp2(gc, opcode, kScalarBytes<Scalars...>);
  if (!record) return;
  writeScalars(record->payload(), scalars...);
  __glDlistAppendOp(gc, record, content);
}

// Records scalars followed by `count` elements, which fill(Element*) supplies unless there are none.
template <class Element, class... Scalars>
void recordFilled(GlContext* gc, GlOpcode opcode, GlListContent content, CheckedSize count, const auto& fill,
                  Scalars... scalars) {
  constexpr GLuint kOffset = kArrayOffset<Element, Scalars...>;
  GlDlistRecord* record = __glDlistAllocOp2(gc, opcode, count * sizeof(Element) + kOffset);
  if (!record) return;
  record->aligned = sizeof(Element) == sizeof(GLdouble);
  writeScalars(record->payload(), scalars...);
  if (count.value() != 0) fill(reinterpret_cast<Element*>(record->payload() + kOffset));
  __glDlistAppendOp(gc, record, content);
}

template <class Element, class... Scalars>
void recordArray(GlContext* gc, GlOpcode opcode, GlListContent content, CheckedSize count,
                 const Element* elements, Scalars... scalars) {
  const auto copy = [&](Element* to) { std::memcpy(to, elements, count.value() * sizeof(Element)); };
  recordFilled<Element>(gc, opcode, content, count, copy, scalars...);
}

// A payload that recordFilled or recordArray wrote.
template <class Element, class... Scalars>
struct ArrayPayload {
  explicit ArrayPayload(const GLubyte* payload)
      : scalars(readScalars<Scalars...>(payload)),
        elements(reinterpret_cast<const Element*>(payload + kArrayOffset<Element, Scalars...>)) {}

  // The address of the next entry.
  const GLubyte* endAfter(GLuint count) const {
    return reinterpret_cast<const GLubyte*>(elements) + wholeWords(count * sizeof(Element));
  }

  const std::tuple<Scalars...> scalars;
  const Element* const elements;
};
