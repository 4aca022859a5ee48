// The microcode of the setup engine's three pipes, which the driver carries as opaque data.
// The files beside this one hold placeholders: a real chip needs its maker's bytes there.
#pragma once

#include <cstdint>

#include "zel64/dma.h"

extern const uint8_t vexaTriTextureGouraudZ16[zel64::kPipeLayouts[zel64::kPipeTriangles].codeBytes];
extern const uint8_t vexaTriTextureGouraudZ16Alpha[zel64::kPipeLayouts[zel64::kPipeAlphaTriangles].codeBytes];
extern const uint8_t vexaLineAntialiasGouraudZ16Alpha[zel64::kPipeLayouts[zel64::kPipeLines].codeBytes];
