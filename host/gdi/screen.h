// The screen as GDI sees it. Both functions need the machine lock.
#pragma once

#include "gdi/objects.h"

namespace zelhost {

// The screen, once the chip has drawn all that was submitted to it.
Canvas settledScreen();

// What an 8-bit screen shows for each value: a 3-3-2 ramp until a program realizes its own palette.
ColorTable& systemPalette();

}  // namespace zelhost
