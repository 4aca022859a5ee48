// The DMA stream: posts, which name stretches of a DMA buffer, the vertices that those stretches hold,
// and the microcode pipes with which the setup engine reads them.
#pragma once

#include <cstdint>

namespace zel64 {

enum PostFlags : uint32_t {
  kPostRegisters = 0x01000000,  // RegisterGroups
  kPostVertices = 0x04000000,   // TriangleVertex triples; under the line pipe, counted LineVertex polylines
  kPostIndexed = 0x05000000,    // triples of TriangleVertex addresses
  kPostFirst = 0x86000000,      // or-ed with the device handle: opens a list, and holds RegisterGroups
};

// A list has at most this many posts, and then one of all zeros.
inline constexpr uint32_t kMaxPosts = 254;

struct Post {
  uint32_t bufferHandle;
  uint32_t start;  // bus address
  uint32_t words;
  uint32_t flags;
};
static_assert(sizeof(Post) == 16);

// The data of an indexed post starts on such a boundary.
inline constexpr uint32_t kIndexedPostAlignment = 8;

// Colours are words with one byte for each channel.
enum ColorShift : uint32_t { kBlueShift = 0, kGreenShift = 8, kRedShift = 16, kAlphaShift = 24 };

// x and y count pixels from the colour origin, with pixel centres at +0.5; z is 0 to 1.
struct TriangleVertex {
  float x, y, z;
  float inverseW;  // read only when texturing, as are s and t
  uint32_t color;
  uint32_t reserved;
  float s, t;
};
static_assert(sizeof(TriangleVertex) == 32);

struct LineVertex {
  float x, y, z;
  uint32_t color;
};
static_assert(sizeof(LineVertex) == 16);

enum Pipe : uint32_t { kPipeTriangles, kPipeAlphaTriangles, kPipeLines, kPipeCount };

struct PipeLayout {
  uint32_t codeBytes;
  uint32_t slotBytes;  // room that the pipe takes in the microcode block
  uint32_t config;     // value for kRegPipeConfig: words in a vertex, less one
};

inline constexpr PipeLayout kPipeLayouts[kPipeCount] = {{1208, 1280, 7}, {1256, 1280, 7}, {968, 1024, 3}};

}  // namespace zel64
