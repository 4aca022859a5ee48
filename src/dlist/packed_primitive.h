// A whole glBegin ... glEnd of three-dimensional vertices, each with the same attributes.
#pragma once

#include <GL/gl.h>

#include <array>

#include "geometry/vertex_cache.h"

struct GlPackedPrimitive {
  GLenum mode;
  GLint vertexCount;
  GLfloat boxMin[3], boxMax[3];

  // One block, which starts with the vertices. An attribute that was not given is null.
  GLfloat* vertices;   // x, y, z
  GLfloat* colors;     // r, g, b
  GLfloat* normals;    // x, y, z
  GLfloat* texcoords;  // s, t
};

// The procedures that fill the vertex cache from a packed primitive, indexed by the attributes that the
// state needs: kArrayNormal, kArrayColor and kArrayTexCoord.
extern const std::array<GlPackedPrimitiveProc, 8> DLOProcs;
