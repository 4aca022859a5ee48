// Fills a context's two dither tables for the place of its window in the buffers, so that the picture in a
// window does not change when it moves.
#include "fastraster/dither_tables.h"

#include "fastraster/machine.h"

namespace {

constexpr uint32_t kLevelStep = 0x10000 / kDitherLevels;

}  // namespace

void __glFRTurnDitherTables(GlFastRasterMachine* machine, GLint cornerX, GLint cornerY) {
  // A leftward span negates its x, so its entry i belongs to the pixel at -i.
  for (const int direction : {1, -1}) {
    GlFRDitherTable& table = machine->ditherTables[direction < 0];
    for (int y = 0; y < kDitherSize; ++y) {
      for (int i = 0; i < kDitherRowLength; ++i) {
        table[y * kDitherRowLength + i] =
            __glDitherTable[ditherIndex(direction * i - cornerX, y - cornerY)] * kLevelStep;
      }
    }
  }
}
