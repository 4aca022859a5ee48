// Room in the context's DMA buffer, and the list of posts that describes what was written there.
// A reservation posts the register image first when that is due, and answers null when the display driver
// has no buffer to give; the caller then drops its primitive.
#pragma once

#include "core/context.h"
#include "zel64/registers.h"

template <class Record>
inline constexpr uint32_t kWordsIn = sizeof(Record) / sizeof(uint32_t);

// Submits the post list. The buffer keeps filling.
void __glZelFlushDMA(GlContext* gc);

// Forgets what has not been submitted.
void __glZelDeletePendingDmaPosts(GlContext* gc);

// Gives the buffer back without submitting.
void freeDmaBuffer(GlContext* gc);

// Posts the register image for that kind and opens a data post with room for `words`.
bool openDataPost(GlContext* gc, GlZelPostKind kind, uint32_t words);

// Takes back the open data post and its register image, if nothing was written to it.
void dropEmptyPost(GlContext* gc);

// Where `words` more of that kind may go. The caller moves the write pointer.
inline uint32_t* reserveDmaWords(GlContext* gc, GlZelPostKind kind, uint32_t words) {
  const GlZelContext& device = gc->device;
  const GlZelDmaBuffer& buffer = device.dmaBuffer;
  const bool extends = !device.stateDirty && device.postKind == kind &&
                       words <= static_cast<uint32_t>(buffer.end - buffer.write);
  if (!extends && !openDataPost(gc, kind, words)) [[unlikely]]
    return nullptr;
  return buffer.write;
}

inline zel64::TriangleVertex* GET_TRI_DMA_DATA_SPACE(GlContext* gc, uint32_t vertices) {
  const uint32_t words = vertices * kWordsIn<zel64::TriangleVertex>;
  uint32_t* room = reserveDmaWords(gc, GlZelPostKind::kTriangles, words);
  if (room) gc->device.dmaBuffer.write += words;
  return reinterpret_cast<zel64::TriangleVertex*>(room);
}

// One polyline.
inline zel64::LineVertex* GET_LINE_DMA_DATA_SPACE(GlContext* gc, uint32_t vertices) {
  const uint32_t words = 1 + vertices * kWordsIn<zel64::LineVertex>;
  uint32_t* room = reserveDmaWords(gc, GlZelPostKind::kLines, words);
  if (!room) return nullptr;
  gc->device.dmaBuffer.write += words;
  room[0] = vertices;
  return reinterpret_cast<zel64::LineVertex*>(room + 1);
}

// The caller writes addresses upward from here and vertices downward from the buffer's end, and then moves
// both limits.
inline uint32_t* GET_TRISTRIP_DMA_DATA_SPACE(GlContext* gc, uint32_t vertices) {
  const uint32_t words = vertices * kWordsIn<zel64::TriangleVertex> + (vertices - 2) * 3;
  return reserveDmaWords(gc, GlZelPostKind::kStrips, words);
}

// A register post of its own, after which the image and the pipe are loaded anew.
zel64::RegisterGroup* GET_TEXLUT_DMA_DATA_SPACE(GlContext* gc, uint32_t groups);
