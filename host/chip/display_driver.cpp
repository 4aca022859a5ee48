// The display driver's escapes. Each is checked for the sizes of its records and for the state of the
// device, and anything that a real driver would stumble over is reported as a fault.

#include "chip/display_driver.h"

#include <algorithm>
#include <cstring>

#include "base/unaligned.h"
#include "chip/board.h"
#include "chip/bus.h"
#include "ddraw/video_memory.h"
#include "kernel/machine.h"

namespace zelhost::chip {

using namespace zel64;

namespace {

// What escape() returns: done, not in the table, or rejected on the way.
constexpr int kEscapeDone = 1;
constexpr int kEscapeUnknown = 0;
constexpr int kEscapeFailed = -1;

constexpr uint32_t kDeviceHandle = 0x520;

// Each buffer has a window on the bus in each of two ranges, so that a mixed-up address never fits.
constexpr uint32_t kVertexBusRange = 0x10000000;
constexpr uint32_t kPostBusRange = 0x90000000;
constexpr uint32_t kBusWindowBytes = 0x400000;
// 64 windows of 0x400000 bytes fill 0x10000000, so the vertex range ends at 0x1FFFFFFF, well short
// of the post range.
constexpr uint32_t kBusWindows = 64;

// The raw bytes of one escape. read() and answer() check no sizes themselves; they rely on
// checkRequest having matched both spans to the handler's table entry.
struct Request {
  std::span<const std::byte> input;
  std::span<std::byte> output;

  template <class Record>
  Record read() const {
    return loadUnaligned<Record>(input.data());
  }

  template <class Record>
  void answer(const Record& record) const {
    storeUnaligned(output.data(), record);
  }

  void requireZeroWord() const {
    if (read<uint32_t>() != 0) reject("an information escape carries 0x%X, not 0", read<uint32_t>());
  }
};

void openDevice(const Request& request) {
  Board& state = board();
  if (state.deviceHandle != kNoDevice) reject("the device is opened twice");
  // Without a device the escape still succeeds, but it answers kNoDevice and nothing is opened.
  if (state.settings.present) {
    state.deviceHandle = kDeviceHandle | (state.settings.virtualSetup ? kHandleVirtualSetup : 0);
    // A newly opened device has no written registers and no pipe, so a list must set up its state
    // before it can draw.
    state.registers = {};
    state.loadedPipe.reset();
    recordInLedger("open device", 1);
  }
  request.answer(state.deviceHandle);
}

void closeDevice(const Request& request) {
  if (request.read<uint32_t>() != board().deviceHandle)
    reject("handle 0x%X is not open", request.read<uint32_t>());
  // Only the handle is forgotten here. Buffers, microcode and pending lists stay, and checkRequest
  // now refuses everything but opening.
  board().deviceHandle = kNoDevice;
  recordInLedger("open device", -1);
  request.answer(uint32_t{0});
}

void endBusMaster(const Request&) { runPendingPosts(); }

void getDriverInfo(const Request& request) {
  request.requireZeroWord();
  DriverInfo info{};
  info.videoMemoryBytes = videoMemory().size();
  request.answer(info);
}

void getModeInfo(const Request& request) {
  request.requireZeroWord();
  ModeInfo info{};
  info.width = machine().screen.width;
  info.height = machine().screen.height;
  info.bitsPerPixel = machine().screen.depth;
  request.answer(info);
}

void getPitch(const Request& request) {
  request.requireZeroWord();
  request.answer(screenPitch());
}

void allocateMicrocode(const Request& request) {
  const auto [pages, ones] = request.read<MicrocodeRequest>();
  std::vector<uint32_t>& block = board().microcode;
  if (pages != 1 || ones[0] != 1 || ones[1] != 1)
    reject("bad microcode request {%u, %u, %u}", pages, ones[0], ones[1]);
  // There is one block at most, and an empty vector means there is none.
  if (!block.empty()) reject("a second microcode block is requested");
  // A refusal is an address of 0 in an escape that otherwise succeeds.
  if (board().settings.refuseMicrocode) return request.answer(uint32_t{0});

  block.assign(kMicrocodePageBytes / sizeof(uint32_t), kBlankMicrocode);
  // The first two words tell the caller the block's bus address and the handle that freeMicrocode
  // expects; the rest stays blank.
  block[0] = kMicrocodeBusAddress;
  block[1] = kMicrocodeHandle;
  recordInLedger("microcode block", 1);
  // The caller keeps this address, and loadPipe measures from it, so the vector must not be
  // resized while the block is allocated.
  request.answer(virtualAddress(block.data()));
}

void freeMicrocode(const Request& request) {
  if (board().microcode.empty() || request.read<uint32_t>() != kMicrocodeHandle) {
    reject("there is no microcode block 0x%X", request.read<uint32_t>());
  }
  runPendingPosts();
  // Leaves the vector empty, which lets allocateMicrocode grant a block again.
  board().microcode = std::vector<uint32_t>();
  recordInLedger("microcode block", -1);
}

void loadPipe(const Request& request) {
  if (!board().virtualSetup()) reject("this device fetches its pipes itself");
  const auto [start, end] = request.read<PipeRange>();
  // The caller gives virtual addresses inside the block; pipeAt wants the offset from its start.
  const Pipe pipe = pipeAt(start - virtualAddress(board().microcode.data()));
  if (end - start != kPipeLayouts[pipe].codeBytes) reject("pipe %u is not %u bytes long", pipe, end - start);
  // Pending vertices were submitted for the previous pipe, and pipeInForce looks at loadedPipe
  // only when they are drawn. They must therefore run before it changes.
  runPendingPosts();
  board().loadedPipe = pipe;
  ++board().counters.pipeLoads;
}

void getDmaBuffer(const Request& request) {
  Board& state = board();
  // An all-zero grant is the refusal; the escape itself succeeds.
  if (state.settings.refuseDmaBuffers) return request.answer(DmaBufferGrant{});

  const uint32_t handle = ++state.lastBufferHandle;
  // Handle 65 gets window 1, at 0x400000: its vertices start at 0x10400000 and its posts at
  // 0x90400000. Handles 64 apart share a window.
  const uint32_t window = handle % kBusWindows * kBusWindowBytes;
  DmaBuffer& buffer = state.buffers[handle];
  buffer.words = state.settings.dmaBufferWords;
  buffer.bus = {kVertexBusRange + window, kPostBusRange + window};
  // The extra words behind the usable ones hold the bus addresses. The buffer's own words start
  // uninitialized.
  buffer.memory =
      std::make_unique_for_overwrite<uint32_t[]>(buffer.words + sizeof buffer.bus / sizeof(uint32_t));
  // This record gives the caller the bus addresses and doubles as the guard that freeDmaBuffer
  // compares. It is not counted in the words granted.
  storeUnaligned(&buffer.memory[buffer.words], buffer.bus);
  ++state.counters.dmaBuffers;
  recordInLedger("DMA buffer", 1);
  request.answer(DmaBufferGrant{handle, virtualAddress(buffer.memory.get()), buffer.words});
}

void freeDmaBuffer(const Request& request) {
  const auto [handle, start, reserved] = request.read<DmaBufferRelease>();
  const auto found = board().buffers.find(handle);
  // Handle and address must belong together; a valid handle with another buffer's address is
  // refused.
  if (found == board().buffers.end() || start != virtualAddress(found->second.memory.get())) {
    reject("there is no DMA buffer %u at 0x%08X", handle, start);
  }
  if (reserved[0] || reserved[1]) reject("a buffer is freed with reserved words that are not 0");
  // Pending posts may still read this memory, so they run before it is released.
  runPendingPosts();

  const DmaBuffer& buffer = found->second;
  // Compared while the memory exists but reported only after the erase, so an overrun buffer is
  // still freed and the ledger balances, although the escape fails.
  const bool overrun = std::memcmp(&buffer.memory[buffer.words], &buffer.bus, sizeof buffer.bus) != 0;
  board().buffers.erase(found);
  recordInLedger("DMA buffer", -1);
  if (overrun) reject("DMA buffer %u was written past its end", handle);
}

// The first post identifies the device by its handle; the later ones must have exactly one of the
// three plain kinds.
void checkPostFlags(const Post& post, bool first) {
  const bool valid =
      first ? post.flags == (board().deviceHandle | kPostFirst)
            : post.flags == kPostRegisters || post.flags == kPostVertices || post.flags == kPostIndexed;
  if (!valid) reject("a post cannot have the flags 0x%08X there", post.flags);
}

void submitPosts(const Request& request) {
  // The count includes the closing zero post, hence at least 2 entries and at most kMaxPosts + 1.
  const size_t entries = request.input.size() / sizeof(Post);
  if (request.input.size() % sizeof(Post) || entries < 2 || entries > kMaxPosts + 1) {
    reject("a post list cannot be %zu bytes long", request.input.size());
  }
  // Taking the last record relies on the size check above, which guarantees that there is one.
  if (std::ranges::any_of(request.input.last(sizeof(Post)), [](std::byte b) { return b != std::byte{}; })) {
    reject("a post list does not end with the zero post");
  }
  ++board().counters.submissions;
  // Discarded lists are counted and checked for shape, but their flags are not looked at.
  if (board().settings.discard) return;

  // The list outlives this call, so the records are copied, without the closing one. The words
  // they refer to are fetched only when the list runs.
  std::vector<Post> list(entries - 1);
  std::memcpy(list.data(), request.input.data(), list.size() * sizeof(Post));
  // All flags are checked before the list is queued, so one bad post keeps the whole list out.
  for (const Post& post : list) checkPostFlags(post, &post == list.data());
  board().pendingLists.push_back(std::move(list));
}

void waitIdle(const Request&) {
  ++board().counters.waits;
  runPendingPosts();
}

// Marks an input whose length the handler checks itself, as submitPosts does.
constexpr size_t kAnySize = ~size_t{0};
constexpr size_t kWord = sizeof(uint32_t);

// One escape with the exact sizes it takes and gives. A new escape needs only an entry in the
// table below.
struct Handler {
  Escape code;
  size_t inputBytes, outputBytes;
  void (*run)(const Request&);
};

constexpr Handler kHandlers[] = {
    {Escape::kSubmitPosts, kAnySize, 0, submitPosts},
    {Escape::kWaitIdle, 0, 0, waitIdle},
    {Escape::kGetDmaBuffer, 0, sizeof(DmaBufferGrant), getDmaBuffer},
    {Escape::kFreeDmaBuffer, sizeof(DmaBufferRelease), 0, freeDmaBuffer},
    {Escape::kLoadPipe, sizeof(PipeRange), 0, loadPipe},
    {Escape::kOpenDevice, 0, kWord, openDevice},
    {Escape::kGetDriverInfo, kWord, sizeof(DriverInfo), getDriverInfo},
    {Escape::kGetModeInfo, kWord, sizeof(ModeInfo), getModeInfo},
    {Escape::kGetPitch, kWord, kWord, getPitch},
    {Escape::kAllocateMicrocode, sizeof(MicrocodeRequest), kWord, allocateMicrocode},
    {Escape::kFreeMicrocode, kWord, 0, freeMicrocode},
    {Escape::kEndBusMaster, 0, 0, endBusMaster},
    {Escape::kCloseDevice, kWord, kWord, closeDevice},
};

void checkRequest(const Handler& handler, const Request& request) {
  const auto code = static_cast<unsigned>(handler.code);
  // A device that is not present never leaves this state, so there every escape but opening is
  // rejected.
  if (board().deviceHandle == kNoDevice && handler.code != Escape::kOpenDevice) {
    reject("escape 0x%X is sent to a closed device", code);
  }
  if ((handler.inputBytes != kAnySize && request.input.size() != handler.inputBytes) ||
      request.output.size() != handler.outputBytes) {
    reject("escape 0x%X cannot take %zu bytes and give %zu", code, request.input.size(),
           request.output.size());
  }
}

}  // namespace

int escape(int code, std::span<const std::byte> input, std::span<std::byte> output) {
  const Handler* handler = std::ranges::find(kHandlers, static_cast<Escape>(code), &Handler::code);
  if (handler == std::end(kHandlers)) return kEscapeUnknown;
  // Traced before the checks, so muted and rejected escapes appear in the trace too.
  if (board().settings.trace) board().trace.escapes.push_back(handler->code);
  // A muted escape claims success without running, and its output is left untouched.
  if (board().settings.muteEscape == handler->code) return kEscapeDone;
  try {
    checkRequest(*handler, {input, output});
    handler->run({input, output});
    return kEscapeDone;
  } catch (const Rejected&) {
    return kEscapeFailed;
  }
}

}  // namespace zelhost::chip
