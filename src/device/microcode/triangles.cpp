// The pipe for triangles without alpha.
// A placeholder of the right size: a real chip needs its maker's 1,208 bytes here.

#include "device/microcode/pipes.h"

const uint8_t vexaTriTextureGouraudZ16[] = "placeholder: triangle pipe";
