// The row loop of every operation that ends in memory, and the conversions from memory to memory.
#include "pixel/copy_image.h"

#include <algorithm>

#include "pixel/modifier_chain.h"
#include "pixel/scratch_rows.h"
#include "pixel/span_modifiers.h"

// Rows wider than the scratch rows go through in pieces. A piece is whole bytes even in a bitmap.
void convertRowsToMemory(GlContext* gc, GlPixelSpanInfo* info) {
  static_assert(kStackRowPixels % kByteBits == 0);
  ScratchRows<2> scratch(gc, kStackRowPixels);
  const GLint last = info->modifierCount - 1;
  const int64_t left = info->readX;

  for (GLint row = 0; row < info->height; ++row, info->readY += gc->window.yDirection) {
    for (GLint column = 0; column < info->width; column += info->spanWidth) {
      info->spanWidth = std::min(info->width - column, kStackRowPixels);
      info->readX = left + column;
      void* destination = info->dst.address(column, row);
      if (info->read) info->read(gc, info, last < 0 ? destination : scratch[0]);
      if (last < 0) continue;
      const void* source = info->read ? scratch[0] : info->src.address(column, row);
      info->modifiers[last](gc, info, runModifiers(gc, info, last, source, scratch[1], scratch[0]),
                            destination);
    }
  }
}

void __glGenericPickCopyImage(GlContext* gc, GlPixelSpanInfo* info, bool applyTransfer) {
  PickSpanModifiers(gc, info, {GlPixelOperation::CopyImage, applyTransfer});
  if (info->modifierCount == 0) info->modifiers[info->modifierCount++] = __glSpanCopy;
  convertRowsToMemory(gc, info);
}

void __glGenericPickStoreTexture(GlContext* gc, GlTextureObject*, GlPixelSpanInfo* info, bool applyTransfer) {
  __glGenericPickCopyImage(gc, info, applyTransfer);
}

void __glGenericPickGetTexture(GlContext* gc, GlTextureObject*, GlPixelSpanInfo* info, bool applyTransfer) {
  __glGenericPickCopyImage(gc, info, applyTransfer);
}
