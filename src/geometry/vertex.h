// The record that every vertex lives in, whatever its source. Only clip coordinates and the clip code
// are computed when it is given; the rest is completed later, for primitives that survive rejection.
#pragma once

#include <GL/gl.h>

#include <cstddef>

struct GlCoord {
  GLfloat x, y, z, w;  // Texture coordinates keep s, t, r, q here.

  GLfloat* data() { return &x; }
  const GLfloat* data() const { return &x; }
};

struct GlColor {
  GLfloat r, g, b, a;  // A colour index is kept in `r`.

  GLfloat* data() { return &r; }
  const GLfloat* data() const { return &r; }
};

enum GlVertexFlags : GLuint {
  // Which attributes are complete. The same bits say which ones a later stage needs.
  kHasFrontColor = 0x01,
  kHasBackColor = 0x02,
  kHasTexture = 0x04,
  kHasNormal = 0x08,
  kHasEye = 0x10,
  kHasClip = 0x20,
  kHasFog = 0x40,

  kEdgeFlag = 0x1000,      // The polygon edge that starts here is a boundary.
  kVertexCulled = 0x2000,  // By GL_CULL_VERTEX_EXT. Takes the clipping path like a clip code.

  // How many coordinates were given. Vertices made by clipping have no size and need no validation.
  kVertexSize2 = 0x4000,
  kVertexSize3 = 0x8000,
  kVertexSize4 = 0xC000,
  kVertexSizeBits = 0xC000,

  kClipLeft = 0x010000,    // x < -w
  kClipRight = 0x020000,   // x > w
  kClipBottom = 0x040000,  // y < -w
  kClipTop = 0x080000,     // y > w
  kClipNear = 0x100000,    // z < -w
  kClipFar = 0x200000,     // z > w
  kClipUser0 = 0x400000,   // Shifted left by the plane's number.
  kClipFrustumBits = 0x3F0000,
  kClipCodeBits = 0xFFFF0000,
  kClipOrCullBits = kClipCodeBits | kVertexCulled,
};

inline constexpr int kVertexSizeShift = 14;
inline constexpr int kClipFrustumShift = 16;
inline constexpr int kClipUserShift = 22;

constexpr GLuint vertexSizeFlag(int coordinates) { return GLuint(coordinates - 1) << kVertexSizeShift; }
constexpr GLuint vertexSizeCode(GLuint flags) { return (flags & kVertexSizeBits) >> kVertexSizeShift; }

struct GlVertex {
  GlCoord object;
  GlCoord normal;  // As a plane through the vertex. Taken into eye space in place.
  GlCoord clip;
  GLuint flags;    // GlVertexFlags
  GlColor* color;  // What the rasterizer uses; usually one of `colors`.
  GLfloat fog;     // The fog factor, 1 being no fog.
  GlCoord window;  // x and y carry the window bias; w is 1 / clip w, or 0 when that is 0.
  GlCoord eye;
  GlCoord texture;
  GlColor colors[2];  // Indexed by GlFace; 0 to 255 on every visual.
  GLuint padding;     // Rounds the record up to a multiple of 16 bytes.
};

// Generated code addresses these records.
static_assert(sizeof(GlVertex) == 144);
static_assert(offsetof(GlVertex, flags) == 48 && offsetof(GlVertex, window) == 60);
static_assert(offsetof(GlVertex, colors) == 108);

enum GlFace : GLubyte {
  kFrontFace,
  kBackFace,
  kNoFace,  // As the cull face: culling is off.
};

// Copies a record. The copy's colour pointer aims at its own front colour.
inline void copyVertex(GlVertex* to, const GlVertex& from) {
  *to = from;
  to->color = &to->colors[kFrontFace];
}

// The attributes, as GlVertexFlags, that the current state needs completed.
struct GlVertexNeeds {
  GLuint base;         // Of every vertex.
  GLuint face[2];      // Of a front-facing and of a back-facing primitive's vertices.
  GLuint smoothExtra;  // Of vertices that must be lit before a material changes under them.
};
