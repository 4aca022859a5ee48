// Hands out video memory from the top down, so that a larger screen mode seldom meets a live surface.
// What is freed is filled with a pattern and, under AddressSanitizer, poisoned.
#include "ddraw/video_memory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>

#include "kernel/machine.h"
#include "kernel/restart.h"

namespace zelhost {
namespace {

constexpr size_t kBoardBytes = 64 << 20;
constexpr size_t kGuardBytes = 1 << 20;  // Enough to catch a window that hangs some way off the screen.
constexpr size_t kGranule = 32;
constexpr int kScreenPitchStep = 64;
constexpr int kFreedPattern = 0xDD;
constexpr std::byte kGapPattern{0xA5};

struct Board {
  Board() {
    void* mapping =
        mmap(nullptr, kBoardBytes + 2 * kGuardBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    start = static_cast<std::byte*>(mapping) + kGuardBytes;
    mprotect(start, kBoardBytes, PROT_READ | PROT_WRITE);
  }

  std::byte* start;
  std::map<size_t, size_t, std::greater<>> pieces;  // Sizes by offset, highest first.
  size_t used = 0;
  size_t limit = kBoardBytes;
};

size_t screenBytes() { return screenPitch() * machine().screen.bytesPerPixel() * machine().screen.height; }

// With a gap after the piece. It stays poisoned, and holds a pattern that shows what generated code stores.
size_t footprint(size_t size) { return (size + 2 * kGranule - 1) / kGranule * kGranule; }

}  // namespace

std::span<std::byte> videoMemory() { return {theOne<Board>().start, kBoardBytes}; }

int screenPitch() { return (machine().screen.width / kScreenPitchStep + 1) * kScreenPitchStep; }

bool isAllocatedVideoMemory(const std::byte* start, size_t size) {
  const Board& board = theOne<Board>();
  const size_t offset = reinterpret_cast<uintptr_t>(start) - reinterpret_cast<uintptr_t>(board.start);
  if (offset > kBoardBytes || size > kBoardBytes) return false;
  if (offset + size <= screenBytes()) return true;
  const auto piece = board.pieces.lower_bound(offset);
  return piece != board.pieces.end() && offset + size <= piece->first + piece->second;
}

void clearScreenMemory() {
  ASAN_UNPOISON_MEMORY_REGION(videoMemory().data(), screenBytes());
  memset(videoMemory().data(), 0, screenBytes());
}

std::byte* allocateVideoMemory(size_t size) {
  if (size > availableVideoMemory()) return nullptr;
  Board& board = theOne<Board>();
  size_t ceiling = kBoardBytes;
  for (const auto& [offset, pieceSize] : board.pieces) {
    if (ceiling - offset - footprint(pieceSize) >= footprint(size)) break;
    ceiling = offset;
  }
  if (ceiling < screenBytes() + footprint(size)) return nullptr;

  const size_t offset = ceiling - footprint(size);
  board.pieces[offset] = size;
  board.used += size;
  std::byte* start = board.start + offset;
  ASAN_UNPOISON_MEMORY_REGION(start, footprint(size));
  std::fill(start + size, start + footprint(size), kGapPattern);
  ASAN_POISON_MEMORY_REGION(start + size, footprint(size) - size);
  return start;
}

void freeVideoMemory(std::byte* start) {
  Board& board = theOne<Board>();
  const size_t offset = start - board.start;
  const size_t size = board.pieces.extract(offset).mapped();
  board.used -= size;
  if (offset < screenBytes()) return;  // A change of mode has given it to the screen.
  ASAN_UNPOISON_MEMORY_REGION(start, footprint(size));
  if (std::any_of(start + size, start + footprint(size), [](std::byte b) { return b != kGapPattern; })) {
    reportFault("something was stored between two surfaces");
  }
  memset(start, kFreedPattern, size);
  ASAN_POISON_MEMORY_REGION(start, footprint(size));
}

size_t availableVideoMemory() {
  const Board& board = theOne<Board>();
  const size_t total = std::min(board.limit, kBoardBytes - screenBytes());
  return total - std::min(total, board.used);
}

void limitVideoMemory(size_t bytes) {
  const MachineLock lock;
  theOne<Board>().limit = bytes;
}

void resetVideoMemoryLimit() { limitVideoMemory(kBoardBytes); }

}  // namespace zelhost
