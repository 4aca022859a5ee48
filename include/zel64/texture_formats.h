// The chip's texture format codes, which go into the low byte of the texture-control register.
// These values are placeholders: a real chip needs its maker's codes here.
#pragma once

namespace zel64 {

enum TextureFormat : int {
  kTextureFormatNone = -1,  // not a code: the chip cannot sample such a texture
  kTextureFormatIndex8 = 1,
  kTextureFormatA1R5G5B5 = 2,
  kTextureFormatR5G6B5 = 3,
  kTextureFormatA4R4G4B4 = 4,
  kTextureFormatA8R8G8B8 = 5,
};

}  // namespace zel64
