// Opening and closing the device as the library is loaded and unloaded.

#include "device/chip_test.h"

namespace {

using zel64::Escape;
using zelhost::Call;
using AttachTest = ChipTest;

// Asks the system for its present setting, which loading the driver switches off and unloading or
// a failed load must put back. The answer stays FALSE if the call writes nothing.
bool screenSaverOn() {
  BOOL on = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &on, 0);
  return on;
}

TEST_F(AttachTest, OpensTheDeviceAndLeavesTheMachineAsItFoundIt) {
  // Run with the saver off as well, since a driver that simply switched it on at unload would pass
  // the first round.
  for (const bool saver : {true, false}) {
    restart();
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, saver, nullptr, 0);
    // Taken just before loading, so equality afterwards means that whatever the driver took was
    // given back.
    const zelhost::Ledger before = zelhost::ledger();
    zelhost::chipSettings().trace = true;

    ASSERT_TRUE(zelhost::loadDriver());
    EXPECT_FALSE(screenSaverOn());
    zelhost::unloadDriver();
    EXPECT_EQ(screenSaverOn(), saver);
    EXPECT_EQ(zelhost::ledger(), before);

    std::vector<int> codes;
    // Subtracting the common base leaves short codes. They are compared in order, so a missing,
    // extra or swapped escape fails.
    for (const Escape escape : zelhost::takeChipTrace().escapes) codes.push_back(int(escape) - 0x4B564E00);
    EXPECT_EQ(codes, (std::vector{0x20, 0xF0, 0xED, 0x03, 0x24, 0x25, 0x23, 0x21}));
  }
}

// Each case breaks one step of loading. Whatever earlier steps did must be undone, and the
// clean-up may not cause faults of its own.
TEST_F(AttachTest, AFailedLoadUndoesWhatItDid) {
  const std::pair<const char*, void (*)()> kCases[] = {
      {"no device", [] { zelhost::chipSettings().present = false; }},
      {"no answer to open", [] { zelhost::chipSettings().muteEscape = Escape::kOpenDevice; }},
      {"no microcode memory", [] { zelhost::chipSettings().refuseMicrocode = true; }},
      {"no answer about microcode", [] { zelhost::chipSettings().muteEscape = Escape::kAllocateMicrocode; }},
      {"no mode", [] { zelhost::failCall(Call::kExtEscape, {.after = 2}); }},
      {"no TLS index", [] { zelhost::failCall(Call::kTlsAlloc, {.after = 2}); }},
      {"no DirectDraw", [] { zelhost::failCall(Call::kDirectDrawCreate); }},
      {"no IDirectDraw2", [] { zelhost::failCall(Call::kQueryInterface); }},
      {"no AGP size", [] { zelhost::failCall(Call::kGetAvailableVidMem); }},
  };
  for (const auto& [name, sabotage] : kCases) {
    SCOPED_TRACE(name);
    restart({.agpMemory = 1 << 20});
    // The saver starts on, so a failed load that leaves it switched off is noticed.
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
    const zelhost::Ledger before = zelhost::ledger();
    sabotage();
    EXPECT_FALSE(zelhost::loadDriver());
    EXPECT_TRUE(screenSaverOn());
    EXPECT_EQ(zelhost::ledger(), before);
    EXPECT_EQ(zelhost::takeFaults(), std::vector<std::string>{});
  }
}

// The third lowest bit of the word is what AGP adds: 3 becomes 7. It needs AGP memory, so the
// registry value 1 alone gives 3; with memory, a missing value allows it and 0 forbids it.
TEST_F(AttachTest, PipesAreFetchedOverAgpUnlessTheRegistryForbidsIt) {
  const std::pair<Platform, uint32_t> kCases[] = {
      {{.registry = {{kDeviceKey, "Use AGP", 1}}}, 3},
      {{.agpMemory = 1 << 20}, 7},
      {{.agpMemory = 1 << 20, .registry = {{kDeviceKey, "Use AGP", 0}}}, 3},
  };
  for (const auto& [platform, flags] : kCases) {
    boot(platform);
    open(kChipFormat);
    EXPECT_EQ(trace([] { drawRect(0, 0, 4, 4, kRed); }).posts.at(0).words.at(29) & 7, flags);
  }
}

TEST_F(AttachTest, NamesTheChip) {
  // glGetString answers only with a current context.
  open();
  const auto text = [](GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); };
  EXPECT_STREQ(text(GL_VENDOR), "Kovrin Graphics Inc.");
  EXPECT_STREQ(text(GL_RENDERER), "Kovrin Z520");
  EXPECT_STREQ(text(GL_VERSION), "1.1.3 4.12.043");
}

}  // namespace
