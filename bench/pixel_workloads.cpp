// Workloads whose cost lies in the pixels. Single-buffered windows are drawn in software.
#include <cmath>
#include <cstring>
#include <vector>

#include "workloads.h"

namespace {

// Makes the workloads that fill, clear, copy or swap pixels, along with plain memory loops of the
// same size to hold them against. Buffers, textures and GL state are set up while preparing, so
// the returned closure holds just the repeated work. The drawing helpers share one coordinate
// range, 0 to kSize, from which colour, texture coordinates and depth are derived.
constexpr int kSize = kWindowSize;

using Bytes = std::shared_ptr<std::vector<GLubyte>>;

Bytes pattern(size_t size) {
  Bytes bytes = std::make_shared<std::vector<GLubyte>>(size);
  // Cut to a byte, i * 7 alone would repeat every 256 bytes. The second term shifts it by one
  // every 511: byte 511 is 3578, stored as 250.
  for (size_t i = 0; i < size; ++i) (*bytes)[i] = i * 7 + i / 511;
  return bytes;
}

// 1,048,576 bytes at 32 bits and half that at 16.
size_t windowBytes(int screenDepth) { return kSize * kSize * screenDepth / 8; }

void corner(GLfloat x, GLfloat y) {
  glColor4f(x / kSize, y / kSize, 0.5f, 0.5f);
  glTexCoord2f(x / kSize, y / kSize);
  // Depth runs from 0.25 at the left to 0.75 at the right. It depends on x alone, so all triangles
  // lie in one plane.
  glVertex3f(x, y, 0.25f + x / (2 * kSize));
}

void setUpFill(Fill fill) {
  if (fill == Fill::kFlat) glShadeModel(GL_FLAT);
  if (fill == Fill::kSmoothDepthTested) {
    glEnable(GL_DEPTH_TEST);
    // Frames are repeated without clearing depth. Under GL_LESS the same triangles would fail from
    // the second frame on.
    glDepthFunc(GL_LEQUAL);
  }
  if (fill == Fill::kBlended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (fill == Fill::kBilinear) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 128, 128, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 pattern(128 * 128 * 3)->data());
    // The default filter wants mipmaps, and with level 0 alone the texture would be incomplete and
    // left unused.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
  }
}

// A negative side turns the triangle by half a turn, which keeps its winding. From (512, 512) with
// -512 it fills the half of the window that the first one leaves.
void rightTriangle(GLfloat x, GLfloat y, GLfloat side) {
  corner(x, y);
  corner(x + side, y);
  corner(x, y + side);
}

}  // namespace

Workload memorySet(int screenDepth) {
  return {{}, [=] {
            return [to = pattern(windowBytes(screenDepth))] { std::memset(to->data(), 1, to->size()); };
          }};
}

Workload memoryCopy(int screenDepth) {
  return {{}, [size = windowBytes(screenDepth)] {
            return [to = pattern(size), from = pattern(size)] {
              std::memcpy(to->data(), from->data(), to->size());
            };
          }};
}

Workload softwareClear(GLbitfield buffer) {
  return {{.format = {.doubleBuffer = true, .depth = 32}, .videoMemory = false}, [=] {
            glClearColor(0.1f, 0.2f, 0.3f, 1);
            return [=] { glClear(buffer); };
          }};
}

Workload memorySwap() {
  return {{.format = {.doubleBuffer = true}, .videoMemory = false},
          [] { return [] { SwapBuffers(wglGetCurrentDC()); }; }};
}

// The fast paths stand aside under polygon stipple, which costs the general path nothing.
Workload drawPixels(int screenDepth, bool fastPath) {
  return {{.screenDepth = screenDepth}, [=] {
            if (!fastPath) glEnable(GL_POLYGON_STIPPLE);
            glRasterPos2i(0, 0);
            return [image = pattern(kSize * kSize * 3)] {
              glDrawPixels(kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, image->data());
            };
          }};
}

Workload fillWindow(Fill fill, int screenDepth) {
  return {{.screenDepth = screenDepth, .format = {.depth = 16}}, [=] {
            setUpFill(fill);
            return [] {
              glBegin(GL_TRIANGLES);
              rightTriangle(0, 0, kSize);
              rightTriangle(kSize, kSize, -kSize);
              glEnd();
            };
          }};
}

Workload trianglesOfArea(int pixels) {
  return {{.format = {.depth = 16}}, [=] {
            setUpFill(Fill::kSmoothDepthTested);
            // The area is side * side / 2, so 10,000 pixels need a side of about 141. The offsets
            // stay below 259 and 300, which keeps even these within 512.
            return [side = std::sqrt(2.0f * pixels)] {
              glBegin(GL_TRIANGLES);
              for (int i = 0; i < kTrianglesPerFrame; ++i) rightTriangle(i * 1.3f, i * 37 % 300, side);
              glEnd();
            };
          }};
}

Workload stateSwitches() {
  return {{.format = {.depth = 16}}, [] {
            glEnable(GL_DEPTH_TEST);
            return [] {
              // The last function differs from the first, so each triangle follows a change,
              // across frames too. At 4.5 pixels apiece, the filling costs little.
              for (GLenum function : {GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL}) {
                glDepthFunc(function);
                glBegin(GL_TRIANGLES);
                rightTriangle(5, 5, 3);
                glEnd();
              }
            };
          }};
}
