// Runs submitted post lists: register words go to the register file, vertices to the setup engine.
// The first thing wrong with a list abandons the rest of it.

#include <utility>

#include "base/unaligned.h"
#include "chip/board.h"
#include "chip/bus.h"
#include "chip/display_driver.h"
#include "chip/setup_engine.h"
#include "kernel/machine.h"

namespace zelhost::chip {

using namespace zel64;

namespace {

using Words = std::span<const uint32_t>;

// Takes one record off the front of a post's words.
template <class Record>
Record take(Words& words) {
  // Sizes are counted in words, so a record type has to be a whole number of them.
  constexpr size_t kWords = sizeof(Record) / sizeof(uint32_t);
  // The check comes before the load, so a short remainder is refused instead of read past. With 5
  // words left, the first three-address record leaves 2, and the next take is rejected.
  if (words.size() < kWords) reject("a post ends %zu words into a record of %zu", words.size(), kWords);
  const auto record = loadUnaligned<Record>(words.data());
  words = words.subspan(kWords);
  return record;
}

// Finds the pipe at the moment a post is drawn. With virtual setup it is the one loadPipe last
// recorded; otherwise the address in the register selects it.
Pipe pipeInForce() {
  const RegisterFile& registers = board().registers;
  if (board().virtualSetup()) {
    registers.require(kRegPipeAddress, kPipeStart);
    if (!board().loadedPipe) reject("vertices arrive before any pipe was loaded");
    return *board().loadedPipe;
  }
  // With AGP memory only the kPipeStart bits are compared, so other flags may accompany them.
  // Without it the whole flag field must equal kPipeStart.
  registers.require(kRegPipeAddress, kPipeStart, machine().agpMemory ? kPipeStart : kPipeFlagsMask);
  // The flags share the word with the address and must go before the subtraction, which leaves the
  // pipe's offset in the microcode block.
  return pipeAt((registers[kRegPipeAddress] & ~kPipeFlagsMask) - kMicrocodeBusAddress);
}

void runRegisters(Words words) {
  ++board().counters.registerPosts;
  while (!words.empty()) board().registers.writeGroup(take<RegisterGroup>(words));
  // A palette load may span groups but not posts.
  board().registers.requirePaletteComplete();
}

void runTriangles(const SetupEngine& engine, Words words) {
  while (!words.empty()) {
    const auto [a, b, c] = take<std::array<TriangleVertex, 3>>(words);
    ++board().counters.triangles;
    engine.drawTriangle(a, b, c);
  }
}

// A post holds any number of polylines, each a count followed by that many vertices.
void runLines(const SetupEngine& engine, Words words) {
  while (!words.empty()) {
    const auto count = take<uint32_t>(words);
    if (count < 2) reject("a polyline has %u vertices", count);
    auto from = take<LineVertex>(words);
    for (uint32_t i = 1; i < count; ++i) {
      const auto to = take<LineVertex>(words);
      ++board().counters.lines;
      // The exchange hands over the old start and leaves `to` as the next one, so vertices A, B, C
      // draw AB and then BC.
      engine.drawLine(std::exchange(from, to), to);
    }
  }
}

TriangleVertex fetchVertex(const DmaBuffer& buffer, uint32_t address) {
  const uint32_t start =
      board().virtualSetup() ? virtualAddress(buffer.memory.get()) : buffer.bus.vertexBusStart;
  // Unsigned on purpose: an address below the start wraps to a huge offset, so the one upper bound
  // below catches both sides. Four bytes too low gives 0xFFFFFFFC.
  const uint32_t offset = address - start;
  if (offset % sizeof(uint32_t) || offset / sizeof(uint32_t) >= buffer.words) {
    reject("the vertex address 0x%08X does not lie in its buffer", address);
  }
  Words words = Words(buffer.memory.get(), buffer.words).subspan(offset / sizeof(uint32_t));
  // The test above covers only the first word of the vertex; take() rejects one that runs over the
  // end of the buffer.
  return take<TriangleVertex>(words);
}

void runIndexedTriangles(const SetupEngine& engine, const DmaBuffer& buffer, Words words) {
  while (!words.empty()) {
    const auto [a, b, c] = take<std::array<uint32_t, 3>>(words);
    ++board().counters.triangles;
    ++board().counters.stripTriangles;
    engine.drawTriangle(fetchVertex(buffer, a), fetchVertex(buffer, b), fetchVertex(buffer, c));
  }
}

void runPost(const Post& post) {
  const Words words = postData(post);
  if (board().settings.trace) board().trace.posts.push_back({post.flags, {words.begin(), words.end()}});
  // Whatever is neither vertices nor indexed holds registers, including the first post of a list,
  // whose flags carry the device handle.
  if (post.flags != kPostVertices && post.flags != kPostIndexed) return runRegisters(words);

  ++board().counters.dataPosts;
  board().counters.dataWords += post.words;
  const Pipe pipe = pipeInForce();
  // Built anew for each data post, because the engine decodes the registers once, as the posts
  // before this one left them.
  const SetupEngine engine(board().registers, pipe);
  if (post.flags == kPostVertices)
    return pipe == kPipeLines ? runLines(engine, words) : runTriangles(engine, words);

  if (pipe == kPipeLines) reject("the line pipe cannot take vertex addresses");
  if (post.start % kIndexedPostAlignment) reject("the indexed post at 0x%08X is misaligned", post.start);
  runIndexedTriangles(engine, board().buffers.at(post.bufferHandle), words);
}

}  // namespace

void runPendingPosts() {
  if (board().pendingLists.empty()) return;
  // The queue is emptied before anything runs, so no list is run twice.
  for (const std::vector<Post>& list : std::exchange(board().pendingLists, {})) {
    // The try sits inside the loop: a rejected list loses its remaining posts, but the lists after
    // it still run. Registers it had already written keep their values.
    try {
      for (const Post& post : list) runPost(post);
    } catch (const Rejected&) {
      // Already reported.
    }
  }
}

}  // namespace zelhost::chip
