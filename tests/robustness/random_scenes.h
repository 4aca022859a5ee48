// A seeded series of small scenes. State is changed piecemeal and never reset, so that a stale pick or a
// cache key that lacks a bit shows in a later scene.
#pragma once

#include <array>
#include <random>
#include <set>
#include <vector>

#include "support/test_window.h"

enum class Submission { kDirect, kArrays, kLockedElements, kList };

class RandomScenes {
 public:
  static constexpr int kSize = 40;
  static constexpr int kLayers = 3;  // Triangles or lines, drawn over each other in each scene.

  // Sets up the current context, which must have stencil. Without depth, every depth test passes.
  RandomScenes(unsigned seed, Submission submission);
  // Deletes its textures and list, so that nothing of the last scene stays in them.
  ~RandomScenes();
  RandomScenes(const RandomScenes&) = delete;
  RandomScenes& operator=(const RandomScenes&) = delete;

  void drawNext();

  // Paths place an edge up to 1/16 pixel apart, so they may disagree on a pixel centre this close to one.
  bool isOnAnEdge(int x, int y) const;

  // What follows is known only when a scene is not drawn from a list, since the list's changes of state
  // wait for its call.

  // Whether a layer of the last scene was blended with the buffer's own colour as the source factor.
  bool fedTheBufferBack() const { return fedTheBufferBack_; }

  // The triangle layers of the last scene that were drawn in a state that the chip takes: no stencil test,
  // fog, stipple or write mask, no texture blended with the environment's colour, and a depth test that
  // something may pass. Lines and points go to software on every path, since the chip takes only smooth
  // ones and these scenes draw none.
  int layersForTheChip() const { return layersForTheChip_; }

  // The distinct states in which layers were drawn since the start.
  size_t distinctStates() const { return states_.size(); }

 private:
  struct Vertex {
    GLfloat texture[4], color[4], normal[3], position[4];  // As GL_T4F_C4F_N3F_V4F.
  };
  struct Point {
    double x, y;
  };
  using Corners = std::array<Point, 3>;

  bool chance(int oneIn) { return random_() % oneIn == 0; }
  GLfloat between(double low, double high) { return low + (high - low) * (random_() % 4096) / 4095; }
  GLenum oneOf(std::initializer_list<GLenum> choices) { return choices.begin()[random_() % choices.size()]; }
  void toggle(GLenum capability, int onOneIn);

  void changeState();
  void changeTexture();
  Corners fatTriangle();
  std::vector<Vertex> shade(const std::vector<Point>& points, int layer);
  bool chipTakes(GLenum mode);
  std::vector<GLint> stateNow(GLenum mode);
  void submit(GLenum mode, const std::vector<Vertex>& vertices);

  std::mt19937 random_;
  Submission submission_;
  std::vector<Corners> triangles_;  // Of the last scene.
  Point shift_ = {};                // The model-view translation.
  bool fedTheBufferBack_ = false;
  int layersForTheChip_ = 0;
  std::set<std::vector<GLint>> states_;
};
