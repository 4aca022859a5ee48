// The chip's share of a context: what it has been asked to draw, the register image that validation
// builds for it, and the DMA buffer and post list through which both reach it.
#pragma once

#include <cstdint>

#include "zel64/dma.h"

struct GlColorBuffer;

// GlZelContext::hwFlags: what goes to the chip in the current state.
enum GlZelHwFlags : uint32_t {
  kHwTriangles = 0x1,
  kHwLines = 0x2,
  kHwTexture = 0x4,
};

// GlZelContext::surfaceFlags.
enum GlZelSurfaceFlags : uint32_t {
  kSurfaceColorStale = 0x1,
  kSurfaceDepthStale = 0x2,
  kSurfaceTextureStale = 0x4,
  kSurfaceFullScreen = 0x08000000,
  kSurfaceChanged = 0x80000000,  // makes the next framebuffer lock lock the buffers themselves
};

// GlZelContext::nullPipeMask: the tests that no fragment can pass. The chip has no code for GL_NEVER.
enum GlZelNullPipeMask : uint32_t {
  kNullByDepth = 0x2,
  kNullByAlpha = 0x4,
};

// The bits of an index into the tables of pipes and renderers.
enum GlZelPipeIndex : uint32_t {
  kPipeIndexTexture = 0x01,     // triangles
  kPipeIndexLineSmooth = 0x01,  // lines
  kPipeIndexGouraud = 0x02,
  kPipeIndexDepth32 = 0x04,
  kPipeIndexAlpha = 0x08,
  kPipeIndexOffset = 0x10,
  kPipeIndexNull = 0x40,
  kPipeIndexCount = 0x80,
};

// The register image. Each line of these three records is one register group, posted as it stands.
struct GlZelRasterState {
  uint32_t index0, cullControl, setupControl, pitch, rowOrigin;
  uint32_t index1, colorOrigin, depthOrigin, clipColumns, clipTop;
  uint32_t index2, clipBottom, setupScale, setupMask, setupLimit;
  uint32_t index3, planeMask, pixelFormat, alphaControl, textureCombine;
  uint32_t index4, fogColor, sync, padding[2];
};

struct GlZelPipeState {
  uint32_t index, stopPipe, drawControl, pipeConfig, pipeAddress;
};

struct GlZelTextureState {
  uint32_t index0, control, key, keyMask, filter;
  uint32_t index1, border, width, height, baseOrigin;
  uint32_t index2, mipOrigins[4];
  uint32_t index3, sync, padding[3];
};

struct GlZelTriState {
  GlZelRasterState raster;  // lines use it too
  GlZelPipeState pipe;
  GlZelTextureState texture;  // posted only with kHwTexture
};
static_assert(sizeof(GlZelRasterState) == 25 * 4 && sizeof(GlZelTriState) == 50 * 4);

// While a list is being built, the starts of its posts are virtual addresses.
using GlZelDmaPost = zel64::Post;

// All zero while the context has no buffer. Strips take their vertices from the top, so `end` moves too.
struct GlZelDmaBuffer {
  uint32_t handle;
  uint32_t words;  // as granted
  uint32_t* start;
  uint32_t* write;
  uint32_t* end;
};

// What the open data post holds.
enum class GlZelPostKind : uint8_t { kTriangles, kStrips, kLines };

struct GlZelContext {
  // What every primitive reads.
  GlZelDmaBuffer dmaBuffer;
  bool stateDirty;         // the register image must be posted before the next primitive
  GlZelPostKind postKind;  // meaningful only while the state is not dirty
  float xOffset, yOffset;  // from window coordinates to the surface's, which start at the window's corner
  GLint surfaceLead;       // the columns by which the surfaces start before the window, 0 or 1
  float depthUnitScale;    // one unit of polygon offset, in window z

  // The render surface and its lock.
  uint32_t surfaceFlags;
  GlColorBuffer* surfaceDrawBuffer;  // the buffer for which the render surface was set
  int deviceLockDepth;
  bool validateLater;  // a size change that arrives now must only ask for validation

  // The results of validation.
  uint32_t hwFlags;
  uint32_t nullPipeMask;
  uint32_t triPipeIndex, linePipeIndex;
  zel64::Pipe triPipe, linePipe;
  int textureLevels;
  uint32_t depthMode, depthFunc, rasterOp, stippleMode;  // fields of the drawing-control word
  GlZelTriState triState;
  GlZelPipeState lineState;

  // The post list.
  zel64::Pipe loadedPipe;  // the last pipe loaded by escape; kPipeCount when that is not known
  uint32_t busDelta;       // from a vertex's virtual address to its bus address
  uint32_t busBase;        // the bus address of the buffer's start, for posts
  uint32_t postCount;
  GlZelDmaPost* currentPost;
  GlZelDmaPost posts[zel64::kMaxPosts + 1];
};
