// The commands that set the pixel state, and its defaults. They only record: validation derives the rest.
#include "pixel/pixel_state.h"

#include <bit>

#include "core/command.h"
#include "core/memory.h"
#include "pixel/transfer.h"

namespace {

constexpr GLint kDefaultAlignment = 4;
constexpr GLuint kLargestAlignment = 8;
constexpr GLenum kLastAuxBuffer = 0x4FF;

// Every map that the application has not given shares this entry, which is 0 as either type.
constexpr GlPixelMapEntry kDefaultMapEntry = {0};

// Gives the map one entry without allocating, so a lookup finds an entry even when the application
// has set no map.
void __glInitDefaultPixelMap(GlPixelMap& map) { map = {1, &kDefaultMapEntry}; }

// The shared default entry is static and must not reach the allocator, hence the comparison by
// address. Afterwards the map is back at the default, so it never points to freed memory and can
// be released again.
void releaseMap(GlContext* gc, GlPixelMap& map) {
  if (map.entries != &kDefaultMapEntry) gc->imports.free(gc, const_cast<GlPixelMapEntry*>(map.entries));
  __glInitDefaultPixelMap(map);
}

// Saturates because converting a floating-point value that is out of range to int is undefined in
// C++.
GLint nearestInt(double value) { return saturateToInt(towardNearest(value)); }

GLint mapIndex(GLfloat value) { return nearestInt(value); }
// Large unsigned values wrap instead of saturating: 0xFFFFFFFF becomes -1.
GLint mapIndex(std::unsigned_integral auto value) { return static_cast<GLint>(value); }

// The order of the tests keeps the result within [0, 1]: a NaN that gets past isBelowZero fails
// `value <= 1` and becomes 1.
GLfloat mapComponent(GLfloat value) { return isBelowZero(value) ? 0 : value <= 1 ? value : 1; }
// The product is taken in double, which holds any 32-bit integer exactly where a float does not.
// The largest value maps to 1 and 0 maps to 0.
GLfloat mapComponent(GLuint value) { return static_cast<GLfloat>(value * (1.0 / UINT32_MAX)); }
GLfloat mapComponent(GLushort value) { return static_cast<GLfloat>(value * (1.0 / UINT16_MAX)); }

// Shared by the three glPixelMap commands; the overloads of mapIndex and mapComponent absorb the
// difference in value type. Until the new entries are complete nothing in the state changes, so a
// failed call leaves the old map in place.
template <class Value>
void setPixelMap(GLenum name, GLsizei size, const Value* values) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (!isPixelMap(name)) return __glSetError(GL_INVALID_ENUM);
  // Relies on the order of the names: the index and stencil maps come first, up to
  // GL_PIXEL_MAP_I_TO_A. Their sizes must be powers of two, so 32 passes, while 48 and 0 do not.
  // The component maps accept a size that is not a power of two.
  const bool addressedByIndex = name <= GL_PIXEL_MAP_I_TO_A;
  if (size < 0 || (addressedByIndex && !std::has_single_bit(static_cast<GLuint>(size)))) {
    return __glSetError(GL_INVALID_VALUE);
  }
  // Without values there is no map to install; the old one stays.
  if (size > 0 && !values) return;

  GlPixelMapEntry* entries = allocate<GlPixelMapEntry>(gc, size);
  if (size > 0 && !entries) return __glSetError(GL_OUT_OF_MEMORY);
  for (GLsizei i = 0; i < size; ++i) {
    // The union member written must be the one that readers of this map use. Components are
    // clamped or normalized here, once, rather than at every lookup.
    entries[i] = mapHoldsIndices(name) ? GlPixelMapEntry{.index = mapIndex(values[i])}
                                       : GlPixelMapEntry{.component = mapComponent(values[i])};
  }
  GlPixelMap& map = gc->state.pixel.map(name);
  // Resets the map to the default entry, which is what remains if there are no new entries to
  // install.
  releaseMap(gc, map);
  if (entries) map = {size, entries};
  requestValidation(gc, kDirtyPixel);
}

// The six pack names and the six unpack names are in the same order.
constexpr GLenum asUnpackName(GLenum name) {
  // GL_PACK_ROW_LENGTH is 2 above GL_PACK_SWAP_BYTES and so becomes GL_UNPACK_SWAP_BYTES + 2,
  // which is GL_UNPACK_ROW_LENGTH. Other names pass unchanged.
  const bool packs = inEnumRange(name, GL_PACK_SWAP_BYTES, GL_PACK_ALIGNMENT);
  return packs ? name - GL_PACK_SWAP_BYTES + GL_UNPACK_SWAP_BYTES : name;
}

GLenum setCount(GLint& count, GLint value) {
  if (value < 0) return GL_INVALID_VALUE;
  count = value;
  return GL_NO_ERROR;
}

GLenum setStoreMode(GlPixelStoreModes& modes, GLenum unpackName, GLint value) {
  switch (unpackName) {
    case GL_UNPACK_SWAP_BYTES: modes.swapBytes = value != 0; return GL_NO_ERROR;
    case GL_UNPACK_LSB_FIRST: modes.lsbFirst = value != 0; return GL_NO_ERROR;
    case GL_UNPACK_ROW_LENGTH: return setCount(modes.rowLength, value);
    case GL_UNPACK_SKIP_ROWS: return setCount(modes.skipRows, value);
    case GL_UNPACK_SKIP_PIXELS: return setCount(modes.skipPixels, value);
    case GL_UNPACK_ALIGNMENT: {
      // As an unsigned value a negative alignment becomes huge and fails the upper limit, and 0
      // has no bit set. Only 1, 2, 4 and 8 remain.
      const GLuint alignment = value;
      if (alignment > kLargestAlignment || !std::has_single_bit(alignment)) return GL_INVALID_VALUE;
      return setCount(modes.alignment, value);
    }
    default: return GL_INVALID_ENUM;
  }
}

// Rounds to the nearest multiple of the epsilon, so a factor smaller in magnitude than half of it
// becomes 0.
GLfloat quantizedZoom(GLfloat factor) {
  return static_cast<GLfloat>(nearestInt(double{factor} / kWindowEpsilon)) * kWindowEpsilon;
}

// `resolved` can be written even when an error is returned, as for GL_BACK without double
// buffering, so it is meaningful only with GL_NO_ERROR.
GLenum resolveReadBuffer(const GlContext* gc, GLenum mode, GLenum& resolved) {
  switch (mode) {
    case GL_FRONT:
    case GL_FRONT_LEFT:
    case GL_LEFT: resolved = GL_FRONT; return GL_NO_ERROR;
    case GL_BACK:
    case GL_BACK_LEFT: resolved = GL_BACK; return gc->modes.doubleBuffer ? GL_NO_ERROR : GL_INVALID_OPERATION;

    // No visual has right or auxiliary buffers.
    case GL_FRONT_RIGHT:
    case GL_BACK_RIGHT:
    case GL_RIGHT: return GL_INVALID_OPERATION;
    // Auxiliary buffers are valid names for buffers that do not exist, which is a different error
    // from an unknown name.
    default: return inEnumRange(mode, GL_AUX0, kLastAuxBuffer) ? GL_INVALID_OPERATION : GL_INVALID_ENUM;
  }
}

}  // namespace

// Writes only the defaults that are not zero. The biases, index shift and offset, and map flags
// are not touched, so the state must arrive zeroed.
void __glInitPixelState(GlContext* gc) {
  GlPixelState& state = gc->state.pixel;
  for (GLfloat& scale : state.transfer.scale) scale = 1;
  state.transfer.depthScale = state.transfer.zoomX = state.transfer.zoomY = 1;
  for (GlPixelMap& map : state.maps) __glInitDefaultPixelMap(map);
  state.pack = state.unpack = {.alignment = kDefaultAlignment};
  const GLenum readBuffer = gc->modes.doubleBuffer ? GL_BACK : GL_FRONT;
  state.readBuffer = {readBuffer, readBuffer};
  __glPixelSetColorScales(gc);
}

void __glPixelSetColorScales(GlContext* gc) {
  GlPixelCache& pixel = gc->pixel;
  const ChannelFactors scales = colorScales(gc);
  for (GLint byte = 0; byte < kByteValues; ++byte) {
    for (GLint channel = 0; channel < kChannelCount; ++channel) {
      // Spreads 0 to 255 over 0 to the channel's scale: with a scale of 31, byte 255 gives 31 and
      // byte 128 about 15.56.
      pixel.colorScaleTables[channel][byte] =
          static_cast<GLfloat>(byte * (double{scales[channel]} / kByteMax));
    }
    // Indices are masked, not scaled: with a mask of 15, byte 17 gives 1.
    pixel.indexScaleTable[byte] = static_cast<GLfloat>(byte & indexMask(gc));
  }
  // Those tables have the colour scales folded in, so new scales make them stale.
  pixel.rgbaModifyValid = false;
}

void __glFreePixelState(GlContext* gc) {
  for (GlPixelMap& map : gc->state.pixel.maps) releaseMap(gc, map);
}

void APIENTRY __glim_PixelStorei(GLenum pname, GLint param) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GLenum unpackName = asUnpackName(pname);
  // An unchanged name selects the unpack modes. Unknown names land there too, but setStoreMode
  // rejects them without writing.
  GlPixelStoreModes& modes = unpackName == pname ? gc->state.pixel.unpack : gc->state.pixel.pack;
  if (const GLenum error = setStoreMode(modes, unpackName, param)) return __glSetError(error);
  requestValidation(gc, kDirtyPixel);
}

void APIENTRY __glim_PixelStoref(GLenum pname, GLfloat param) {
  // Flags are tested before rounding: 0.3 must switch a flag on, yet would round to 0.
  const bool isFlag = inEnumRange(asUnpackName(pname), GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST);
  __glim_PixelStorei(pname, isFlag ? param != 0 : nearestInt(param));
}

void APIENTRY __glim_PixelZoom(GLfloat xfactor, GLfloat yfactor) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  gc->state.pixel.transfer.zoomX = quantizedZoom(xfactor);
  gc->state.pixel.transfer.zoomY = quantizedZoom(yfactor);
  requestValidation(gc, kDirtyPixel);
}

void APIENTRY __glim_PixelTransferf(GLenum pname, GLfloat param) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlPixelTransfer& transfer = gc->state.pixel.transfer;
  switch (pname) {
    case GL_MAP_COLOR: transfer.mapColor = param != 0; break;
    case GL_MAP_STENCIL: transfer.mapStencil = param != 0; break;
    case GL_INDEX_SHIFT: transfer.indexShift = nearestInt(param); break;
    case GL_INDEX_OFFSET: transfer.indexOffset = nearestInt(param); break;
    case GL_RED_SCALE: transfer.scale[kRedChannel] = param; break;
    case GL_GREEN_SCALE: transfer.scale[kGreenChannel] = param; break;
    case GL_BLUE_SCALE: transfer.scale[kBlueChannel] = param; break;
    case GL_ALPHA_SCALE: transfer.scale[kAlphaChannel] = param; break;
    case GL_DEPTH_SCALE: transfer.depthScale = param; break;
    case GL_RED_BIAS: transfer.bias[kRedChannel] = param; break;
    case GL_GREEN_BIAS: transfer.bias[kGreenChannel] = param; break;
    case GL_BLUE_BIAS: transfer.bias[kBlueChannel] = param; break;
    case GL_ALPHA_BIAS: transfer.bias[kAlphaChannel] = param; break;
    case GL_DEPTH_BIAS: transfer.depthBias = param; break;
    // Returns before validation is requested, as nothing has changed.
    default: return __glSetError(GL_INVALID_ENUM);
  }
  requestValidation(gc, kDirtyPixel);
}

void APIENTRY __glim_PixelTransferi(GLenum pname, GLint param) {
  __glim_PixelTransferf(pname, static_cast<GLfloat>(param));
}

void APIENTRY __glim_PixelMapfv(GLenum map, GLsizei size, const GLfloat* values) {
  setPixelMap(map, size, values);
}

void APIENTRY __glim_PixelMapuiv(GLenum map, GLsizei size, const GLuint* values) {
  setPixelMap(map, size, values);
}

void APIENTRY __glim_PixelMapusv(GLenum map, GLsizei size, const GLushort* values) {
  setPixelMap(map, size, values);
}

void APIENTRY __glim_ReadBuffer(GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GLenum resolved = GL_NONE;
  if (const GLenum error = resolveReadBuffer(gc, mode, resolved)) return __glSetError(error);
  // Stored only after the mode has been accepted. Validation later turns `resolved` into the
  // buffer that reads use.
  gc->state.pixel.readBuffer = {resolved, mode};
  requestValidation(gc, kDirtyPixel | kDirtyGeneric);
}
