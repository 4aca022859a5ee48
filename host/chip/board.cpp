// The one board, and the controls with which tests reach it.

#include "chip/board.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "chip/bus.h"
#include "chip/display_driver.h"
#include "kernel/machine.h"

namespace zelhost {
namespace chip {
namespace {

// Unset or empty means the defaults. Any other unknown value ends the process, so a misspelt
// setting can't pass for a normal run.
ChipSettings initialSettings() {
  ChipSettings settings;
  const char* mode = std::getenv("ZELHOST_CHIP");
  if (!mode || !*mode) return settings;
  if (std::string_view(mode) != "discard") {
    std::fprintf(stderr, "ZELHOST_CHIP=%s: the only setting is \"discard\"\n", mode);
    std::exit(EXIT_FAILURE);
  }
  settings.discard = true;
  return settings;
}

Board freshBoard() {
  Board fresh;
  fresh.settings = initialSettings();
  return fresh;
}

}  // namespace

Board& board() {
  // Never destroyed: the driver still sends escapes while the process ends.
  static Board& instance = *new Board(freshBoard());
  return instance;
}

zel64::Pipe pipeAt(uint32_t offset) {
  if (board().microcode.empty()) reject("a pipe is used without a microcode block");
  uint32_t start = 0;
  // The start advances by the slot of the pipe just passed, so it is always the sum of the slots
  // before the current one.
  for (uint32_t pipe = 0; pipe < zel64::kPipeCount; start += zel64::kPipeLayouts[pipe++].slotBytes) {
    if (offset != start) continue;
    // Checks the end of the code rather than its beginning, so a copy that stopped short is caught
    // as well.
    const uint32_t lastWord = (start + zel64::kPipeLayouts[pipe].codeBytes) / sizeof(uint32_t) - 1;
    if (board().microcode[lastWord] == kBlankMicrocode) reject("pipe %u was never copied into place", pipe);
    return static_cast<zel64::Pipe>(pipe);
  }
  reject("no pipe starts at offset 0x%X of the microcode block", offset);
}

std::span<const uint32_t> postData(const zel64::Post& post) {
  const auto found = board().buffers.find(post.bufferHandle);
  if (found == board().buffers.end()) reject("a post names the unknown buffer %u", post.bufferHandle);
  const DmaBuffer& buffer = found->second;
  // A start below the buffer wraps round to a huge offset, which the range check then refuses.
  const uint32_t offset = post.start - buffer.bus.postBusStart;
  const uint32_t first = offset / sizeof(uint32_t);
  // Testing first against the buffer's size keeps the later subtraction from wrapping.
  if (offset % sizeof(uint32_t) || first >= buffer.words || post.words == 0 ||
      post.words > buffer.words - first) {
    reject("a post of %u words at 0x%08X does not lie in its buffer", post.words, post.start);
  }
  return {&buffer.memory[first], post.words};
}

// Leaves the device, its buffers and the registers alone.
void resetControls() {
  board().settings = initialSettings();
  board().counters = {};
  board().trace = {};
}

// Pending lists are dropped without being run, and only the settings survive.
void powerOff() {
  const ChipSettings settings = board().settings;
  board() = freshBoard();
  board().settings = settings;
}

}  // namespace chip

ChipSettings& chipSettings() { return chip::board().settings; }

ChipCounters chipCounters() {
  const MachineLock lock;
  // Lists run late, so the work already submitted has to finish before it can be counted.
  chip::runPendingPosts();
  return chip::board().counters;
}

ChipTrace takeChipTrace() {
  const MachineLock lock;
  chip::runPendingPosts();
  // Leaves an empty trace behind, so the next call returns only what happened since.
  return std::exchange(chip::board().trace, {});
}

}  // namespace zelhost
