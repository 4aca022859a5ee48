// The pixel transfer: the span modifiers that scale, bias, shift and map, and the tables that do the
// same for an unsigned byte in one lookup.
#include "pixel/transfer.h"

#include <algorithm>
#include <cmath>

#include "pixel/span_layout.h"
#include "pixel/span_modifiers.h"

namespace {

constexpr GLint kWordBits = 32;

// Takes pixels of kFormat's components and writes four floats for each, in colour-buffer units, so
// the output needs room for 4 * spanWidth floats.
template <GLenum kFormat, bool kMapColor>
void __glSpanModifyColor(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out) {
  // Built once per span, since each one gathers its channel's map, scale and bias from the
  // context.
  const ChannelTransfer transfers[] = {
      {gc, kRedChannel}, {gc, kGreenChannel}, {gc, kBlueChannel}, {gc, kAlphaChannel}};
  const ChannelFactors defaults = std::to_array(gc->pixel.defaultColor);
  RowReader<GLfloat> reader(in);
  RowWriter<GLfloat> writer(out);
  for (GLint left = info->spanWidth; left > 0; --left) {
    unrolled<kChannelCount>([&]<GLint kChannel> {
      constexpr GLint kComponent = componentOf(kFormat, kChannel);
      if constexpr (kComponent == kAbsent) {
        // A default goes out as it stands, with no scale, bias or map applied, so it must already
        // be in the units that the other channels end in.
        writer.put(defaults[kChannel]);
      } else if constexpr (kMapColor) {
        // peek leaves the reader in place, because several channels may draw on one component, as
        // with luminance. The skip after the four channels moves on to the next pixel.
        writer.put(transfers[kChannel].mapped(reader.peek(kComponent)));
      } else {
        writer.put(transfers[kChannel].clampedInUnits(reader.peek(kComponent)));
      }
    });
    reader.skip(componentsOfFormat(kFormat));
  }
}

// Shift and offset in 32 bits that wrap. A left shift goes no further than the buffer has bits.
class IndexArithmetic {
 public:
  IndexArithmetic(const GlPixelTransfer& transfer, GLint bufferBits) : offset_(transfer.indexOffset) {
    const GLint shift = transfer.indexShift;
    if (shift < 0) {
      // The remainder takes the sign of the shift, so -35 gives a right shift of 3, and -32 gives
      // none. Both counts stay below 32, as a shift of a 32-bit word must.
      right_ = -(shift % kWordBits);
    } else {
      left_ = std::min(shift % kWordBits, bufferBits);
    }
  }

  GLint operator()(GLfloat index) const {
    // Low bits shifted out to the right are lost before the offset is added: index 5 with shift -1
    // and offset 3 gives 2 + 3 = 5. With shift 2 it gives 20 + 3 = 23. The left shift and the sum
    // are unsigned, so that overflow wraps instead of being undefined.
    return static_cast<GLint>((static_cast<GLuint>(wrapToInt(index) >> right_) << left_) + offset_);
  }

 private:
  GLint left_ = 0, right_ = 0;
  GLuint offset_;
};

// `map` may be null.
void transferIndices(IndexArithmetic arithmetic, const GlPixelMap* map, const void* in, void* out,
                     GLint count) {
  if (!map) return convertRow<GLfloat, GLfloat>(in, out, count, arithmetic);
  // The map's size must be a power of two, because the lookup masks the index with size - 1: in a
  // map of 256 entries, index 300 reads entry 44 and -1 reads the last.
  convertRow<GLfloat, GLfloat>(in, out, count, [arithmetic, table = *map](GLfloat index) {
    return lookUpIndex(table, arithmetic(index)).index;
  });
}

// The enumerants from GL_PIXEL_MAP_I_TO_R to GL_PIXEL_MAP_I_TO_A are consecutive, so the channel
// number can be added to the first.
GLfloat channelOfIndex(const GlContext* gc, GLint channel, GLuint index) {
  const GlPixelMap& map = gc->state.pixel.map(GL_PIXEL_MAP_I_TO_R + channel);
  return lookUpIndex(map, index).component * colorScales(gc)[channel];
}

// The tables keep the fraction that a negative shift makes, and round it where a map follows.
double shiftedAndOffset(const GlPixelTransfer& transfer, GLint index) {
  // Index 5 with shift -1 and offset 3 gives 5.5.
  return std::ldexp(index, transfer.indexShift) + transfer.indexOffset;
}

}  // namespace

GlSpanModifier pickModifyColor(GLenum format, bool mapColor) {
  if (mapColor)
    return ColorFormats::pick(format, []<GLenum kFormat> { return __glSpanModifyColor<kFormat, true>; });
  return ColorFormats::pick(format, []<GLenum kFormat> { return __glSpanModifyColor<kFormat, false>; });
}

void __glSpanModifyCI(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out) {
  const GlPixelState& state = gc->state.pixel;
  const IndexArithmetic arithmetic(state.transfer, gc->modes.indexBits);
  // The destination decides the output's shape: one float per pixel for indices, four for colours.
  // The I-to-I map obeys mapColor, whereas the maps from index to colour are used regardless,
  // since nothing else can turn an index into a colour.
  if (info->dst.format == GL_COLOR_INDEX) {
    const GlPixelMap* map = state.transfer.mapColor ? &state.map(GL_PIXEL_MAP_I_TO_I) : nullptr;
    return transferIndices(arithmetic, map, in, out, info->spanWidth);
  }

  RowReader<GLfloat> reader(in);
  RowWriter<GLfloat> writer(out);
  for (GLint left = info->spanWidth; left > 0; --left) {
    const GLint index = arithmetic(reader.take());
    unrolled<kChannelCount>([&]<GLint kChannel> { writer.put(channelOfIndex(gc, kChannel, index)); });
  }
}

void __glSpanModifyStencil(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out) {
  const GlPixelState& state = gc->state.pixel;
  const GlPixelMap* map = state.transfer.mapStencil ? &state.map(GL_PIXEL_MAP_S_TO_S) : nullptr;
  // Stencil indices share the arithmetic of colour indices, but the stencil depth bounds the left
  // shift and mapStencil controls the map.
  transferIndices({state.transfer, gc->modes.stencilBits}, map, in, out, info->spanWidth);
}

void __glSpanModifyDepth(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out) {
  const double scale = gc->state.pixel.transfer.depthScale;
  const double bias = gc->state.pixel.transfer.depthBias;
  // Only the final result is clamped. With scale 2 and bias -0.5, a depth of 0.6 becomes 0.7,
  // while 0.9 reaches 1.3 and is cut to 1.
  convertRow<GLfloat, GLfloat>(in, out, info->spanWidth,
                               [=](GLfloat depth) { return clampTo(depth * scale + bias, 0.0, 1.0); });
}

GLfloat transferComponent(const GlContext* gc, GLint channel, double component) {
  const ChannelTransfer transfer(gc, channel);
  return gc->state.pixel.transfer.mapColor ? transfer.mapped(component) : transfer.clamped(component);
}

void __glBuildRGBAModifyTables(GlContext* gc) {
  for (GLint channel = 0; channel < kChannelCount; ++channel) {
    for (GLint byte = 0; byte < kByteValues; ++byte) {
      // Byte 255 stands for 1.0. The entry has the current scale, bias, map and buffer scale
      // worked into it, so a change to one of these makes the table stale.
      gc->pixel.rgbaModifyTables[channel][byte] = transferComponent(gc, channel, byte * (1.0 / UINT8_MAX));
    }
  }
  gc->pixel.rgbaModifyValid = true;
}

void __glBuildItoIModifyTables(GlContext* gc) {
  const GlPixelState& state = gc->state.pixel;
  for (GLint byte = 0; byte < kByteValues; ++byte) {
    const double value = shiftedAndOffset(state.transfer, byte);
    // Only a mapped index is rounded, to choose its entry: 5.5 becomes 6.
    const GLuint index =
        state.transfer.mapColor
            ? lookUpIndex(state.map(GL_PIXEL_MAP_I_TO_I), wrapToUint(towardNearest(value))).index
            : wrapToUint(value);
    // The mask applies to mapped and unmapped indices alike and wraps them: with a mask of 255,
    // 300 is stored as 44.
    gc->pixel.indexToIndexTable[byte] = static_cast<GLfloat>(index & indexMask(gc));
  }
  gc->pixel.indexToIndexValid = true;
}

void __glBuildItoRGBAModifyTables(GlContext* gc) {
  for (GLint byte = 0; byte < kByteValues; ++byte) {
    // A map always follows here, so the rounding is unconditional. All four channels look up the
    // same index.
    const GLuint index = wrapToUint(towardNearest(shiftedAndOffset(gc->state.pixel.transfer, byte)));
    for (GLint channel = 0; channel < kChannelCount; ++channel) {
      gc->pixel.indexToRgbaTables[channel][byte] = channelOfIndex(gc, channel, index);
    }
  }
  gc->pixel.indexToRgbaValid = true;
}
