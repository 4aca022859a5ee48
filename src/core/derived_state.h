// The words that tie state setters to validation: what has changed, and what it all comes to.
#pragma once

#include <GL/gl.h>

enum GlBeginMode : GLuint {
  kOutsideBegin,
  kInsideBegin,
  kNeedsValidation,  // Outside, and the next drawing command must validate first.
};

enum GlDirtyBits : GLuint {
  kDirtyGeneric = 0x001,
  kDirtyLine = 0x002,
  kDirtyPolygon = 0x004,
  kDirtyPoint = 0x008,
  kDirtyPixel = 0x010,
  kDirtyLight = 0x020,
  kDirtyPolygonStipple = 0x040,  // The pattern has yet to be converted.
  kDirtyDepth = 0x080,
  kDirtyScissor = 0x100,
  kDirtyVertexArray = 0x200,
  kDirtyModelView = 0x400,
  kDirtyAll = 0x7FF,
};

// Lookup tables that must be rebuilt.
enum GlDirtyTables : GLuint {
  kDirtyAlphaFunc = 0x1,
  kDirtyStencilFunc = 0x2,
  kDirtyStencilOp = 0x4,
  kDirtyAllTables = 0x7,
};

struct GlDirtyMask {
  GLuint state;   // GlDirtyBits
  GLuint tables;  // GlDirtyTables
};

// What is in effect, as opposed to enabled: no depth test without a depth buffer, and so on.
enum GlModeFlags : GLuint {
  kModeRgb = 0x1,
  kModeSmoothColor = 0x2,  // Colours are interpolated: smooth shading, or per-vertex fog.
  kModeDepthTest = 0x4,
  kModeTexture = 0x8,
  kModePolygonStipple = 0x10,
  kModeStencilTest = 0x20,
  kModeDither = 0x40,
  kModeLogicOp = 0x80,
  kModeBlend = 0x100,
  kModeAlphaTest = 0x200,
  kModeTwoSided = 0x400,
  kModeWriteMask = 0x800,
  kModeSlowFog = 0x1000,   // Applied to each fragment.
  kModeCheapFog = 0x2000,  // Folded into the vertex colours.
  kModeDepthIterate = 0x4000,
  kModeLineStipple = 0x8000,
  kModeCullFace = 0x10000,
  kModeSmoothShading = 0x20000,
  kModePolygonOffset = 0x100000,
  kModeDrawsFront = 0x400000,           // Pixel ownership must be tested.
  kModeTexturePerspective = 0x2000000,  // Also needed for the level of detail.
  kModeMipmap = 0x4000000,
  kModeAlphaNeeded = 0x8000000,
};
