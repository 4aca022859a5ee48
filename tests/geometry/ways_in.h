// The ways in which the same vertices can reach the pipeline, for tests that expect one result of all.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/feedback_capture.h"

struct MeshVertex {
  GLfloat position[3];
  GLfloat color[3] = {1, 1, 1};
  GLfloat normal[3] = {0, 0, 1};
  GLboolean edge = GL_TRUE;
};

using Mesh = std::vector<MeshVertex>;

enum class Way { kCommands, kArrayElement, kDrawArrays, kDrawElements, kLockedArrays, kLockedElements };

inline constexpr Way kEveryWay[] = {Way::kCommands,     Way::kArrayElement, Way::kDrawArrays,
                                    Way::kDrawElements, Way::kLockedArrays, Way::kLockedElements};

// Generated routines, the table-driven procedures, and primitive assembly in place of the vertex cache.
inline std::vector<Platform> vertexPlatforms() {
  return {{},
          {.environment = {{"__GL_DISABLE_OG_VARRAY", "1"}, {"__GL_DISABLE_OG_VCACHE", "1"}}},
          {.environment = {{"__GL_VCACHE", "0"}}}};
}

inline void lockArrays(GLint first, GLsizei count) {
  extension<void(GLint, GLsizei)>("glLockArraysEXT")(first, count);
}

inline void unlockArrays() { extension<void()>("glUnlockArraysEXT")(); }

inline void pointArraysAt(const MeshVertex* mesh) {
  glVertexPointer(3, GL_FLOAT, sizeof *mesh, mesh->position);
  glColorPointer(3, GL_FLOAT, sizeof *mesh, mesh->color);
  glNormalPointer(GL_FLOAT, sizeof *mesh, mesh->normal);
  glEdgeFlagPointer(sizeof *mesh, &mesh->edge);
  for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_EDGE_FLAG_ARRAY}) {
    glEnableClientState(array);
  }
}

// Arrays start a few elements in, index lists run backwards, and nothing lies behind the last element.
inline void drawMesh(Way way, GLenum mode, const Mesh& mesh) {
  constexpr int kFirst = 5;
  const int count = mesh.size();
  const bool indexed = way == Way::kDrawElements || way == Way::kLockedElements;
  const bool locked = way == Way::kLockedArrays || way == Way::kLockedElements;

  GuardedBuffer<MeshVertex> elements(kFirst + count);
  GuardedBuffer<GLushort> indices(count);
  for (int i = 0; i < count; ++i) {
    indices[i] = kFirst + (indexed ? count - 1 - i : i);
    elements[indices[i]] = mesh[i];
  }
  pointArraysAt(elements.data());
  if (locked) lockArrays(kFirst, count);

  if (indexed) {
    glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices.data());
  } else if (way == Way::kDrawArrays || locked) {
    glDrawArrays(mode, kFirst, count);
  } else {
    glBegin(mode);
    for (int i = 0; i < count; ++i) {
      if (way == Way::kArrayElement) {
        glArrayElement(kFirst + i);
        continue;
      }
      glColor3fv(mesh[i].color);
      glNormal3fv(mesh[i].normal);
      glEdgeFlag(mesh[i].edge);
      glVertex3fv(mesh[i].position);
    }
    glEnd();
  }
  if (locked) unlockArrays();
}

// Counterclockwise around the middle of a 32-pixel window. Vertex i lies at depth i / 256.
inline Mesh ringOf(int count, double radius) {
  Mesh mesh;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * (i + 0.3) / count;
    mesh.push_back(
        {{GLfloat(16 + radius * std::cos(angle)), GLfloat(16 + radius * std::sin(angle)), i / 256.0f}});
  }
  return mesh;
}
