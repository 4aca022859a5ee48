// The fixture of the device's tests: windows that the chip draws, and ways to see what it was sent.
#pragma once

#include <zelhost_chip.h>

#include <functional>
#include <initializer_list>

#include "support/drawing.h"
#include "support/gl_test.h"

class ChipTest : public GlTest {
 public:
  static constexpr int kSize = 32;
  static constexpr Format kChipFormat = {.doubleBuffer = true, .depth = 16};

  // What the chip is sent for some drawing, which is finished before and after.
  static zelhost::ChipTrace trace(const std::function<void()>& draw) {
    glFinish();
    zelhost::chipSettings().trace = true;
    draw();
    glFinish();
    zelhost::chipSettings().trace = false;
    return zelhost::takeChipTrace();
  }

  void SetUp() override {
    GlTest::SetUp();
    boot({});
  }

  // The chip is compared with the generic rasterizer, since the fast one snaps vertices to 1/16 pixel.
  void boot(Platform platform) {
    platform.environment["__GL_DISABLE_FASTPATH"] = "1";
    GlTest::boot(platform);
  }

  // The primitives that the chip gets for some drawing.
  static int trianglesOnChip(const std::function<void()>& draw) {
    return countDuring(&zelhost::ChipCounters::triangles, draw);
  }
  static int linesOnChip(const std::function<void()>& draw) {
    return countDuring(&zelhost::ChipCounters::lines, draw);
  }

  static int countDuring(int zelhost::ChipCounters::*counter, const std::function<void()>& draw) {
    glFinish();
    const int before = zelhost::chipCounters().*counter;
    draw();
    glFinish();
    return zelhost::chipCounters().*counter - before;
  }

  // A window at an even column, where the chip dithers one-byte pixels too.
  TestWindow& openOnEvenColumn(const Format& format) {
    closeAll();
    return addWindow(format, {.width = kSize, .height = kSize, .x = 38});
  }

  // The picture of a scene in a new window. Only a double-buffered one is drawn by the chip.
  Image render(Format format, bool doubleBuffer, const std::function<void()>& scene) {
    format.doubleBuffer = doubleBuffer;
    openOnEvenColumn(format);
    scene();
    EXPECT_NO_GL_ERROR();
    return image();
  }

  void expectSameOnChipAndInSoftware(const Format& format, const std::function<void()>& scene, int tolerance,
                                     int allowedMisses = 0) {
    const Image software = render(format, false, scene);
    const zelhost::ChipCounters before = zelhost::chipCounters();
    EXPECT_IMAGE(render(format, true, scene), software, tolerance, allowedMisses);
    const zelhost::ChipCounters after = zelhost::chipCounters();
    EXPECT_GT(after.triangles + after.lines, before.triangles + before.lines) << "The chip drew nothing";
    EXPECT_LT(software.count(software.at(0, 0)), kSize * kSize) << "The scene is blank";
  }
};

struct TestVertex {
  GLfloat x, y, z = 0.5f;
  GLfloat r = 1, g = 1, b = 1, a = 1;
};

inline void drawVertices(GLenum mode, std::initializer_list<TestVertex> vertices) {
  glBegin(mode);
  for (const TestVertex& v : vertices) {
    glColor4fv(&v.r);
    glVertex3fv(&v.x);
  }
  glEnd();
}

inline void drawArray(GLenum mode, const std::vector<TestVertex>& vertices) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(TestVertex), &vertices[0].x);
  glColorPointer(4, GL_FLOAT, sizeof(TestVertex), &vertices[0].r);
  glDrawArrays(mode, 0, vertices.size());
}

// A band across the window's bottom, one pixel further right with every pair of vertices.
inline std::vector<TestVertex> bandStrip(int vertices, GLfloat y = 0, GLfloat step = 1) {
  std::vector<TestVertex> strip;
  for (int i = 0; i < vertices; ++i) strip.push_back({i / 2 * step, y + (i % 2 ? 0 : 4)});
  return strip;
}
