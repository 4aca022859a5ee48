// DMA buffers and post lists. Vertices are written straight into the display driver's memory; submission
// rewrites only the posts.

#include "device/dma.h"

#include <cstring>

#include "base/unaligned.h"
#include "core/command.h"
#include "device/bus_master.h"
#include "device/device_info.h"
#include "device/escape.h"

using namespace zel64;

namespace {

// Smooth lines always add their colour, weighted by coverage and alpha, to what is there.
constexpr uint32_t kLineAlphaControl =
    kAlphaFromVertex | kAlphaBase | kBlendSourceAlpha | kBlendOne << kAlphaDestFactorShift;

uint32_t addressOf(const uint32_t* word) { return reinterpret_cast<uintptr_t>(word); }
uint32_t* wordAt(uint32_t address) { return reinterpret_cast<uint32_t*>(address); }

void giveBack(const GlZelDmaBuffer& buffer) {
  if (buffer.handle == 0) return;
  tellDriver(Escape::kFreeDmaBuffer, DmaBufferRelease{buffer.handle, addressOf(buffer.start), {}});
}

// The old buffer goes back last, so that the chip can still be at work on it when the new one is lent.
bool __glZelGetDmaBuffer(GlContext* gc) {
  GlZelContext& device = gc->device;
  const GlZelDmaBuffer old = device.dmaBuffer;
  DmaBufferGrant grant{};
  askDriver(Escape::kGetDmaBuffer, &grant);

  device.dmaBuffer = {};
  if (grant.handle != 0 && grant.virtualStart != 0) {
    uint32_t* start = wordAt(grant.virtualStart);
    device.dmaBuffer = {grant.handle, grant.words, start, start, start + grant.words};
    const auto bus = loadUnaligned<DmaBufferTrailer>(device.dmaBuffer.end);
    device.busDelta = bus.vertexBusStart - grant.virtualStart;
    device.busBase = bus.postBusStart;
  }
  giveBack(old);
  return device.dmaBuffer.handle != 0;
}

// Makes sure of room for so many more posts and words, in a new buffer if need be.
bool makeRoom(GlContext* gc, uint32_t posts, uint32_t words) {
  const GlZelContext& device = gc->device;
  const GlZelDmaBuffer& buffer = device.dmaBuffer;
  const auto fits = [&] {
    return device.postCount + posts <= kMaxPosts && words <= static_cast<uint32_t>(buffer.end - buffer.write);
  };
  if (fits()) return true;
  if (buffer.handle != 0 && words > buffer.words) return false;
  __glZelFlushDMA(gc);
  return __glZelGetDmaBuffer(gc) && fits();
}

void END_DMA_POST(GlContext* gc) {
  GlZelContext& device = gc->device;
  if (!device.currentPost) return;
  device.currentPost->words = device.dmaBuffer.write - wordAt(device.currentPost->start);
  device.currentPost = nullptr;
}

// The caller has made room, and has closed the post before.
void BEGIN_DMA_POST(GlContext* gc, uint32_t flags) {
  GlZelContext& device = gc->device;
  if (device.postCount == 0) flags = __glZelDeviceInfo.deviceHandle | kPostFirst;
  device.currentPost = &device.posts[device.postCount++];
  *device.currentPost = {device.dmaBuffer.handle, addressOf(device.dmaBuffer.write), 0, flags};
}

template <class Groups>
void append(GlZelDmaBuffer& buffer, const Groups& groups) {
  std::memcpy(buffer.write, &groups, sizeof groups);
  buffer.write += kWordsIn<Groups>;
}

bool postsTexture(const GlZelContext& device, GlZelPostKind kind) {
  return kind != GlZelPostKind::kLines && (device.hwFlags & kHwTexture);
}

void POST_DMA_CMDS(GlContext* gc, GlZelPostKind kind) {
  GlZelContext& device = gc->device;
  BEGIN_DMA_POST(gc, kPostRegisters);
  if (kind == GlZelPostKind::kLines) {
    GlZelRasterState raster = device.triState.raster;
    raster.alphaControl = kLineAlphaControl;
    append(device.dmaBuffer, device.lineState);
    append(device.dmaBuffer, raster);
  } else {
    append(device.dmaBuffer, device.triState.raster);
    append(device.dmaBuffer, device.triState.pipe);
  }
  if (postsTexture(device, kind)) append(device.dmaBuffer, device.triState.texture);
  END_DMA_POST(gc);
}

// An escape takes effect at once, so what was written for the old pipe must be on its way first.
void loadPipeByEscape(GlContext* gc, Pipe pipe) {
  if (pipe == gc->device.loadedPipe) return;
  __glZelFlushDMA(gc);
  const GlZelVexaPipeInfo& info = __glZelVexaPipeInfo[pipe];
  tellDriver(Escape::kLoadPipe, PipeRange{info.virtualAddress, info.virtualAddress + info.size});
  gc->device.loadedPipe = pipe;
}

// Forgets the posts from that one on, and reuses their room.
void dropPostsFrom(GlZelContext& device, uint32_t first) {
  if (first < device.postCount) device.dmaBuffer.write = wordAt(device.posts[first].start);
  device.postCount = first;
  device.currentPost = nullptr;
  device.stateDirty = true;
}

}  // namespace

void __glZelFlushDMA(GlContext* gc) {
  GlZelContext& device = gc->device;
  if (device.postCount == 0) return;

  END_DMA_POST(gc);
  const uint32_t toBus = device.busBase - addressOf(device.dmaBuffer.start);
  for (uint32_t i = 0; i < device.postCount; ++i) device.posts[i].start += toBus;
  device.posts[device.postCount] = {};
  // Posts that the display driver never took are lost with what they drew, and the program must hear of it.
  if (!sendEscape(Escape::kSubmitPosts, device.posts, (device.postCount + 1) * sizeof(GlZelDmaPost))) {
    recordError(gc, GL_OUT_OF_MEMORY);
  }
  device.postCount = 0;
  // Other contexts may use the registers before the next list arrives.
  device.stateDirty = true;
}

void __glZelDeletePendingDmaPosts(GlContext* gc) { dropPostsFrom(gc->device, 0); }

void freeDmaBuffer(GlContext* gc) {
  __glZelDeletePendingDmaPosts(gc);
  giveBack(gc->device.dmaBuffer);
  gc->device.dmaBuffer = {};
}

bool openDataPost(GlContext* gc, GlZelPostKind kind, uint32_t words) {
  GlZelContext& device = gc->device;
  const bool strips = kind == GlZelPostKind::kStrips;
  END_DMA_POST(gc);
  device.stateDirty = true;
  if (__glZelDeviceInfo.virtualSetup()) {
    loadPipeByEscape(gc, kind == GlZelPostKind::kLines ? device.linePipe : device.triPipe);
  }

  const uint32_t imageWords =
      kWordsIn<GlZelTriState> - (postsTexture(device, kind) ? 0 : kWordsIn<GlZelTextureState>);
  const uint32_t alignmentWords = strips ? 1 : 0;
  if (!makeRoom(gc, 2, imageWords + alignmentWords + words)) return false;

  POST_DMA_CMDS(gc, kind);
  if (strips && addressOf(device.dmaBuffer.write) % kIndexedPostAlignment != 0) ++device.dmaBuffer.write;
  BEGIN_DMA_POST(gc, strips ? kPostIndexed : kPostVertices);
  device.postKind = kind;
  device.stateDirty = false;
  return true;
}

void dropEmptyPost(GlContext* gc) {
  GlZelContext& device = gc->device;
  if (wordAt(device.currentPost->start) == device.dmaBuffer.write)
    dropPostsFrom(device, device.postCount - 2);
}

RegisterGroup* GET_TEXLUT_DMA_DATA_SPACE(GlContext* gc, uint32_t groups) {
  GlZelContext& device = gc->device;
  const uint32_t words = groups * kWordsIn<RegisterGroup>;
  END_DMA_POST(gc);
  device.stateDirty = true;
  device.loadedPipe = kPipeCount;
  if (!makeRoom(gc, 1, words)) return nullptr;

  auto* room = reinterpret_cast<RegisterGroup*>(device.dmaBuffer.write);
  BEGIN_DMA_POST(gc, kPostRegisters);
  device.dmaBuffer.write += words;
  END_DMA_POST(gc);
  return room;
}
