// The pipe for smooth lines.
// A placeholder of the right size: a real chip needs its maker's 968 bytes here.

#include "device/microcode/pipes.h"

const uint8_t vexaLineAntialiasGouraudZ16Alpha[] = "placeholder: line pipe";
