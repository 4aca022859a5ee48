// Programs in C that use the plain Win32 names build unchanged, and get what the A forms give.
#include "host/machine_test.h"

extern "C" int runWindowCodeWithPlainNames();
extern "C" int runSystemCodeWithPlainNames();

namespace {

using PlainNamesTest = MachineTest;

TEST_F(PlainNamesTest, WindowsAndTheirMessages) {
  EXPECT_EQ(runWindowCodeWithPlainNames(), 0) << "the line of plain_names.c that got a wrong answer";
}

TEST_F(PlainNamesTest, TheSystemTheRegistryFilesAndBitmaps) {
  zelhost::setRegistryValue("Software\\PlainNames", "Answer", 42);
  EXPECT_EQ(runSystemCodeWithPlainNames(), 0) << "the line of plain_names.c that got a wrong answer";
  EXPECT_NE(zelhost::takeDebugOutput().find("plain names\n"), std::string::npos);
}

}  // namespace
