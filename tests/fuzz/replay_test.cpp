// Runs the fuzzer's kept inputs, and some random ones, in the ordinary flavours. An input's name begins with
// the screen depth that it needs.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "command_rules.h"
#include "commands.h"
#include "input.h"
#include "interpreter.h"
#include "support/gl_test.h"

namespace {

class FuzzTest : public GlTest, public testing::WithParamInterface<int> {
 protected:
  FuzzTest() {
    boot({.screenDepth = GetParam(), .screenWidth = 96, .screenHeight = 64});
    allowLeaks();  // The interpreter looks for them, run by run.
  }

  // Once as it comes, and once with each buffer against guard pages before and after it.
  static void run(const std::vector<uint8_t>& bytes, const std::string& name) {
    for (zelhost::GuardPages guard :
         {zelhost::GuardPages::kNone, zelhost::GuardPages::kBefore, zelhost::GuardPages::kAfter}) {
      for (const std::string& fault : interpret(bytes, guard)) ADD_FAILURE() << name << ": " << fault;
    }
  }
};

TEST_P(FuzzTest, KeptAndRandomInputsDoNoHarm) {
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZEL_CORPUS)) {
    const std::string name = entry.path().filename();
    if (std::stoi(name) != GetParam()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    run({std::istreambuf_iterator<char>(file), {}}, name);
    ++kept;
  }
  EXPECT_GT(kept, 0);

  Input random = Input::fromSeed(GetParam());
  for (int i = 0; i < 8; ++i) {
    std::vector<uint8_t> bytes(600);
    std::ranges::generate(bytes, [&] { return random.byte(); });
    run(bytes, "random input " + std::to_string(i));
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenDepths, FuzzTest, testing::Values(8, 15, 16, 24, 32));

// In whatever state the commands before it have left.
TEST_F(GlTest, EveryCommandTakesAnyArguments) {
  Input random = Input::fromSeed(1);
  Client client(random, 20);
  for (int slot = static_cast<int>(kFirstCommand); slot <= static_cast<int>(kLastCommand); ++slot) {
    if (slot % 4 == 1) open({.doubleBuffer = true, .depth = 24, .stencil = 8, .accum = true}, 12, 12);
    client.refresh();
    int made = 0;
    for (int i = 0; i < 12; ++i) made += issue(client, static_cast<Command>(slot));
    issue(client, Command::EndList);
    issue(client, Command::End);
    issue(client, Command::RenderMode, {GL_RENDER});
    EXPECT_GT(made, 0) << "Slot " << slot;
  }
  closeAll();
}

// A row that a shorter family shadows, or that names no command, would leave its commands to wild arguments.
TEST(CommandRules, EachRuleServesACommand) {
  std::vector<std::string_view> names;
#define ZEL_NAME(slot, name, listMode, Result, parameters) names.push_back(#name);
  ZEL_GL_CORE_COMMANDS(ZEL_NAME)
  ZEL_GL_EXTENSION_COMMANDS(ZEL_NAME)
#undef ZEL_NAME
  for (const Rule& rule : allRules()) {
    EXPECT_TRUE(std::ranges::any_of(names, [&](std::string_view name) { return &ruleFor(name) == &rule; }))
        << rule.family;
  }
}

}  // namespace
