// The colour generators: they leave each covered pixel's colour in the span record, for the alpha test, fog
// and the store that follow.
#include "base/unaligned.h"
#include "fastraster/spanlets/fragment_source.h"
#include "fastraster/spanlets/kernel_family.h"

namespace {

template <class Format, unsigned kIndex>
[[gnu::flatten]] void ZEL_FASTCALL __glGenColors(uint32_t mask, GlFRSpan* span) {
  using State = GenState<Format, kIndex>;
  constexpr bool kAlpha = kIndex & kGenAlpha;
  constexpr bool kCanExceed = State::kEnvironment == kGenReplace || State::kEnvironment == kGenDecal;
  // Building the source also runs the texel fetch for this mask, so it must come before the walk.
  // Alpha is stepped only when it is wanted.
  FragmentSource<State, Format::kIsIndex ? 1 : 3 + kAlpha> source(mask, span);

  const auto shade = [&](int position, uintptr_t, uint32_t) {
    GLubyte* entry = span->colors[position];
    if constexpr (Format::kIsIndex) {
      // The index keeps its 16.16 fraction in the entry's four bytes, for fog and dithering to add
      // to.
      storeUnaligned(entry, source.index());
    } else {
      Format::combineChannels([&]<class Channel>(Channel channel, int i) {
        const int byte = source.textured(channel, i, kRoundingBias);
        entry[i] = kCanExceed ? std::min(byte, Channel::kFullByte) : byte;
        // combineChannels serves only to visit the channels here, and the pixel it makes is
        // dropped.
        return 0;
      });
      if constexpr (kAlpha) entry[kAlphaByte] = source.alpha();
    }
    // Texels are packed for covered pixels only, while step() moves the colours on at uncovered
    // positions too.
    source.takeTexel();
  };
  walkChunk<Format, false>(mask, span, shade, [&] { source.step(); });
  span->gc->procs.spanlets.afterColors(mask, span);
}

template <class Format>
struct ColorGenerators {
  template <unsigned kIndex>
  static constexpr GlSpanlet member() {
    using State = GenState<Format, kIndex>;
    // Without alpha, an alpha texture leaves the colours as they are. Without a texture, the texel
    // size changes nothing.
    constexpr bool kNothingToDo =
        State::kAlphaTexture ? !(kIndex & kGenAlpha) : !State::kTextured && (kIndex & kGenFourByteTexels);
    if constexpr (!State::kExists || kNothingToDo) {
      return nullptr;
    } else {
      return __glGenColors < Format, Format::kIsIndex ? kIndex & ~kGenAlpha : kIndex > ;
    }
  }
};

}  // namespace

constinit const GlFRTypeTable<const GlSpanlet*> __glGenColorTab = [] {
  auto tables = kernelsByType<ColorGenerators, kGenIndexCount, kIndexGenCount>();
  // These kernels write colour entries and never touch the framebuffer, so the pixel size does not
  // matter and equal channel widths can share a table.
  tables[kFBRGB888] = tables[kFBXRGB8888];
  return tables;
}();
