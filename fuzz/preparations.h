// The steps that finish a call once its numbers are chosen. Those named "lend" and "keep" give it its
// memory; the others bound work that would be rightly huge, or stay within the application's own arrays.
#pragma once

#include "command_rules.h"

using StoreModesOf = StoreModes Client::*;

template <int kCount>
void lendValues(Call& call) {
  call.count = kCount;
}

template <int kCountArgument>
void lendCounted(Call& call) {
  call.count = call[kCountArgument];
}

// For the commands that end in a parameter's name and its value or values.
void byParameterName(Call& call);

void widenMask(Call& call);
void limitNestedCalls(Call& call);
void lendListNames(Call& call);
void keepResultBuffer(Call& call);

void lendCurve(Call& call);
void lendSurface(Call& call);
void lendMapAnswer(Call& call);
void limitMesh(Call& call);

void lendPixels(Call& call, StoreModesOf modes, GLsizei width, GLsizei height, GLenum format, GLenum type);
void lendBitmap(Call& call);
void lendPixelMapAnswer(Call& call);
void lendTextureAnswer(Call& call);
void lendPaletteAnswer(Call& call);

// The extents come right before the border, and are widened by it.
void sizeTexture(Call& call, int dimensions, int borderArgument);

template <StoreModesOf kModes>
void lendStipple(Call& call) {
  lendPixels(call, kModes, 32, 32, GL_COLOR_INDEX, GL_BITMAP);
}

// For the commands that end in extents, format, type and pixels.
template <int kDimensions, StoreModesOf kModes = &Client::unpack>
void lendImage(Call& call) {
  lendPixels(call, kModes, call.fromEnd(2 + kDimensions), kDimensions == 2 ? call.fromEnd(3) : 1,
             call.fromEnd(2), call.fromEnd(1));
}

template <int kDimensions>
void lendTexture(Call& call) {
  sizeTexture(call, kDimensions, 3 + kDimensions);
  if (call.client.input.oneIn(8)) {
    call.memory = nullptr;
  } else {
    lendPixels(call, &Client::unpack, call[3], kDimensions == 2 ? call[4] : 1, call.fromEnd(2),
               call.fromEnd(1));
  }
}

template <int kDimensions>
void sizeCopiedTexture(Call& call) {
  sizeTexture(call, kDimensions, call.arity - 1);
}

void keepArray(Call& call, GLint size, GLenum type, GLsizei stride);
void keepInterleavedArrays(Call& call);
inline void keepSizedArray(Call& call) { keepArray(call, call[0], call[1], call[2]); }
inline void keepEdgeFlags(Call& call) { keepArray(call, 1, GL_UNSIGNED_BYTE, call[0]); }

template <int kSize>
void keepTypedArray(Call& call) {
  keepArray(call, kSize, call[0], call[1]);
}

void fitElement(Call& call);
void fitRange(Call& call);
void lendIndices(Call& call);
