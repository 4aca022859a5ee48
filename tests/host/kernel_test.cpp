// Thread blocks, locks, memory, and the runtime's behaviour while it has no driver.
#include <thread>

#include "host/machine_test.h"

namespace {

using KernelTest = MachineTest;

// As the driver reads it: through the block's own address, with no call.
void* readSlot(size_t slotsOffset, DWORD index) {
  char* block;
  asm volatile("movl %%fs:0x18, %0" : "=r"(block) : : "memory");
  return reinterpret_cast<void**>(block + slotsOffset)[index];
}

TEST_F(KernelTest, EachThreadHasItsOwnSlotsWhereItsFamilyKeepsThem) {
  for (const auto& [family, offset] :
       {std::pair(zelhost::WindowsFamily::kNt, 0xE10), {zelhost::WindowsFamily::k95, 0x88}}) {
    restart({.family = family});
    int mine, theirs;
    const DWORD index = TlsAlloc();
    TlsSetValue(index, &mine);
    SetLastError(7);
    std::thread([&] {
      EXPECT_EQ(TlsGetValue(index), nullptr);
      TlsSetValue(index, &theirs);
      EXPECT_EQ(readSlot(offset, index), &theirs);
    }).join();
    EXPECT_EQ(readSlot(offset, index), &mine);
    EXPECT_EQ(GetLastError(), 7u);
    TlsFree(index);
  }
}

TEST_F(KernelTest, CriticalSectionsNestAndExclude) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  int total = 0;
  const auto add = [&] {
    for (int i = 0; i < 200; ++i) {
      EnterCriticalSection(&section);
      EnterCriticalSection(&section);
      const int seen = total;
      LeaveCriticalSection(&section);
      Sleep(0);
      total = seen + 1;
      LeaveCriticalSection(&section);
    }
  };
  { const std::jthread threads[] = {std::jthread(add), std::jthread(add), std::jthread(add)}; }
  EXPECT_EQ(total, 600);
  DeleteCriticalSection(&section);
}

TEST_F(KernelTest, MisuseIsReportedAsAFault) {
  void* block = GlobalAlloc(GPTR, 10);
  EXPECT_EQ(zelhost::ledger(), (zelhost::Ledger{{"heap block", 1}, {"heap byte", 10}}));
  GlobalFree(block);
  GlobalFree(block);

  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_EQ(zelhost::takeFaults().size(), 3u);
}

TEST_F(KernelTest, OnlyThePlannedCallsFail) {
  zelhost::failCall(zelhost::Call::kGlobalAlloc, {.after = 1, .times = 2});
  for (const bool succeeds : {true, false, false, true}) {
    void* block = GlobalAlloc(GPTR, 1);
    EXPECT_EQ(block != nullptr, succeeds);
    GlobalFree(block);
  }
  EXPECT_TRUE(zelhost::stopFailing(zelhost::Call::kGlobalAlloc));
}

TEST_F(KernelTest, ProtectionChangesPageByPage) {
  auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(pages + 5000, 1, PAGE_NOACCESS, &old));
  EXPECT_EQ(old, DWORD{PAGE_READWRITE});
  EXPECT_FALSE(IsBadCodePtr(reinterpret_cast<FARPROC>(pages + 4095)));
  EXPECT_TRUE(IsBadCodePtr(reinterpret_cast<FARPROC>(pages + 4096)));
  EXPECT_FALSE(VirtualProtect(pages + 4096, 4097, PAGE_READWRITE, &old));
  EXPECT_TRUE(VirtualFree(pages, 0, MEM_RELEASE));
}

TEST_F(KernelTest, CommandsWithoutAContextDoNothingAndPopTheirArguments) {
  for (int i = 0; i < 200000; ++i) glOrtho(0, 1, 0, 1, 0, 1);  // More than a stack could hold.
  EXPECT_EQ(glGetString(GL_VENDOR), nullptr);
  EXPECT_EQ(glGenLists(1), 0u);
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_NE(GetProcAddress(GetModuleHandleA("OPENGL32.DLL"), "wglSwapBuffers"), nullptr);
}

}  // namespace
