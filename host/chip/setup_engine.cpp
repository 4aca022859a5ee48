// Triangle and line rasterization. Triangle edges are walked in exact integer arithmetic: a pixel centre
// on a left or top edge is outside and one on a right or bottom edge inside, as in the driver's software.

#include "chip/setup_engine.h"

#include <algorithm>
#include <cmath>

#include "base/convert.h"

namespace zelhost::chip {

using namespace zel64;

namespace {

constexpr int kSubpixelBits = 11;
constexpr int64_t kPixel = 1 << kSubpixelBits;

// A primitive with a vertex farther out than this, or with one that is not a number, is dropped.
constexpr float kCoordinateLimit = 32768;

// The coverage of a line is counted on a square grid of this many samples a side.
constexpr int kLineSamples = 4;

template <class Vertex>
bool inRange(const Vertex& vertex) {
  return std::fabs(vertex.x) < kCoordinateLimit && std::fabs(vertex.y) < kCoordinateLimit;
}

int64_t floorDivide(int64_t dividend, int64_t divisor) {
  return dividend / divisor - (dividend % divisor < 0);
}

// In subpixels, with the pixel centres on whole multiples of kPixel.
struct Corner {
  explicit Corner(const TriangleVertex& vertex)
      : x(std::lround(vertex.x * kPixel) - kPixel / 2), y(std::lround(vertex.y * kPixel) - kPixel / 2) {}

  int rowBelow() const { return static_cast<int>(floorDivide(y, kPixel)) + 1; }

  int64_t x, y;
};

// The first pixel of a row whose centre lies to the right of an edge.
int columnAfter(const Corner& top, const Corner& bottom, int row) {
  const int64_t height = bottom.y - top.y;
  const int64_t crossing = top.x * height + (bottom.x - top.x) * (row * kPixel - top.y);
  return static_cast<int>(floorDivide(crossing, height * kPixel)) + 1;
}

// A value that is linear in the window.
struct Plane {
  double at(int x, int y) const { return origin + perColumn * x + perRow * y; }

  double origin, perColumn, perRow;
};

class PlaneFitter {
 public:
  PlaneFitter(const Corner& a, const Corner& b, const Corner& c, int64_t area)
      : ax_(a.x - c.x),
        ay_(a.y - c.y),
        bx_(b.x - c.x),
        by_(b.y - c.y),
        cx_(double(c.x) / kPixel),
        cy_(double(c.y) / kPixel),
        scale_(double(kPixel) / area) {}

  Plane fit(double a, double b, double c) const {
    const double perColumn = ((a - c) * by_ - (b - c) * ay_) * scale_;
    const double perRow = ((b - c) * ax_ - (a - c) * bx_) * scale_;
    return {c - perColumn * cx_ - perRow * cy_, perColumn, perRow};
  }

 private:
  double ax_, ay_, bx_, by_, cx_, cy_, scale_;
};

// A plane along one span, in fixed point.
class Ramp {
 public:
  Ramp(const Plane& plane, int x, int y) : value_(toFixed(plane.at(x, y))), step_(toFixed(plane.perColumn)) {}

  uint32_t next(uint32_t max) {
    const int64_t value = (value_ + kOne / 2) >> kFractionBits;
    value_ += step_;
    return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, max));
  }

 private:
  static constexpr int kFractionBits = 16;
  static constexpr int64_t kOne = 1 << kFractionBits;

  // The limit leaves room for the 4,096 steps of the longest span.
  static int64_t toFixed(double value) {
    return static_cast<int64_t>(clampTo(value, -0x1p34, 0x1p34) * kOne);
  }

  int64_t value_, step_;
};

// A line as the rectangle, one pixel wide, between its ends.
class Segment {
 public:
  Segment(const LineVertex& a, const LineVertex& b)
      : x_(a.x), y_(a.y), dx_(b.x - a.x), dy_(b.y - a.y), length_(std::hypot(dx_, dy_)) {}

  bool empty() const { return length_ == 0; }

  // 0 at the start and 1 at the end.
  float along(float x, float y) const { return ((x - x_) * dx_ + (y - y_) * dy_) / (length_ * length_); }
  float distance(float x, float y) const { return std::fabs((x - x_) * dy_ - (y - y_) * dx_) / length_; }

  uint32_t coverage(int column, int row) const {
    // Half the line's width and half the pixel's diagonal.
    constexpr float kReach = 0.5f + 0.7072f;
    if (distance(column + 0.5f, row + 0.5f) > kReach) return 0;
    int covered = 0;
    for (int i = 0; i < kLineSamples * kLineSamples; ++i) {
      const float x = column + (i % kLineSamples + 0.5f) / kLineSamples;
      const float y = row + (i / kLineSamples + 0.5f) / kLineSamples;
      const float position = along(x, y);
      covered += position >= 0 && position < 1 && distance(x, y) < 0.5f;
    }
    return covered * kFull / (kLineSamples * kLineSamples);
  }

 private:
  float x_, y_, dx_, dy_, length_;
};

}  // namespace

struct SetupEngine::Planes {
  Plane z;
  Plane color[kChannelCount];
  Plane s, t, inverseW;  // s and t are weighted by 1/w

  TexturePoint texturePoint(int x, int y) const {
    const double w = 1 / inverseW.at(x, y);
    const double sAt = s.at(x, y) * w;
    const double tAt = t.at(x, y) * w;
    return {float(sAt),
            float(tAt),
            float((s.perColumn - sAt * inverseW.perColumn) * w),
            float((t.perColumn - tAt * inverseW.perColumn) * w),
            float((s.perRow - sAt * inverseW.perRow) * w),
            float((t.perRow - tAt * inverseW.perRow) * w)};
  }
};

SetupEngine::SetupEngine(const RegisterFile& registers, Pipe pipe)
    : pixels_(registers), cullControl_(registers[kRegCullControl]), opaque_(pipe == kPipeTriangles) {
  registers.require(kRegSetupControl, kSetupControl);
  registers.require(kRegSetupScale, kSetupScale);
  registers.require(kRegSetupMask, kSetupMask);
  registers.require(kRegSetupLimit, kSetupLimit);
  registers.require(kRegPipeConfig, kPipeLayouts[pipe].config);
  if (cullControl_) registers.require(kRegCullControl, kCullEnable, ~uint32_t{kCullPositive});

  const uint32_t kind = registers[kRegDrawControl] & kDrawKindMask;
  const bool suitsPipe =
      pipe == kPipeLines ? kind == kDrawLines : kind == kDrawTriangles || kind == kDrawTexturedTriangles;
  if (!suitsPipe) reject("pipe %u cannot draw primitives of kind %u", pipe, kind);

  if (kind == kDrawTexturedTriangles) {
    texture_.emplace(registers);
  } else {
    registers.require(kRegAlphaControl, kAlphaFromVertex, kAlphaSourceMask);
  }
}

void SetupEngine::drawTriangle(const TriangleVertex& a, const TriangleVertex& b,
                               const TriangleVertex& c) const {
  if (!inRange(a) || !inRange(b) || !inRange(c)) return;
  Corner corners[] = {Corner(a), Corner(b), Corner(c)};
  auto& [top, middle, bottom] = corners;
  const int64_t area = (corners[0].x - corners[2].x) * (corners[1].y - corners[2].y) -
                       (corners[1].x - corners[2].x) * (corners[0].y - corners[2].y);
  if (area == 0) return;
  if (cullControl_ && (area > 0) == ((cullControl_ & kCullPositive) != 0)) return;

  const PlaneFitter fitter(corners[0], corners[1], corners[2], area);
  Planes planes{};
  const double range = pixels_.depthRange();
  planes.z = fitter.fit(a.z * range, b.z * range, c.z * range);
  const Color colors[] = {unpackColorWord(a.color), unpackColorWord(b.color), unpackColorWord(c.color)};
  for (int i = 0; i < kChannelCount; ++i)
    planes.color[i] = fitter.fit(colors[0][i], colors[1][i], colors[2][i]);
  if (opaque_) planes.color[kAlpha] = {kFull, 0, 0};
  if (texture_) {
    const double wa = a.inverseW, wb = b.inverseW, wc = c.inverseW;
    planes.inverseW = fitter.fit(wa, wb, wc);
    planes.s = fitter.fit(a.s * wa, b.s * wb, c.s * wc);
    planes.t = fitter.fit(a.t * wa, b.t * wb, c.t * wc);
  }

  std::ranges::sort(corners, {}, &Corner::y);
  const ClipBox& clip = pixels_.clipBox();
  const int lastRow = std::min(bottom.rowBelow() - 1, clip.bottom);
  for (int y = std::max(top.rowBelow(), clip.top); y <= lastRow; ++y) {
    const int longEdge = columnAfter(top, bottom, y);
    const int shortEdge =
        y < middle.rowBelow() ? columnAfter(top, middle, y) : columnAfter(middle, bottom, y);
    drawSpan(planes, y, std::max(std::min(longEdge, shortEdge), clip.left),
             std::min(std::max(longEdge, shortEdge) - 1, clip.right));
  }
}

void SetupEngine::drawSpan(const Planes& planes, int y, int left, int right) const {
  if (left > right) return;
  Ramp z(planes.z, left, y);
  Ramp channels[] = {{planes.color[kRed], left, y},
                     {planes.color[kGreen], left, y},
                     {planes.color[kBlue], left, y},
                     {planes.color[kAlpha], left, y}};
  for (int x = left; x <= right; ++x) {
    Color color;
    for (int i = 0; i < kChannelCount; ++i) color[i] = channels[i].next(kFull);
    if (texture_) color = texture_->apply(color, planes.texturePoint(x, y));
    pixels_.draw(x, y, z.next(pixels_.depthRange()), color);
  }
}

void SetupEngine::drawLine(const LineVertex& a, const LineVertex& b) const {
  if (!inRange(a) || !inRange(b)) return;
  const Segment segment(a, b);
  if (segment.empty()) return;

  const Color from = unpackColorWord(a.color);
  const Color to = unpackColorWord(b.color);
  const auto drawPixel = [&](int x, int y) {
    const uint32_t coverage = segment.coverage(x, y);
    if (coverage == 0) return;
    const float position = clampTo(segment.along(x + 0.5f, y + 0.5f), 0.f, 1.f);
    Color color;
    for (int i = 0; i < kChannelCount; ++i) color[i] = mix(from[i], to[i], saturateToUint(position * kFull));
    color[kAlpha] = scale(color[kAlpha], coverage);
    const double z = clampTo(a.z + (double{b.z} - a.z) * position, 0.0, 1.0);
    pixels_.draw(x, y, saturateToUint(z * pixels_.depthRange()), color);
  };

  // In each row, only the columns within a pixel of the part of the line that passes near it.
  const ClipBox& clip = pixels_.clipBox();
  const int lastRow = std::min(floorToInt(std::max(a.y, b.y) + 0.5f), clip.bottom);
  for (int y = std::max(floorToInt(std::min(a.y, b.y) - 0.5f), clip.top); y <= lastRow; ++y) {
    const auto columnAt = [&](float height, float whenLevel) {
      const float position = a.y == b.y ? whenLevel : clampTo((height - a.y) / (b.y - a.y), 0.f, 1.f);
      return floorToInt(a.x + (b.x - a.x) * position);
    };
    const int above = columnAt(y - 0.5f, 0);
    const int below = columnAt(y + 1.5f, 1);
    const int right = std::min(std::max(above, below) + 1, clip.right);
    for (int x = std::max(std::min(above, below) - 1, clip.left); x <= right; ++x) drawPixel(x, y);
  }
}

}  // namespace zelhost::chip
