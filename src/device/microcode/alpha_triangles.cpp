// The pipe for triangles with alpha.
// A placeholder of the right size: a real chip needs its maker's 1,256 bytes here.

#include "device/microcode/pipes.h"

const uint8_t vexaTriTextureGouraudZ16Alpha[] = "placeholder: alpha triangle pipe";
