// The state of the pixel operations: what the application sets (store modes, transfer, zoom, maps and
// read buffer), and the summary and lookup tables that are derived from it.
#pragma once

#include <GL/gl.h>

struct GlContext;

// Indexes whatever is kept once per colour channel.
enum GlChannel { kRedChannel, kGreenChannel, kBlueChannel, kAlphaChannel, kChannelCount };

// With the read buffer, the group GL_PIXEL_MODE_BIT.
struct GlPixelTransfer {
  GLfloat scale[kChannelCount];
  GLfloat depthScale;
  GLfloat bias[kChannelCount];
  GLfloat depthBias;
  GLfloat zoomX, zoomY;  // Multiples of the y epsilon.
  GLint indexShift, indexOffset;
  GLboolean mapColor, mapStencil;
};

struct GlReadBufferState {
  GLenum resolved;   // GL_FRONT or GL_BACK.
  GLenum requested;  // As given to glReadBuffer, and as reported.
};

// How an image lies in memory. The defaults describe rows that follow each other without a gap.
struct GlPixelStoreModes {
  GLboolean swapBytes = GL_FALSE;
  GLboolean lsbFirst = GL_FALSE;
  GLint rowLength = 0;  // In pixels; 0 stands for the image's width.
  GLint skipRows = 0;
  GLint skipPixels = 0;
  GLint alignment = 1;
};

union GlPixelMapEntry {
  GLint index;        // In GL_PIXEL_MAP_I_TO_I and GL_PIXEL_MAP_S_TO_S.
  GLfloat component;  // In the other eight, within [0, 1].
};

struct GlPixelMap {
  GLint size;  // At least 1, and a power of two in the maps that an index addresses.
  const GlPixelMapEntry* entries;
};

inline constexpr GLuint kPixelMapCount = GL_PIXEL_MAP_A_TO_A - GL_PIXEL_MAP_I_TO_I + 1;

constexpr bool isPixelMap(GLenum name) { return name - GL_PIXEL_MAP_I_TO_I < kPixelMapCount; }
constexpr bool mapHoldsIndices(GLenum name) { return name <= GL_PIXEL_MAP_S_TO_S; }

struct GlPixelState {
  GlPixelTransfer transfer;
  GlPixelMap maps[kPixelMapCount];  // On no attribute stack.
  GlPixelStoreModes pack, unpack;   // The group GL_CLIENT_PIXEL_STORE_BIT.
  GlReadBufferState readBuffer;

  GlPixelMap& map(GLenum name) { return maps[name - GL_PIXEL_MAP_I_TO_I]; }
  const GlPixelMap& map(GLenum name) const { return maps[name - GL_PIXEL_MAP_I_TO_I]; }
};

// For each kind of data, whether the transfer changes it.
struct GlTransferSummary {
  bool rgba, index, depth, stencil;
};

// From an unsigned byte straight to colour-buffer units.
inline constexpr GLint kByteValues = 256;
using GlByteTable = GLfloat[kByteValues];

struct GlPixelCache {
  GlTransferSummary modifies;
  GLfloat defaultColor[kChannelCount];  // For components that an image lacks; colour-buffer units.

  GlByteTable colorScaleTables[kChannelCount];
  GlByteTable indexScaleTable;

  // The same with the transfer folded in, each built by the first operation that needs it.
  bool rgbaModifyValid, indexToIndexValid, indexToRgbaValid;
  GlByteTable rgbaModifyTables[kChannelCount];
  GlByteTable indexToIndexTable;
  GlByteTable indexToRgbaTables[kChannelCount];
};

// Neither allocates. The front colour buffer must have been set up.
void __glInitPixelState(GlContext* gc);
void __glPixelSetColorScales(GlContext* gc);

// Also takes a context that was never reset.
void __glFreePixelState(GlContext* gc);
