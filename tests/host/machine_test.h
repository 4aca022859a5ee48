// The fixture for tests of the stand-in itself: a fresh machine without the driver, which must end with
// nothing alive and no fault left untaken.
#pragma once

#include "support/gl_test.h"

class MachineTest : public GlTest {
 protected:
  MachineTest() { restart(); }
  ~MachineTest() override { EXPECT_EQ(zelhost::ledger(), zelhost::Ledger()); }
};
