// The scenes avoid only what would turn a rounding difference into a large one: depths and alphas stay clear
// of each other and of their thresholds, and colours and textures change gently.
#include "robustness/random_scenes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kEdgeMargin = 0.1;
constexpr GLuint kList = 1;
// Named 1 on.
constexpr GLenum kTextureFormats[] = {GL_RGB8, GL_RGBA8, GL_LUMINANCE8_ALPHA8, GL_ALPHA8};

// What lies below keeps a weight of at most 1, since a layer that doubles it also doubles its rounding.
constexpr std::pair<GLenum, GLenum> kBlendPairs[] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_SRC_ALPHA, GL_ZERO},
    {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA}, {GL_SRC_ALPHA, GL_ONE},
    {GL_SRC_ALPHA_SATURATE, GL_ONE},        {GL_DST_COLOR, GL_ZERO},
};

// A gentle wave over a square texture of `size`: the square of `width` texels from (x, y) on.
void appendWave(std::vector<GLfloat>* rgba, int size, int x, int y, int width, GLfloat blue) {
  const auto at = [size](int place) {
    return GLfloat(std::sin((place + 0.5) * 2 * std::numbers::pi / size));
  };
  for (int row = y; row < y + width; ++row) {
    for (int column = x; column < x + width; ++column) {
      // The alpha varies, so that decal differs from replace, and stays under every alpha test's threshold
      // even once modulated.
      rgba->insert(rgba->end(),
                   {0.7f + 0.2f * at(column), 0.5f + 0.2f * at(row), blue, 0.25f + 0.1f * at(column + row)});
    }
  }
}

// Every level shows the same wave, so that the choice of level matters little.
void loadWave(GLenum format) {
  for (int level = 0, size = 16; size > 0; ++level, size /= 2) {
    std::vector<GLfloat> texels;
    appendWave(&texels, size, 0, 0, size, 0.3f);
    glTexImage2D(GL_TEXTURE_2D, level, format, size, size, 0, GL_RGBA, GL_FLOAT, texels.data());
  }
}

}  // namespace

RandomScenes::RandomScenes(unsigned seed, Submission submission) : random_(seed), submission_(submission) {
  GLuint name = 0;
  for (GLenum format : kTextureFormats) {
    glBindTexture(GL_TEXTURE_2D, ++name);
    loadWave(format);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  GLubyte stipple[128];
  for (GLubyte& byte : stipple) byte = random_();
  glPolygonStipple(stipple);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_END, 1.5);
  glEnable(GL_LIGHT0);
  const GLfloat highlight[] = {0.3, 0.3, 0.3, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, highlight);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 4);
  glClearColor(0.2, 0.4, 0.6, 1);
  glClearDepth(0.55);
}

RandomScenes::~RandomScenes() {
  const std::array<GLuint, std::size(kTextureFormats)> names = {1, 2, 3, 4};
  glDeleteTextures(names.size(), names.data());
  glDeleteLists(kList, 1);
}

void RandomScenes::toggle(GLenum capability, int onOneIn) {
  chance(onOneIn) ? glEnable(capability) : glDisable(capability);
}

// A texel spans about three pixels, so the minifying filters matter only to the picks, which must still
// find the magnifying one. That one stays linear: with the nearest texel, moving a vertex by 1/16 pixel
// changes a pixel on a texel's edge by a whole step of the wave.
void RandomScenes::changeTexture() {
  const GLfloat color[] = {between(0, 1), between(0, 1), between(0, 1), 1};
  switch (random_() % 7) {
    case 0: return glBindTexture(GL_TEXTURE_2D, 1 + random_() % std::size(kTextureFormats));
    case 1:
      return glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                       oneOf({GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND}));
    case 2: return glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    case 3:
      return glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                             oneOf({GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST_MIPMAP_NEAREST,
                                    GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_NEAREST}));
    // Coordinates reach a little past both edges, where clamping blends in the border's black.
    case 4:
      return glTexParameteri(GL_TEXTURE_2D, oneOf({GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}),
                             oneOf({GL_REPEAT, GL_CLAMP}));
    // A copy of the texture kept elsewhere must follow. The patch shows the wave half a period on, in
    // another blue, which no copy left stale can hide, and linear filtering spreads its edges over a texel.
    case 5: {
      const int x = random_() % 9, y = random_() % 9;
      std::vector<GLfloat> patch;
      appendWave(&patch, 16, x + 8, y + 8, 8, between(0.1, 0.5));
      return glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 8, 8, GL_RGBA, GL_FLOAT, patch.data());
    }
    default: return glHint(GL_PERSPECTIVE_CORRECTION_HINT, oneOf({GL_FASTEST, GL_NICEST}));
  }
}

// Each change is one that a pick, a generated routine's key or a kept copy must follow. Values that only
// enter the arithmetic, such as the colours of the fog and the lights or the fog's ends, stay as they are:
// changing them would add rounding and could show nothing stale. The fog's density varies all the same,
// so that each law is met at several strengths.
void RandomScenes::changeState() {
  const GLfloat direction[] = {between(-1, 1), between(-1, 1), 1, chance(4) ? 0.01f : 0};
  switch (random_() % 29) {
    case 0: return toggle(GL_DEPTH_TEST, 2);
    case 1:
      return glDepthFunc(
          oneOf({GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL, GL_ALWAYS, GL_NOTEQUAL, GL_NEVER}));
    case 2: return glDepthMask(!chance(3));
    case 3: return toggle(GL_BLEND, 3);
    case 4: {
      const auto [source, dest] = kBlendPairs[random_() % std::size(kBlendPairs)];
      return glBlendFunc(source, dest);
    }
    case 5: return toggle(GL_ALPHA_TEST, 4);
    case 6: return glAlphaFunc(oneOf({GL_GREATER, GL_LESS, GL_ALWAYS}), 0.5);
    case 7: return glShadeModel(oneOf({GL_FLAT, GL_SMOOTH}));
    case 8: return toggle(GL_LIGHTING, 3);
    case 9: return glLightfv(GL_LIGHT0, GL_POSITION, direction);
    case 10: return toggle(GL_COLOR_MATERIAL, 3);
    case 11: return toggle(GL_FOG, 4);
    // The nicest fog is computed for each pixel, by a law that the pick must follow.
    case 12: return glFogi(GL_FOG_MODE, oneOf({GL_LINEAR, GL_EXP, GL_EXP2}));
    case 13: return glFogf(GL_FOG_DENSITY, between(0.5, 1.5));
    case 14: return glHint(GL_FOG_HINT, oneOf({GL_FASTEST, GL_NICEST}));
    // The back of a triangle faces away from the light. A local viewer moves only the highlights.
    case 15: return glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, chance(2));
    case 16: return glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, chance(2));
    case 17: return toggle(GL_TEXTURE_2D, 2);
    case 18: return toggle(GL_CULL_FACE, 4), glFrontFace(oneOf({GL_CW, GL_CCW}));
    case 19: return toggle(GL_SCISSOR_TEST, 4), glScissor(random_() % 9, random_() % 9, 30, 30);
    case 20: return toggle(GL_POLYGON_STIPPLE, 5);
    case 21: return toggle(GL_STENCIL_TEST, 5), glStencilFunc(oneOf({GL_EQUAL, GL_ALWAYS}), 0, 1);
    case 22: return glStencilOp(GL_KEEP, oneOf({GL_KEEP, GL_INCR}), oneOf({GL_KEEP, GL_INVERT}));
    case 23: return glColorMask(!chance(6), !chance(6), GL_TRUE, GL_TRUE);
    case 24: return toggle(GL_POLYGON_OFFSET_FILL, 4), glPolygonOffset(1, 2);
    case 25: return toggle(GL_DITHER, 2);
    case 26:
      shift_ = {double(random_() % 5), double(random_() % 5)};
      glLoadIdentity();
      return glTranslated(shift_.x, shift_.y, 0);
    default: return changeTexture();
  }
}

// No altitude is under 12 pixels, which bounds every gradient. It may reach beyond the window.
RandomScenes::Corners RandomScenes::fatTriangle() {
  for (;;) {
    Corners c;
    for (Point& corner : c) corner = {between(-6, kSize + 6), between(-6, kSize + 6)};
    const double area =
        std::abs((c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y));
    const auto side = [&c](int i) {
      return std::hypot(c[i].x - c[(i + 1) % 3].x, c[i].y - c[(i + 1) % 3].y);
    };
    if (area >= 12 * std::max({side(0), side(1), side(2)})) return c;
  }
}

std::vector<RandomScenes::Vertex> RandomScenes::shade(const std::vector<Point>& points, int layer) {
  const GLfloat alpha = chance(2) ? 0.15 : 0.75;
  std::vector<Vertex> vertices;
  for (const Point& point : points) {
    const GLfloat x = point.x - shift_.x, y = point.y - shift_.y, z = 0.1f + 0.3f * layer + between(0, 0.05);
    vertices.push_back({{x / 50 + between(0, 0.1), y / 50 + between(0, 0.1), 0, 1},
                        {between(0, 1), between(0, 1), between(0, 1), alpha + between(0, 0.2)},
                        {between(-0.4, 0.4), between(-0.4, 0.4), 0.8},
                        {x, y, z, 1}});
  }
  return vertices;
}

bool RandomScenes::chipTakes(GLenum mode) {
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  GLint environment, depthFunc;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  const bool nothingPasses = glIsEnabled(GL_DEPTH_TEST) && depthFunc == GL_NEVER;
  return !nothingPasses && mode != GL_LINES && mode != GL_POINTS &&
         std::count(mask, mask + 4, GL_TRUE) == 4 && !glIsEnabled(GL_STENCIL_TEST) && !glIsEnabled(GL_FOG) &&
         !glIsEnabled(GL_POLYGON_STIPPLE) && !(glIsEnabled(GL_TEXTURE_2D) && environment == GL_BLEND);
}

// Much of what the picks and the generated routines depend on, as a program can ask for it.
std::vector<GLint> RandomScenes::stateNow(GLenum mode) {
  std::vector<GLint> state = {GLint(mode)};
  for (GLenum capability :
       {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_LIGHTING, GL_COLOR_MATERIAL, GL_FOG, GL_TEXTURE_2D,
        GL_CULL_FACE, GL_POLYGON_STIPPLE, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL, GL_DITHER}) {
    state.push_back(glIsEnabled(capability));
  }
  for (GLenum name : {GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK, GL_BLEND_SRC, GL_BLEND_DST, GL_SHADE_MODEL,
                      GL_TEXTURE_BINDING_2D, GL_FOG_HINT, GL_PERSPECTIVE_CORRECTION_HINT}) {
    glGetIntegerv(name, &state.emplace_back());
  }
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &state.emplace_back());
  return state;
}

void RandomScenes::submit(GLenum mode, const std::vector<Vertex>& vertices) {
  const GLubyte indices[] = {0, 1, 2};
  GLint sourceFactor;
  glGetIntegerv(GL_BLEND_SRC, &sourceFactor);
  fedTheBufferBack_ |= glIsEnabled(GL_BLEND) && sourceFactor == GL_DST_COLOR;
  layersForTheChip_ += chipTakes(mode);
  states_.insert(stateNow(mode));
  glInterleavedArrays(GL_T4F_C4F_N3F_V4F, 0, vertices.data());
  if (submission_ == Submission::kArrays) return glDrawArrays(mode, 0, vertices.size());
  if (submission_ == Submission::kLockedElements) {
    std::bit_cast<void(APIENTRY*)(GLint, GLsizei)>(wglGetProcAddress("glLockArraysEXT"))(0, vertices.size());
    glDrawElements(mode, vertices.size(), GL_UNSIGNED_BYTE, indices);
    return std::bit_cast<void(APIENTRY*)()>(wglGetProcAddress("glUnlockArraysEXT"))();
  }
  glBegin(mode);
  for (const Vertex& v : vertices) {
    glTexCoord2fv(v.texture);
    glColor4fv(v.color);
    glNormal3fv(v.normal);
    glVertex3fv(v.position);
  }
  glEnd();
}

void RandomScenes::drawNext() {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DITHER);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glPopAttrib();

  triangles_.clear();
  fedTheBufferBack_ = false;
  layersForTheChip_ = 0;
  if (submission_ == Submission::kList) glNewList(kList, GL_COMPILE);
  const int firstLayer = random_() % kLayers;
  for (int i = 0; i < kLayers; ++i) {
    glColor3f(0.8, 0.6, 0.4);  // Arrays leave the current colour undefined, and the material may follow it.
    for (int changes = random_() % 3; changes > 0; --changes) changeState();
    // Texturing and lighting change often between draws of the same layout, since a pick or a generated
    // routine that misses either of them is reused only then.
    if (chance(2)) changeTexture();
    if (chance(3)) toggle(GL_LIGHTING, 2);
    const int layer = (firstLayer + i) % kLayers;
    if (chance(6)) {
      const double row = random_() % kSize + 0.5;
      submit(oneOf({GL_LINES, GL_POINTS}), shade({{3.4, row}, {kSize - 3.6, row}}, layer));
      continue;
    }
    triangles_.push_back(fatTriangle());
    submit(oneOf({GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_POLYGON}),
           shade({triangles_.back().begin(), triangles_.back().end()}, layer));
  }
  if (submission_ == Submission::kList) glEndList(), glCallList(kList);
}

bool RandomScenes::isOnAnEdge(int x, int y) const {
  for (const Corners& corners : triangles_) {
    for (int i = 0; i < 3; ++i) {
      const Point a = corners[i], b = corners[(i + 1) % 3];
      const double cross = (b.x - a.x) * (y + 0.5 - a.y) - (b.y - a.y) * (x + 0.5 - a.x);
      if (cross * cross < kEdgeMargin * kEdgeMargin * ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)))
        return true;
    }
  }
  return false;
}
