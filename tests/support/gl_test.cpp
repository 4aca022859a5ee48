// Keeps one machine running from test to test, since loading the driver is slow under emulation, and
// checks that each test leaves it as it found it.
#include "support/gl_test.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

// Outlives the fixtures, one of which exists per test. It holds the platform last started, whether
// boot() may keep it, and the ledger that checkForLeaks() compares against.
struct RunningMachine {
  Platform platform;
  bool reusable = false;
  bool checksLeaks = true;
  std::optional<zelhost::Ledger> afterLoad = {};
};

RunningMachine running;

void startMachine(const Platform& platform) {
  zelhost::restart({.screen = {platform.screenWidth, platform.screenHeight, platform.screenDepth},
                    .family = platform.family,
                    .agpMemory = platform.agpMemory});
  // The old platform's variables go first, since the environment belongs to the process and would
  // reach the next driver load. A name in both platforms ends with the new value.
  for (const auto& [name, value] : running.platform.environment) unsetenv(name.c_str());
  for (const auto& [name, value] : platform.environment) setenv(name.c_str(), value.c_str(), true);
  for (const auto& [key, name, value] : platform.registry) zelhost::setRegistryValue(key, name, value);
  // Must follow the loop that reads the old environment. The other fields return to their
  // defaults, so leak checks are on, reuse is off and the next load takes a new baseline.
  running = {.platform = platform};
}

void checkForLeaks() {
  if (!running.afterLoad || !running.checksLeaks) return;
  zelhost::Ledger now = zelhost::ledger();
  now.erase("file");  // The error log stays open until the process ends.
  if (now == running.afterLoad) return;

  // Any difference costs the machine its reuse, but only a count above the baseline fails the
  // test.
  running.reusable = false;
  for (const auto& [kind, count] : now) {
    EXPECT_LE(count, (*running.afterLoad)[kind]) << "Leaked: " << kind;
  }
  // The new baseline keeps one leak from being reported again by the next closeAll().
  running.afterLoad = now;
}

const char* errorName(GLenum error) {
  constexpr const char* kNames[] = {"GL_INVALID_ENUM",   "GL_INVALID_VALUE",   "GL_INVALID_OPERATION",
                                    "GL_STACK_OVERFLOW", "GL_STACK_UNDERFLOW", "GL_OUT_OF_MEMORY"};
  if (error == GL_NO_ERROR) return "GL_NO_ERROR";
  // GLenum is unsigned, so a value below GL_INVALID_ENUM wraps to a huge index and fails the bound
  // too. 0x0502 gives index 2, GL_INVALID_OPERATION.
  return error - GL_INVALID_ENUM < std::size(kNames) ? kNames[error - GL_INVALID_ENUM] : "no GL error at all";
}

}  // namespace

testing::AssertionResult glErrorIs(GLenum expected) {
  const GLenum actual = glGetError();
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got " << errorName(actual) << ", not " << errorName(expected);
}

GlTest::GlTest() { zelhost::resetControls(); }

GlTest::~GlTest() {
  // Planned failures end before closeAll(), so that they cannot strike the calls that clean up.
  for (int call = 0; call < static_cast<int>(zelhost::Call::kCount); ++call) {
    zelhost::stopFailing(static_cast<zelhost::Call>(call));
  }
  closeAll();
  EXPECT_EQ(zelhost::locksHeld(), 0);
  for (const std::string& fault : zelhost::takeFaults()) ADD_FAILURE() << "Fault: " << fault;
  // Comes last so that a leak, lock or fault found just above also gives the next test a new
  // machine.
  if (HasFailure()) running.reusable = false;
}

void GlTest::boot(const Platform& platform) {
  closeAll();
  const zelhost::DisplayMode screen = {platform.screenWidth, platform.screenHeight, platform.screenDepth};
  // Read after closeAll(), whose leak check may clear `reusable`. The screen is compared
  // separately because a test can change the display mode while the recorded platform stays equal.
  if (!running.reusable || running.platform != platform || zelhost::displayMode() != screen) {
    startMachine(platform);
    running.reusable = true;
  }
  // Set before loadDriver(), which would otherwise call boot() again without end.
  booted_ = true;
  loadDriver();
}

void GlTest::restart(const Platform& platform) {
  closeAll();
  startMachine(platform);
  zelhost::resetControls();
  booted_ = true;
}

void GlTest::loadDriver() {
  if (!booted_) return boot({});
  if (!zelhost::loadDriver()) throw std::runtime_error("No driver\n" + zelhost::takeDebugOutput());
  // Only the first load sets the baseline. Later calls come with windows open, which would then
  // pass as part of it.
  if (!running.afterLoad) running.afterLoad = zelhost::ledger();
}

TestWindow& GlTest::open(const Format& format, int width, int height) {
  closeAll();
  return addWindow(format, {.width = width, .height = height});
}

TestWindow& GlTest::addWindow(const Format& format, const Placement& placement) {
  loadDriver();
  return *windows_.emplace_back(std::make_unique<TestWindow>(format, placement));
}

TestBitmap& GlTest::addBitmap(const Format& format, int width, int height, int bitsPerPixel, bool topDown) {
  loadDriver();
  allowLeaks();
  return *bitmaps_.emplace_back(std::make_unique<TestBitmap>(format, width, height, bitsPerPixel, topDown));
}

void GlTest::closeAll() {
  // Windows close newest first, so a child goes before the parent it was opened in.
  bitmaps_.clear();
  while (!windows_.empty()) windows_.pop_back();
  checkForLeaks();
}

void GlTest::allowLeaks() {
  // Booting later would reset both flags through startMachine().
  if (!booted_) boot({});
  running.checksLeaks = false;
  running.reusable = false;
}

Image GlTest::image() {
  window().present();
  return window().onScreen();
}

Color GlTest::pixel(int x, int y) {
  window().present();
  const RECT rect = window().screenRect();
  // Screen rows run downwards and GL's upwards. In a window 32 high with its top at 23, the bottom
  // is 55, so y = 4 reads screen row 50.
  return readScreen({rect.left + x, rect.bottom - y - 1, rect.left + x + 1, rect.bottom - y}).at(0, 0);
}

uint32_t GlTest::pixelValue(int x, int y) {
  window().present();
  return window().valueOnScreen(x, y);
}
