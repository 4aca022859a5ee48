// What the stages of the span and line pipelines have in common. Fragments never move: a stage removes
// one by clearing its bit in a mask, and until something is removed there is no mask to pay for.
#pragma once

#include "core/context.h"

// A stage's two forms: before any fragment has been removed, and after.
struct GlStage {
  GlSpanProc plain, stippled;
};

enum class Survivors { kAll, kMasked, kNone };

inline constexpr GLuint kWholeMaskWord = ~GLuint{0};

constexpr GLint maskWordCount(GLint length) {
  return (length + kFragmentsPerMaskWord - 1) / kFragmentsPerMaskWord;
}

constexpr GLuint maskBit(GLuint fragment) {
  return GLuint{1} << (kFragmentsPerMaskWord - 1 - fragment % kFragmentsPerMaskWord);
}

// One past the last fragment before `end` that shares a mask word with `fragment`.
constexpr GLint maskWordEnd(GLint fragment, GLint end) {
  const GLint next = (fragment | (kFragmentsPerMaskWord - 1)) + 1;
  return next < end ? next : end;
}

// Calls visit(i) for each live fragment, and step() after every fragment, live or not.
template <bool kStippled, class Visit, class Step>
inline void visitFragments(const GlSpanState& span, Visit visit, Step step) {
  for (GLuint i = 0, end = span.length; i < end; ++i, step()) {
    if (!kStippled || (span.mask[i / kFragmentsPerMaskWord] & maskBit(i))) visit(GLint(i));
  }
}

// Likewise for fragments first to end - 1, removing those for which test(i) is false. Answers how many of
// them are left. Consecutive ranges may share a mask word.
template <bool kStippled, class Test, class Step>
inline GLint siftFragments(GlSpanState& span, GLint first, GLint end, Test test, Step step) {
  GLint survivors = 0;
  for (GLint i = first; i < end;) {
    GLuint& word = span.mask[i / kFragmentsPerMaskWord];
    GLuint live = kStippled || i % kFragmentsPerMaskWord != 0 ? word : kWholeMaskWord;
    const GLint stop = maskWordEnd(i, end);
    for (GLuint bit = maskBit(i); i < stop; ++i, bit >>= 1, step()) {
      if (kStippled && !(live & bit)) continue;
      if (test(i)) {
        ++survivors;
      } else {
        live &= ~bit;
      }
    }
    word = live;
  }
  return survivors;
}

// What a stage that removes fragments answers.
template <bool kStippled>
inline bool finishStage(GlSpanState& span, GLint survivors) {
  if (survivors == 0) span.done = true;
  return kStippled ? survivors == 0 : survivors != span.length;
}

// A whole stage that removes the fragments for which test(i) is false.
template <bool kStippled, class Test, class Step>
inline bool siftSpan(GlSpanState& span, Test test, Step step) {
  return finishStage<kStippled>(span, siftFragments<kStippled>(span, 0, span.length, test, step));
}

// One of the two pipelines, as its pick left it in the procedure table.
class StageList {
 public:
  static StageList forSpans(GlContext* gc) { return {gc, gc->procs.spanProcs, gc->procs.stippledSpanProcs}; }
  static StageList forLines(GlContext* gc) {
    return {gc, gc->procs.lineSpanProcs, gc->procs.stippledLineSpanProcs};
  }

  // Runs stages first to end - 1, changing to their stippled forms once there is a mask.
  Survivors run(GLint first, GLint end, Survivors survivors) const {
    GLint i = first;
    for (; i < end && survivors == Survivors::kAll; ++i) {
      if (plain_[i](gc_)) survivors = gc_->polygon.span.done ? Survivors::kNone : Survivors::kMasked;
    }
    for (; i < end && survivors == Survivors::kMasked; ++i) {
      if (stippled_[i](gc_)) survivors = Survivors::kNone;
    }
    return survivors;
  }

  // Runs them for the front buffer and again, on the same colours and mask, for the back buffer.
  void runForBothBuffers(GLint first, GLint end, Survivors survivors) const;

 private:
  StageList(GlContext* gc, const GlSpanProc* plain, const GlSpanProc* stippled)
      : gc_(gc), plain_(plain), stippled_(stippled) {}

  GlContext* gc_;
  const GlSpanProc* plain_;
  const GlSpanProc* stippled_;
};

// A copy of the mask, for stages that run more than once on the same fragments.
class SavedMask {
 public:
  explicit SavedMask(GlSpanState& span) : span_(span) { __builtin_memcpy(words_, span.mask, bytes()); }
  void restore() const { __builtin_memcpy(span_.mask, words_, bytes()); }

 private:
  size_t bytes() const { return maskWordCount(span_.length) * sizeof(GLuint); }

  GlSpanState& span_;
  GLuint words_[kSpanMaskWords];
};
