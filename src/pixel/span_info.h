// The record that describes one operation on a pixel rectangle, and the procedures that fill it.
// Every operation fills the record, clips, initializes unpacker and packer, and runs a chain of span
// modifiers over each row. The record lives on the stack of that operation.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "core/proc_table.h"
#include "pixel/formats.h"
#include "pixel/pixel_state.h"

// One step in the conversion of a row. Input and output never overlap.
using GlSpanModifier = void (*)(GlContext* gc, const GlPixelSpanInfo* info, const void* in, void* out);

// The source or the destination of an operation. `Data` is const void or void.
template <class Data>
struct GlPixelImage {
  GLenum format = 0;
  GLenum type = 0;
  Data* image = nullptr;      // Null for the framebuffer.
  GlPixelStoreModes modes{};  // Clipping adds to the skips.

  // Derived by __glInitUnpacker and __glInitPacker.
  uintptr_t firstPixel = 0;
  GLuint rowStride = 0;  // Bytes.
  GLint elementSize = 0;
  GLint elements = 0;    // Per pixel in memory: one for the packed types.
  GLint components = 0;  // Per pixel once unpacked.
  GLint startBit = 0;    // Of a GL_BITMAP row's first pixel within its byte.

  GLint groupSize() const { return elements * elementSize; }

  // In a bitmap the column must be a multiple of 8.
  Data* address(GLuint column, GLuint row) const {
    const GLuint offset = type == GL_BITMAP ? column / kByteBits : column * groupSize();
    return reinterpret_cast<Data*>(firstPixel + row * rowStride + offset);
  }

  // The sums may pass INT_MAX; they are used as unsigned.
  void skip(GLuint pixels, GLuint rows) {
    modes.skipPixels = static_cast<GLint>(modes.skipPixels + pixels);
    modes.skipRows = static_cast<GLint>(modes.skipRows + rows);
  }
};

// Where a rectangle is drawn, along x or along y, in biased window coordinates.
struct GlPixelAxis {
  GLfloat zoom = 1;  // Negated in y for a drawable whose rows run downwards.
  // The raster position. Clipping moves it to the first source pixel kept and biases it, so that
  // truncating start + n * zoom gives the first column or row of source pixel n.
  double start = 0;
  GLint direction = 1;  // The sign of the zoom.
  GLint first = 0;      // The next column or row to draw...
  GLint count = 0;      // ...and how many are left.

  bool shrinks() const { return zoom > -1 && zoom < 1; }
  bool magnifies() const { return zoom < -1 || zoom > 1; }
};

// One of the two runs of source rows that an overlapping copy is split into.
struct GlCopyPart {
  GLint rows = 0;
  GLint delay = 0;  // Steps that it waits for the other part.
  GLint readY = 0;
  double startY = 0;
};

inline constexpr GLint kMaxSpanModifiers = 13;

struct GlPixelSpanInfo {
  GlPixelImage<const void> src;
  GlPixelImage<void> dst;
  GLint width = 0, height = 0;  // In source pixels; clipping reduces them.

  // Cleared by the colour-table conversions, whose colours stay within [0, 1] all along the chain.
  bool scaleToFramebuffer = true;
  // The destination is GL_BGRA_EXT bytes that stand for an RGB texture: store every alpha as 255.
  bool storeOpaque = false;

  // A framebuffer source, in biased window coordinates. Any GLint may be asked for until it is clipped.
  int64_t readX = 0, readY = 0;

  // A framebuffer destination.
  GlPixelAxis x, y;
  GLuint fragmentZ = 0;
  bool overlap = false;
  GlCopyPart forwardPart, backwardPart;

  // Set while the rows run.
  GLint spanWidth = 0;  // Pixels that go through the chain: fewer than `width` under a shrinking zoom.
  // Shrinking: the distance from each source pixel that is kept to the next. Magnifying: the signed
  // number of columns that each source pixel covers.
  GLint* pixelSteps = nullptr;
  GlSpanReadProc read = nullptr;
  GLint modifierCount = 0;
  GlSpanModifier modifiers[kMaxSpanModifiers];
  GlSpanRenderProc render = nullptr;
  const GlByteTable* lookup = nullptr;  // For rendering unsigned bytes: four tables, or one for indices.
};

// Describes the application's memory as the source, and sets the size. A `packed` image is one that
// __glFillImage made, to which the unpack modes do not apply again.
void __glInitMemUnpack(GlContext* gc, GlPixelSpanInfo* info, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const void* pixels, bool packed);
void __glLoadUnpackModes(GlContext* gc, GlPixelSpanInfo* info, bool packed);

// Describes the application's memory as the destination, and sets the size.
void __glInitImagePack(GlContext* gc, GlPixelSpanInfo* info, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, void* pixels);
void __glLoadPackModes(GlContext* gc, GlPixelSpanInfo* info);

// The driver's own memory is described directly, for instance
//   info.dst = {.format = GL_RGB, .type = kTypeRgb565, .image = texels, .modes = {.rowLength = width}};

// Derive the rest of a side that is in memory. Clip first: clipping changes the skips.
void __glInitUnpacker(GlContext* gc, GlPixelSpanInfo* info);
void __glInitPacker(GlContext* gc, GlPixelSpanInfo* info);
