// Sets the scene for a run, takes steps until the input is used up, and checks what the run left behind.
#include "interpreter.h"

#include <zelhost_chip.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <string>

#include "commands.h"
#include "desktop.h"
#include "scenes.h"

using enum Command;

namespace {

struct FpuState {
  uint16_t control, stackTop;

  bool operator==(const FpuState&) const = default;
};

FpuState fpuState() {
  constexpr uint16_t kTopField = 0x3800;
  FpuState state;
  asm volatile("fnstcw %0\n\tfnstsw %1" : "=m"(state.control), "=m"(state.stackTop));
  state.stackTop &= kTopField;
  return state;
}

std::vector<uint32_t> wholeScreen() {
  const zelhost::DisplayMode mode = zelhost::displayMode();
  return zelhost::readScreenValues({0, 0, mode.width, mode.height});
}

// A switch that the fuzzer was started with holds for every input, so that a run can stay on one path. The
// input's choice is read all the same, so that the input takes the same steps either way.
void setSwitch(const char* name, bool on, bool overwrite) {
  static std::map<std::string, bool> given;  // Whether the environment had the switch before the first input.
  const auto [entry, first] = given.try_emplace(name, std::getenv(name) != nullptr);
  if (!entry->second) setenv(name, on ? "1" : "0", overwrite);
}

void configure(Input& input, zelhost::GuardPages guard) {
  zelhost::resetControls();
  zelhost::guardBlocks(guard);
  for (const char* name : {"__GL_DISABLE_OG", "__GL_DISABLE_OG_VARRAY", "__GL_DISABLE_OG_VCACHE",
                           "__GL_GENERIC_SETUP", "__GL_GENERIC_STORE", "__GL_DISABLE_FASTPATH"}) {
    // The fast rasterizer reads its switches once for the process, so the first setting stands.
    const bool readForEachContext = std::string_view(name).starts_with("__GL_DISABLE_OG_V");
    setSwitch(name, input.oneIn(6), readForEachContext);
  }
  setSwitch("__GL_VCACHE", !input.oneIn(6), true);
  if (input.oneIn(8)) zelhost::chipSettings().dmaBufferWords = 1024;
}

struct Application {
  explicit Application(Input& input) : client(input, 1 + (input.byte() + 40) % 128), desktop(client) {}

  Client client;
  Desktop desktop;
};

void step(Application& application);

// What a step opens, it nearly always closes again a few steps on.
void closeLater(Application& application, int mostSteps, Command closing,
                std::initializer_list<double> given = {}) {
  Input& input = application.client.input;
  for (int steps = input.below(mostSteps + 1); steps > 0; --steps) step(application);
  if (!input.oneIn(32)) issue(application.client, closing, given);
}

template <Command kOpening, int kMostSteps, Command kClosing>
void stepsBetween(Application& application) {
  issue(application.client, kOpening);
  closeLater(application, kMostSteps, kClosing);
}

void stepsInList(Application& application) {
  stepsBetween<NewList, 5, EndList>(application);
  issue(application.client, CallList);
}

void stepsInRenderMode(Application& application) {
  enterRenderMode(application.client);
  closeLater(application, 5, RenderMode, {GL_RENDER});
}

void actOnDesktop(Application& application) { application.desktop.act(); }

template <void (*kScene)(Client&)>
void play(Application& application) {
  kScene(application.client);
}

template <Command kFirst, Command kLast = kFirst>
void command(Application& application) {
  issueAny(application.client, kFirst, kLast);
}

struct Step {
  int weight;
  void (*take)(Application& application);
};

// clang-format off
constexpr Step kSteps[] = {
    {13, play<drawPrimitive>},
    {1, play<sweepKernels>},  // Weighs what drawing gave up: a new total would send kept inputs down other steps.
    {4, play<drawFromArrays>},
    {3, play<drawImage>},
    {1, play<drawMesh>},
    {4, play<defineTexture>},
    {1, play<generateCoordinates>},
    {2, play<setLighting>},
    {6, play<setFragmentState>},
    {2, play<setTransformation>},
    {3, play<makeVisible>},
    {2, play<listAnyCommands>},
    {3, play<issueAnyCommands>},
    {5, actOnDesktop},
    {1, stepsInList},
    {1, stepsBetween<PushAttrib, 4, PopAttrib>},
    {1, stepsBetween<Begin, 2, End>},
    {1, stepsInRenderMode},
    {2, command<Enable>},
    {1, command<Disable>},
    {1, command<Clear>},
    {1, command<Accum>},
    {1, command<DrawBuffer>},
    {1, command<Viewport>},
    {1, command<kFirstCommand, kLastCommand>},
    {4, command<kFirstPlainCommand, kLastCommand>},
};
// clang-format on

void step(Application& application) {
  constexpr int kTotalWeight =
      std::transform_reduce(std::begin(kSteps), std::end(kSteps), 0, std::plus(), std::mem_fn(&Step::weight));
  int choice = application.client.input.below(kTotalWeight);
  for (const Step& row : kSteps) {
    choice -= row.weight;
    if (choice < 0) return row.take(application);
  }
}

}  // namespace

std::vector<std::string> interpret(std::span<const uint8_t> bytes, zelhost::GuardPages guard) {
  Input input(bytes);
  configure(input, guard);
  zelhost::Ledger before = zelhost::ledger();
  const std::vector<uint32_t> screen = wholeScreen();
  const FpuState fpu = fpuState();

  bool intact = true, mayLeak = false;
  {
    Application application(input);
    while (intact && !input.exhausted()) {
      step(application);
      intact = fpuState() == fpu && zelhost::locksHeld() == 0;
    }
    mayLeak = application.desktop.usedBitmap();
  }

  std::vector<std::string> faults = zelhost::takeFaults();
  if (fpuState() != fpu) faults.push_back("the FPU's control word or stack has changed");
  if (zelhost::locksHeld() != 0) faults.push_back("a lock is still held");
  // No sanitizer sees what generated code or the chip stores. The desktop repaints only what windows leave.
  if (const std::vector<uint32_t> now = wholeScreen(); now != screen) {
    const auto first = std::ranges::mismatch(now, screen).in1 - now.begin();
    const int width = zelhost::displayMode().width;
    faults.push_back("something was drawn outside its window, first at (" + std::to_string(first % width) +
                     ", " + std::to_string(first / width) + ") from the screen's top left");
  }
  for (const auto& [kind, count] : zelhost::ledger()) {
    if (count > before[kind] && !mayLeak && kind != "file") faults.push_back("leaked: " + kind);
  }
  return faults;
}
