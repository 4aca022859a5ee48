// The depth tests of single fragments, and the pick that chooses among them.

#include "raster/depth_test.h"

#include <type_traits>
#include <utility>

#include "base/unaligned.h"
#include "core/context.h"
#include "core/picks.h"
#include "raster/depth_buffer.h"

namespace {

// The index is taken apart at compile time, so a test reads no GL state. kComparisonCount is 8, a
// power of two, which lets the read-only and wide-word parts be tested as single bits. Index 27 is
// 3 + 8 + 16: GL_LEQUAL, no write, 32-bit words.
template <GLint kIndex>
bool __glDT(GLuint word, void* stored) {
  using Word = std::conditional_t<(kIndex & kDepthTestWideWords) != 0, GLuint, GLushort>;
  constexpr GLenum kFunc = GL_NEVER + kIndex % kComparisonCount;

  if (!passesComparison(kFunc, word, loadUnaligned<Word>(stored))) return false;
  // In the 16-bit format a word is z >> 16 with no epoch, so the cast drops nothing.
  if constexpr ((kIndex & kDepthTestReadOnly) == 0) storeUnaligned(stored, static_cast<Word>(word));
  return true;
}

template <GLint kIndex>
bool Store(GlDepthBuffer* buffer, GLint x, GLint y, GLuint z) {
  return __glDT<kIndex>(depthPrivate(*buffer).word(z), buffer->element(x, y));
}

template <class Indices>
struct Variants;

template <GLint... kIndex>
struct Variants<std::integer_sequence<GLint, kIndex...>> {
  // The pack expands in index order, so entry n is the variant that depthTestIndex numbers n.
  static constexpr std::array<GlDepthTestProc, kDepthTestCount> kTests = {__glDT<kIndex>...};
  static constexpr std::array<GlDepthStoreProc, kDepthTestCount> kStores = {Store<kIndex>...};
};

using AllVariants = Variants<std::make_integer_sequence<GLint, kDepthTestCount>>;

}  // namespace

constinit const std::array<GlDepthTestProc, kDepthTestCount> __glCDTPixel = AllVariants::kTests;
constinit const std::array<GlDepthStoreProc, kDepthTestCount> __glStoreProcs = AllVariants::kStores;

GLint __glGenericPickDepthProcs(GlContext* gc) {
  if (!gc->inMode(kModeDepthTest)) return 0;
  GlDepthBuffer* buffer = &gc->depthBuffer;
  // Must come before effectiveFunc is read: it may turn the z-count round, which can swap GL_LESS
  // for GL_GREATER.
  __glValidateZCount(buffer);

  const GLint index = depthTestIndex(buffer->effectiveFunc, gc->state.depth.writeMask,
                                     buffer->drawableBuffer->elementSize > GLint{sizeof(GLushort)});
  buffer->pick(gc, buffer, index);
  gc->procs.depthTestPixel = __glCDTPixel[index];
  return index;
}
