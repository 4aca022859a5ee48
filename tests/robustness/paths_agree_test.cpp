// Every road from a vertex to a pixel draws the picture that the plainest one draws.
#include <cstdlib>

#include <zelhost_chip.h>
#include "robustness/random_scenes.h"
#include "support/gl_test.h"

namespace {

using Environment = std::map<std::string, std::string>;

struct Path {
  const char* name;
  Environment environment;
  Submission submission = Submission::kDirect;
  bool chip = false;
};

const Environment kNoGeneratedVertices = {{"__GL_DISABLE_OG_VARRAY", "1"}, {"__GL_DISABLE_OG_VCACHE", "1"}};
const Path kPlainest = {"generic", {{"__GL_DISABLE_FASTPATH", "1"}, {"__GL_VCACHE", "0"}}};
const Path kPaths[] = {
    {"generated code", {}},
    {"generated code, from arrays", {}, Submission::kArrays},
    {"generated code, from a list", {}, Submission::kList},
    {"the chip", {}, Submission::kDirect, true},
    {"the chip, from plain arrays", {}, Submission::kArrays, true},
    {"the chip, from locked arrays", {}, Submission::kLockedElements, true},
    {"the chip, from a list", {}, Submission::kList, true},
    {"table-driven vertices", kNoGeneratedVertices},
    {"table-driven arrays", kNoGeneratedVertices, Submission::kArrays},
    {"the portable set-up", {{"__GL_GENERIC_SETUP", "1"}}},
    {"without the vertex cache", {{"__GL_VCACHE", "0"}}},
    {"store spans", {{"__GL_GENERIC_STORE", "1"}}},
    {"spanlets only", {{"__GL_DISABLE_OG", "1"}}},
};

constexpr int kSize = RandomScenes::kSize;
constexpr unsigned kScenes = 60;

// The documented differences between paths, which leave a scene out of a path's comparison.
struct Difference {
  const char* name;
  bool (*applies)(const Path& path, int screenDepth, bool fedTheBufferBack);
};
const Difference kDifferences[] = {
    // The fast rasterizer reads a channel of under 8 bits as a byte with empty low bits, and truncates what
    // it stores, so it may lie a step below the generic rasterizer after each layer. With the buffer's
    // colour as a factor, each layer carries those steps on into the next.
    {"the fast rasterizer's narrow channels, blended by their own colour",
     [](const Path& path, int screenDepth, bool fedTheBufferBack) {
       return !path.chip && screenDepth <= 16 && fedTheBufferBack;
     }},
};

const Difference* differenceFor(const Path& path, int screenDepth, bool fedTheBufferBack) {
  for (const Difference& difference : kDifferences) {
    if (difference.applies(path, screenDepth, fedTheBufferBack)) return &difference;
  }
  return nullptr;
}

struct Pictures {
  std::vector<Image> images;
  std::vector<bool> fedTheBufferBack;
  std::vector<int> layersForTheChip;
  std::vector<int> chipTriangles;
};

// The narrowest colour channel of a screen's pixels.
int narrowestChannelBits(int screenDepth) { return screenDepth <= 16 ? 5 : 8; }

class PathsAgree : public GlTest {
 protected:
  // In 255ths. Moving a vertex by 1/16 pixel changes a colour by up to 2, and each of the three byte products
  // of texturing, fog and blending loses up to 2. A narrower channel has coarser steps, and each layer's
  // store may round it a step apart, which blending carries on into the next layer.
  static int toleranceFor(int screenDepth) {
    const int steps = (1 << narrowestChannelBits(screenDepth)) - 1;
    const int step = (255 + steps - 1) / steps;
    return 8 + (step > 1 ? RandomScenes::kLayers * step : 0);
  }

  void compare(unsigned seed, int screenDepth, int depthBits) {
    const Pictures expected = draw(kPlainest, seed, screenDepth, depthBits);
    for (const Path& path : kPaths) {
      const Pictures actual = draw(path, seed, screenDepth, depthBits);
      for (unsigned scene = 0; scene < kScenes; ++scene) {
        // A silent fall-back to software would draw the same pictures.
        if (path.chip) {
          EXPECT_GE(actual.chipTriangles[scene], expected.layersForTheChip[scene])
              << path.name << ": seed " << seed << ", scene " << scene;
        }
        if (differenceFor(path, screenDepth, expected.fedTheBufferBack[scene])) continue;
        const testing::AssertionResult same =
            sameImage(actual.images[scene], expected.images[scene], toleranceFor(screenDepth));
        EXPECT_TRUE(same) << path.name << ": seed " << seed << ", scene " << scene;
        if (!same) break;
      }
    }
  }

 private:
  Pictures draw(const Path& path, unsigned seed, int screenDepth, int depthBits) {
    boot({.screenDepth = screenDepth, .environment = path.environment});
    open({.doubleBuffer = path.chip, .depth = depthBits, .stencil = 8}, kSize, kSize);
    RandomScenes scenes(seed, path.submission);
    Pictures pictures;
    for (unsigned scene = 0; scene < kScenes; ++scene) {
      const int chipTriangles = zelhost::chipCounters().triangles;
      scenes.drawNext();
      Image& picture = pictures.images.emplace_back(image());
      pictures.fedTheBufferBack.push_back(scenes.fedTheBufferBack());
      pictures.layersForTheChip.push_back(scenes.layersForTheChip());
      pictures.chipTriangles.push_back(zelhost::chipCounters().triangles - chipTriangles);
      for (int i = 0; i < kSize * kSize; ++i) {
        if (scenes.isOnAnEdge(i % kSize, i / kSize)) picture.at(i % kSize, i / kSize) = kBlack;
      }
    }
    EXPECT_NO_GL_ERROR() << path.name;
    return pictures;
  }
};

// ZELGL_SEED tries other scenes, or replays a failure.
unsigned seedOr(unsigned usual) {
  const char* text = std::getenv("ZELGL_SEED");
  return text ? std::atoi(text) : usual;
}

}  // namespace

TEST_F(PathsAgree, At32Bits) { compare(seedOr(1), 32, 32); }
// The driver's depth buffers never share a row length in pixels with rows of 3-byte pixels, which the chip
// needs, so at 24 bits the scenes have none: the chip draws them, and the depth test passes everything.
TEST_F(PathsAgree, At24Bits) { compare(seedOr(3), 24, 0); }
TEST_F(PathsAgree, At16Bits) { compare(seedOr(2), 16, 16); }
TEST_F(PathsAgree, At15Bits) { compare(seedOr(4), 15, 32); }
