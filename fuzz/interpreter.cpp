// Sets the scene for a run, takes steps until the input is used up, and checks what the run left behind.
#include "interpreter.h"

#include <zelhost_chip.h>

#include <cstdlib>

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

void configure(Input& input) {
  zelhost::resetControls();
  for (const char* name : {"__GL_DISABLE_OG", "__GL_DISABLE_OG_VARRAY", "__GL_DISABLE_OG_VCACHE",
                           "__GL_GENERIC_SETUP", "__GL_GENERIC_STORE", "__GL_DISABLE_FASTPATH"}) {
    setenv(name, input.oneIn(6) ? "1" : "0", true);
  }
  setenv("__GL_VCACHE", input.oneIn(6) ? "0" : "1", true);
  if (input.oneIn(8)) zelhost::chipSettings().dmaBufferWords = 1024;
}

class Application {
 public:
  explicit Application(Input& input)
      : input_(input), client_(input, 1 + (input.byte() + 40) % 128), desktop_(client_) {}

  void step();
  bool mayLeak() const { return desktop_.usedBitmap(); }

 private:
  void takeSteps(int most);

  Input& input_;
  Client client_;
  Desktop desktop_;
};

// Nearly all that a step opens, it closes again a few steps on.
void Application::takeSteps(int most) {
  for (int steps = input_.below(most + 1); steps > 0; --steps) step();
}

void Application::step() {
  const auto inside = [&](int steps, Command closing, std::initializer_list<double> given = {}) {
    takeSteps(steps);
    if (!input_.oneIn(32)) issue(client_, closing, given);
  };
  // clang-format off
  switch (input_.below(40)) {
    case 0: case 1: case 2: case 3: case 4: case 5: return drawPrimitive(client_);
    case 6: case 7: return drawFromArrays(client_);
    case 8: case 9: return drawImage(client_);
    case 10: return drawMesh(client_);
    case 11: case 12: return defineTexture(client_);
    case 13: return setLighting(client_);
    case 14: case 15: case 16: return setFragmentState(client_);
    case 17: return makeVisible(client_);
    case 18: case 19: case 20: return desktop_.act();
    case 21: case 22: issue(client_, input_.oneOf({Enable, Enable, Disable, Clear, CallList, Accum})); return;
    case 23: issue(client_, NewList); inside(5, EndList); issue(client_, CallList); return;
    case 24: issue(client_, PushAttrib); return inside(4, PopAttrib);
    case 25:
      if (input_.oneIn(2)) { issue(client_, Begin); return inside(2, End); }
      enterRenderMode(client_);
      return inside(5, RenderMode, {GL_RENDER});
    case 26: case 27: return setTransformation(client_);
    case 28: return generateCoordinates(client_);
    case 29: case 30: return listAnyCommands(client_);
    case 31: case 32: case 33: return issueAnyCommands(client_);
    case 34: issue(client_, DrawBuffer, {double(input_.oneOf({GL_FRONT, GL_BACK}))}); return;
    case 35: return issueAny(client_, kFirstCommand, kLastCommand);
    default: return issueAny(client_, ClipPlane, kLastCommand);
  }
  // clang-format on
}

}  // namespace

std::vector<std::string> interpret(std::span<const uint8_t> bytes) {
  Input input(bytes);
  configure(input);
  zelhost::Ledger before = zelhost::ledger();
  const std::vector<uint32_t> screen = wholeScreen();
  const FpuState fpu = fpuState();

  bool intact = true, mayLeak = false;
  {
    Application application(input);
    while (intact && !input.exhausted()) {
      application.step();
      intact = fpuState() == fpu && zelhost::locksHeld() == 0;
    }
    mayLeak = application.mayLeak();
  }

  std::vector<std::string> faults = zelhost::takeFaults();
  if (fpuState() != fpu) faults.push_back("the FPU's control word or stack has changed");
  if (zelhost::locksHeld() != 0) faults.push_back("a lock is still held");
  // No sanitizer sees what generated code or the chip stores. The desktop repaints only what windows leave.
  if (wholeScreen() != screen) faults.push_back("something was drawn outside its window");
  for (const auto& [kind, count] : zelhost::ledger()) {
    if (count > before[kind] && !mayLeak && kind != "file") faults.push_back("leaked: " + kind);
  }
  return faults;
}
