// The chip model is only a proof of the driver if it notices a malformed stream. These tests speak to it
// without the driver.

#include <algorithm>
#include <bit>
#include <cmath>

#include "device/chip_test.h"
#include "zel64/dma.h"

namespace {

using namespace zel64;
using Words = std::vector<uint32_t>;

// The one path from these tests to the chip model: raw bytes go in and out through ExtEscape on a
// screen DC. Its result is not checked, because replay counts the faults that the model records.
// Sizes are in bytes, not elements.
template <class Input, class Output>
void send(Escape code, const Input* input, int inputBytes, Output* output, int outputBytes) {
  const HDC dc = GetDC(nullptr);
  ExtEscape(dc, int(code), inputBytes, reinterpret_cast<const char*>(input), outputBytes,
            reinterpret_cast<char*>(output));
  ReleaseDC(nullptr, dc);
}

// A typed null, because the template could not deduce a type from nullptr.
constexpr char* kNothing = nullptr;

// An editable copy of what the driver sent, which a case can spoil before any of it reaches the
// buffer. The third post is left all zero and ends the list.
struct Stream {
  Words registers, data;
  Post posts[3];
};

class ChipModelTest : public ChipTest {
 protected:
  // Replays a triangle's posts from a buffer of our own, after `spoil` has had its way. Answers the faults.
  static size_t replay(const std::vector<zelhost::TracedPost>& traced, void (*spoil)(Stream&)) {
    DmaBufferGrant grant;
    send(Escape::kGetDmaBuffer, kNothing, 0, &grant, sizeof grant);
    auto* memory = reinterpret_cast<uint32_t*>(grant.virtualStart);
    // The buffer's bus address is read from the second word past the granted ones.
    const uint32_t bus = memory[grant.words + 1];

    // Registers start at word 0 and vertices at word 32, which is 32 * 4 = 128 bytes on. The 24
    // words of data are three vertices of 8 words each.
    Stream stream = {
        traced.at(0).words,
        traced.at(1).words,
        {{grant.handle, bus, 30, traced[0].flags}, {grant.handle, bus + 128, 24, traced[1].flags}, {}}};
    spoil(stream);
    std::ranges::copy(stream.registers, memory);
    std::ranges::copy(stream.data, memory + 32);
    send(Escape::kSubmitPosts, stream.posts, sizeof stream.posts, kNothing, 0);

    const DmaBufferRelease release = {grant.handle, grant.virtualStart, {}};
    send(Escape::kFreeDmaBuffer, &release, sizeof release, kNothing, 0);
    // Counted after the release, so a fault there is included.
    return zelhost::takeFaults().size();
  }
};

TEST_F(ChipModelTest, RejectsMalformedStreams) {
  open(kChipFormat);
  const auto posts = trace([] { drawVertices(GL_TRIANGLES, {{0, 0}, {8, 0}, {0, 8}}); }).posts;
  // The unspoiled stream must pass, or the faults below would prove nothing. A NaN coordinate is
  // odd data but not a malformed stream.
  EXPECT_EQ(replay(posts, [](Stream&) {}), 0u);
  EXPECT_EQ(replay(posts, [](Stream& s) { s.data[0] = std::bit_cast<uint32_t>(NAN); }), 0u);

  // Each case spoils one thing. Moving the second start back by 256 bytes, for example, puts it at
  // 128 - 256 = -128, ahead of the buffer.
  const std::pair<const char*, void (*)(Stream&)> kCases[] = {
      {"no zero post", [](Stream& s) { s.posts[2] = s.posts[1]; }},
      {"plain first post", [](Stream& s) { s.posts[0].flags = kPostRegisters; }},
      {"unknown buffer", [](Stream& s) { ++s.posts[1].bufferHandle; }},
      {"start outside the buffer", [](Stream& s) { s.posts[1].start -= 256; }},
      {"half a triangle", [](Stream& s) { s.posts[1].words = 16; }},
      {"vertices as addresses", [](Stream& s) { s.posts[1].flags = kPostIndexed; }},
      {"unknown register", [](Stream& s) { s.registers[20] = 0x1515933E; }},
      {"no such pipe", [](Stream& s) { s.registers[29] += 64; }},
      {"the line pipe", [](Stream& s) { s.registers[28] = 3, s.registers[29] += 2560; }},
      {"origin in no surface", [](Stream& s) { s.registers[6] = 0x7FFFFF00; }},
      {"rows past the surface", [](Stream& s) { s.registers[3] *= 4, s.registers[11] *= 4; }},
  };
  // Exactly one fault is expected, so a single mistake must not set off others.
  for (const auto& [name, spoil] : kCases) EXPECT_EQ(replay(posts, spoil), 1u) << name;
}

}  // namespace
