// The regular ways of recording a command. Each form is a pair of procedures: `compile` has the
// command's own signature and makes a record, and `execute` replays that through the live table.
#pragma once

#include <tuple>
#include <type_traits>

#include "core/context.h"
#include "dlist/payload.h"

// The dispatch-table member of the command with this opcode.
template <GlOpcode kOpcode>
inline constexpr auto kSlotOf = nullptr;

#define X(slot, name, ...) \
  template <>              \
  inline constexpr auto kSlotOf<kOp##name> = &GlDispatchTable::name;
ZEL_GL_COMMANDS(X)
#undef X

template <GlOpcode kOpcode>
using ProcOf = std::remove_cvref_t<decltype(GlDispatchTable{}.*kSlotOf<kOpcode>)>;

// Arguments that are all scalars. They are checked by the immediate command, when the list runs.
template <GlOpcode kOpcode, class Proc = ProcOf<kOpcode>>
struct FixedForm {
  static constexpr bool kApplies = false;
};

template <GlOpcode kOpcode, class... Scalars>
requires(!std::is_pointer_v<Scalars> && ...) struct FixedForm<kOpcode, void(APIENTRY*)(Scalars...)> {
  static constexpr bool kApplies = true;

  static void APIENTRY compile(Scalars... scalars) {
    recordScalars(currentContext(), kOpcode, kHoldsOther, scalars...);
  }

  static const GLubyte* ZEL_FASTCALL execute(GlContext* gc, const GLubyte* payload) {
    std::apply(gc->dispatch.*kSlotOf<kOpcode>, readScalars<Scalars...>(payload));
    return payload + kScalarBytes<Scalars...>;
  }
};

// Scalars followed by a vector, whose length kCount works out from the last scalar. A negative length
// records kError instead.
template <GlOpcode kOpcode, auto kCount, GLenum kError, GlListContent kContent, class Element,
          class... Scalars>
struct VectorProcs {
  static GLint countOf(Scalars... scalars) {
    if constexpr (std::is_integral_v<decltype(kCount)>) {
      return ((void)scalars, ..., kCount);
    } else {
      return kCount(std::get<sizeof...(Scalars) - 1>(std::tie(scalars...)));
    }
  }

  static void APIENTRY compile(Scalars... scalars, const Element* elements) {
    const GLint count = countOf(scalars...);
    if (count < 0) return __gllc_Error(currentContext(), kError);
    // Without values there is nothing to keep, and the command would change nothing when run.
    if (count > 0 && !elements) return;
    recordArray(currentContext(), kOpcode, kContent, count, elements, scalars...);
  }

  // The command's scalar sister, for a parameter that has a single value.
  template <auto kCompileVector = compile>
  static void APIENTRY compileSingle(Scalars... scalars, Element value) {
    if (countOf(scalars...) != 1) return __gllc_Error(currentContext(), GL_INVALID_ENUM);
    kCompileVector(scalars..., &value);
  }

  // The scalar sister of a vertex attribute, whose arguments are the vector.
  template <class... Components>
  static void APIENTRY compileSpread(Components... components) {
    const Element elements[] = {components...};
    compile(elements);
  }

  static const GLubyte* ZEL_FASTCALL execute(GlContext* gc, const GLubyte* bytes) {
    const ArrayPayload<Element, Scalars...> payload(bytes);
    std::apply([&](Scalars... scalars) { (gc->dispatch.*kSlotOf<kOpcode>)(scalars..., payload.elements); },
               payload.scalars);
    return payload.endAfter(std::apply(countOf, payload.scalars));
  }
};

template <GlOpcode kOpcode, auto kCount, GLenum kError = GL_INVALID_ENUM,
          GlListContent kContent = kHoldsOther, class Proc = ProcOf<kOpcode>>
struct VectorForm;

template <GlOpcode kOpcode, auto kCount, GLenum kError, GlListContent kContent, class T>
struct VectorForm<kOpcode, kCount, kError, kContent, void(APIENTRY*)(const T*)>
    : VectorProcs<kOpcode, kCount, kError, kContent, T> {};

template <GlOpcode kOpcode, auto kCount, GLenum kError, GlListContent kContent, class A, class T>
struct VectorForm<kOpcode, kCount, kError, kContent, void(APIENTRY*)(A, const T*)>
    : VectorProcs<kOpcode, kCount, kError, kContent, T, A> {};

template <GlOpcode kOpcode, auto kCount, GLenum kError, GlListContent kContent, class A, class B, class T>
struct VectorForm<kOpcode, kCount, kError, kContent, void(APIENTRY*)(A, B, const T*)>
    : VectorProcs<kOpcode, kCount, kError, kContent, T, A, B> {};

// Two corners, recorded one after the other.
template <GlOpcode kOpcode, class T>
struct RectForm {
  static void APIENTRY compileSpread(T x1, T y1, T x2, T y2) {
    const T corners[] = {x1, y1, x2, y2};
    recordArray(currentContext(), kOpcode, kHoldsRect, 4, corners);
  }

  static void APIENTRY compile(const T* first, const T* second) {
    compileSpread(first[0], first[1], second[0], second[1]);
  }

  static const GLubyte* ZEL_FASTCALL execute(GlContext* gc, const GLubyte* bytes) {
    const ArrayPayload<T> payload(bytes);
    (gc->dispatch.*kSlotOf<kOpcode>)(payload.elements, payload.elements + 2);
    return payload.endAfter(4);
  }
};
