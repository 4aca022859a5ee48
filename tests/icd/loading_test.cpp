// Loading and unloading the library, the threads that come and go meanwhile, and the log.

#include <filesystem>
#include <fstream>
#include <semaphore>
#include <sstream>

#include "icd/icd_test.h"
#include "icd/log.h"

namespace {

BOOL screenSaverActive() {
  // Preset so that a failed query reads as inactive and fails the test that expects it on.
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active;
}

TEST_F(IcdTest, FindsTheCurrentContextOnBothFamiliesOfWindows) {
  for (const auto family : {zelhost::WindowsFamily::kNt, zelhost::WindowsFamily::k95}) {
    Platform platform = smallScreen();
    platform.family = family;
    restart(platform);
    std::vector<DWORD> slots;
    // Slots taken before the driver loads, each holding a marker, so that the driver's own slot is
    // not the first. If it wrote to a wrong one, the check after drawing would find the marker
    // gone.
    for (int i = 0; i < 5; ++i) TlsSetValue(slots.emplace_back(TlsAlloc()), &slots);

    EXPECT_TRUE(showsScene(open(kDouble)));
    for (const DWORD slot : slots) EXPECT_EQ(TlsGetValue(slot), &slots);
  }
  EXPECT_TRUE(DRIVER(DrvValidateVersion)(0));
  EXPECT_FALSE(DRIVER(DrvValidateVersion)(2));
}

TEST_F(IcdTest, AFailedLoadLeavesNothingBehind) {
  for (const Call call : {Call::kGetVersionEx, Call::kTlsAlloc, Call::kGlobalAlloc, Call::kDirectDrawCreate,
                          Call::kCreateSurface, Call::kExtEscape}) {
    // Lets `after` calls succeed and fails the next: 0 fails the first call, 1 the second. The
    // loop ends once loading makes too few calls to reach the failure, so its last round checks a
    // complete load and unload.
    for (int after = 0;; ++after) {
      SCOPED_TRACE(testing::Message() << "call " << static_cast<int>(call) << " after " << after);
      restart(smallScreen());
      // Turned on beforehand, so that a load which switches it off without restoring it is
      // noticed.
      SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
      const zelhost::Ledger before = zelhost::ledger();
      failCall(call, {.after = after});
      const bool loaded = zelhost::loadDriver();
      // Tells whether the failure was really delivered; the load must fail in exactly those
      // rounds.
      const bool failed = stopFailing(call);
      EXPECT_EQ(loaded, !failed);

      zelhost::unloadDriver();
      EXPECT_EQ(zelhost::ledger(), before);
      EXPECT_TRUE(screenSaverActive());
      if (!failed) break;
    }
  }
}

TEST_F(IcdTest, RefusesToLoadWithoutASlotInTheThreadBlock) {
  restart(smallScreen());
  while (TlsAlloc() < TLS_MINIMUM_AVAILABLE - 1) continue;
  // Slots 0 to 63 are all taken. Windows keeps any further slot outside the thread block, and the
  // driver must refuse one of those.
  EXPECT_FALSE(zelhost::loadDriver());
}

TEST_F(IcdTest, ServesThreadsThatAreOlderOrYoungerThanTheLoad) {
  restart(smallScreen());
  // `started` proves that the older thread runs before the load; `loaded` holds it back until the
  // context is free to bind.
  std::binary_semaphore started(0), loaded(0);
  const auto draw = [this] {
    window().makeCurrent();
    // The picture from the thread before would otherwise still be there, and drawing nothing would
    // pass.
    clearTo(kBlack);
    EXPECT_TRUE(showsScene(window()));
    wglMakeCurrent(nullptr, nullptr);
  };
  std::thread older([&] {
    GetCurrentThreadId();
    started.release();
    loaded.acquire();
    draw();
  });
  started.acquire();

  open(kSingle);
  const auto unlockArrays = extension<void()>("glUnlockArraysEXT");
  // Released here, and at the end of each `draw`, because a context that is current on one thread
  // cannot be bound on another.
  wglMakeCurrent(nullptr, nullptr);
  loaded.release();
  older.join();
  onAnotherThread([&] {
    zelhost::loadDriver();
    unlockArrays();  // Harmless: the thread was given the stand-by context.
    draw();
  });
}

TEST_F(IcdTest, DeletingAContextAfterTheProcessHasDetachedSucceeds) {
  restart(smallScreen());
  const auto main = DRIVER(DllMain);
  const auto deleteContext = DRIVER(DrvDeleteContext);
  // Once detached, the entry accepts any handle, even 123, which was not created. After attaching
  // again, the same handle is refused.
  EXPECT_TRUE(main(nullptr, DLL_PROCESS_DETACH, nullptr));
  EXPECT_TRUE(deleteContext(123));
  EXPECT_TRUE(main(nullptr, DLL_PROCESS_ATTACH, nullptr));
  EXPECT_REFUSED(deleteContext(123), 6);
}

TEST_F(IcdTest, MessagesGoToTheLogFileOrElseToTheDebugger) {
  const std::string message = "WGL Message:System Error: (6):wglDeleteContext\n";
  const struct {
    const char* variable;
    DWORD registry;
    bool logged;
  } kCases[] = {{nullptr, 0, false}, {nullptr, 1, true}, {"0", 1, false}, {"2", 0, true}};

  // The environment variable wins over the registry in both directions: "0" turns logging off
  // despite a 1 there, and "2" turns it on despite a 0. Without the variable the registry decides.
  for (const auto& [variable, registry, logged] : kCases) {
    Platform platform = smallScreen();
    platform.registry = {{kOpenGlKey, "ErrorLog", registry}};
    if (variable) platform.environment = {{"__GL_ERROR_LOG", variable}};
    restart(platform);
    // No context has this handle, so the refusal produces the one message looked for below.
    EXPECT_REFUSED(DRIVER(DrvDeleteContext)(9), 6);

    std::stringstream file;
    file << std::ifstream("OGLError.txt").rdbuf();
    // Succeeds only if the file existed, and clears it away so that the next case starts without
    // one.
    EXPECT_EQ(std::filesystem::remove("OGLError.txt"), logged);
    EXPECT_EQ(file.str(), logged ? message : "");
    EXPECT_EQ(zelhost::takeDebugOutput(), logged ? "" : message);
  }
}

// The log has no file here, so every message goes to the debugger alone.
TEST_F(IcdTest, MessagesWithNumbersSpellThemOutInFull) {
  const struct {
    void (*report)();
    const char* line;
  } kCases[] = {
      {[] { __wglMessageArg("n", -2); }, "WGL Message:n: -2 (0xfffffffe)\n"},
      {[] { __wglMessageArg2("ab", 1, 0xA0B0C0D0); }, "WGL Message:ab: 0x00000001 0xa0b0c0d0\n"},
      {[] { __wglMessageArg3("abc", 1, 2, 3); }, "WGL Message:abc: 0x00000001 0x00000002 0x00000003\n"},
      {[] { __wglMessageArg4("abcd", 0, 0, 0, ~0u); },
       "WGL Message:abcd: 0x00000000 0x00000000 0x00000000 0xffffffff\n"},
      {[] { __wglMessageFloat("f", -1.5f); }, "WGL Message:f: -1.500000 (bfc00000)\n"},
      {[] { __wglError("e"); }, "OGL ERR:e\n"},
  };
  // Reading the debug output also empties it, so each line is compared on its own.
  for (const auto& [report, line] : kCases) {
    report();
    EXPECT_EQ(zelhost::takeDebugOutput(), line);
  }

  // A text too long for one message is cut, never written past the end.
  __wglMessageArg(std::string(300, 'x').c_str(), 7);
  // There is room for 255 characters. The prefix takes 12, which leaves 243 for the text; the
  // number and the newline are lost.
  EXPECT_EQ(zelhost::takeDebugOutput(), "WGL Message:" + std::string(255 - 12, 'x'));
}

}  // namespace
