// Workloads whose cost lies in the vertices and the calls. Their triangles go to a chip that discards them.
#include <bit>
#include <cmath>
#include <vector>

#include "workloads.h"

namespace {

// Builds lit meshes and tiny display lists, and wraps each way of submitting them in a workload.
// Preparing one needs a current context: it sets GL state, builds the vertex data or lists, and
// returns a closure that draws a single frame. A closure that reads a mesh shares ownership of it,
// so the arrays outlive the preparation.
const Stage kChipStage = {.format = {.doubleBuffer = true, .depth = 16}};

// A rippled square, which is drawn as one strip for each row.
class Mesh {
 public:
  // Rounds to the nearest square: 1000 gives a side of 32, so 1024 vertices. A side of 64 gives 63
  // strips of 128 vertices.
  explicit Mesh(int vertexCount) : side_(static_cast<int>(std::lround(std::sqrt(vertexCount)))) {
    for (int i = 0; i < side_ * side_; ++i) {
      const GLfloat x = 500.0f * (i % side_) / side_, y = 500.0f * (i / side_) / side_;
      grid_.push_back({{std::sin(x) * 0.6f, 0, 0.8f}, {x - 250, y - 250, std::cos(x) - 300}});
    }
    for (int row = 0; row + 1 < side_; ++row) {
      for (int i = 0; i < 2 * side_; ++i) strips_.push_back(grid_[stripIndex(row, i)]);
    }
  }

  // The same triangles, each with its own three vertices.
  void separate() {
    for (int row = 0; row + 1 < side_; ++row) {
      for (int i = 0; i + 2 < 2 * side_; ++i) {
        // Odd triangles swap their first two corners, as a strip does, to keep the winding: i = 2
        // takes 2, 3, 4 and i = 3 takes 4, 3, 5.
        for (int corner : {i + i % 2, i + 1 - i % 2, i + 2}) {
          indices_.push_back(stripIndex(row, corner));
          triangles_.push_back(grid_[indices_.back()]);
        }
      }
    }
  }

  void drawDirectly() const {
    // There is no step here because the inner loop moves v on by one whole strip.
    for (const Vertex* v = strips_.data(); v != strips_.data() + strips_.size();) {
      glBegin(GL_TRIANGLE_STRIP);
      for (int i = 0; i < 2 * side_; ++i, ++v) {
        glNormal3f(v->normal[0], v->normal[1], v->normal[2]);
        glVertex3f(v->position[0], v->position[1], v->position[2]);
      }
      glEnd();
    }
  }

  void drawStrips() const {
    glInterleavedArrays(GL_N3F_V3F, 0, strips_.data());
    for (int row = 0; row + 1 < side_; ++row) glDrawArrays(GL_TRIANGLE_STRIP, row * 2 * side_, 2 * side_);
  }

  void drawTriangles() const {
    glInterleavedArrays(GL_N3F_V3F, 0, triangles_.data());
    glDrawArrays(GL_TRIANGLES, 0, triangles_.size());
  }

  void drawIndexedTwice(bool locked) const {
    const auto lock = std::bit_cast<void(APIENTRY*)(GLint, GLsizei)>(wglGetProcAddress("glLockArraysEXT"));
    const auto unlock = std::bit_cast<void(APIENTRY*)()>(wglGetProcAddress("glUnlockArraysEXT"));
    glInterleavedArrays(GL_N3F_V3F, 0, grid_.data());
    // The range spans the whole grid, so it covers each index. The arrays must stay unchanged
    // until the unlock.
    if (locked) lock(0, grid_.size());
    for (int pass = 0; pass < 2; ++pass)
      glDrawElements(GL_TRIANGLES, indices_.size(), GL_UNSIGNED_INT, indices_.data());
    if (locked) unlock();
  }

 private:
  struct Vertex {
    // Normal first and tightly packed, as GL_N3F_V3F with a stride of 0 reads it.
    GLfloat normal[3], position[3];
  };

  // Alternates between row + 1 and row: with a side of 64, row 0 gives 64, 0, 65, 1.
  GLuint stripIndex(int row, int i) const { return (row + 1 - i % 2) * side_ + i / 2; }

  int side_;
  std::vector<Vertex> grid_, strips_, triangles_;
  std::vector<GLuint> indices_;
};

void setUpLitScene() {
  const GLfloat white[] = {1, 1, 1, 1};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // At a distance of 300 the view reaches 300 to each side, so the mesh, 250 each way, still fits
  // when tilted.
  glFrustum(-100, 100, -100, 100, 100, 1000);
  glMatrixMode(GL_MODELVIEW);
  glRotatef(2, 1, 1, 0);
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialf(GL_FRONT, GL_SHININESS, 8);
  for (GLenum capability : {GL_LIGHTING, GL_LIGHT0, GL_DEPTH_TEST}) glEnable(capability);
}

Frame submit(const std::shared_ptr<Mesh>& mesh, Submission submission) {
  if (submission == Submission::kDirect) return [=] { mesh->drawDirectly(); };
  if (submission == Submission::kStripArrays) return [=] { mesh->drawStrips(); };
  if (submission == Submission::kList) {
    glNewList(1, GL_COMPILE);
    mesh->drawDirectly();
    glEndList();
    // Compiling has copied the vertices into the list, so this closure needs no mesh.
    return [] { glCallList(1); };
  }
  // This appends to the arrays, so it must run just once for a mesh.
  mesh->separate();
  if (submission == Submission::kTriangleArrays) return [=] { mesh->drawTriangles(); };
  return [=] { mesh->drawIndexedTwice(submission == Submission::kLockedIndexedTwice); };
}

}  // namespace

Workload mesh(Submission submission, int vertices) {
  return {kChipStage, [=] {
            setUpLitScene();
            return submit(std::make_shared<Mesh>(vertices), submission);
          }};
}

Workload listCalls(int listCount) {
  return {kChipStage, [=] {
            for (int list = 1; list <= listCount; ++list) {
              glNewList(list, GL_COMPILE);
              glNormal3f(0, 0, 1);
              glEndList();
            }
            // The counter lives in the closure and carries over between frames: 1000 lists are
            // each called once a frame, while 1,000,000 take 1000 frames to come round.
            return [listCount, next = 0]() mutable {
              for (int i = 0; i < kCallsPerFrame; ++i) glCallList(next++ % listCount + 1);
            };
          }};
}
