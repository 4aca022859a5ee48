// Comparing colours and pictures, and leaving evidence when they differ.
#include "support/image.h"

#include <zelhost.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// The largest difference in a channel decides, alpha included: with a tolerance of 1, alphas of 80
// and 82 fail even if the colours are equal.
bool within(Color x, Color y, int tolerance) {
  return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b), std::abs(x.a - y.a)}) <=
         tolerance;
}

// A path, without its ending, that no other comparison of this run uses.
std::string evidencePath() {
  // Counts through the whole process, so repeated runs of one test and several failures within it
  // get different names.
  static int failures = 0;
  // Null outside a running test, so picture comparisons belong inside one.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Parameterized tests have slashes in their names, which would be taken for directories.
  std::ranges::replace(name, '/', '-');
  return testing::TempDir() + name + "." + std::to_string(++failures);
}

}  // namespace

Color Color::fromUnit(double red, double green, double blue, double alpha) {
  // Adding 0.5 before the cast truncates rounds to the nearest: 0.5 becomes 127.5, then 128.
  const auto channel = [](double value) { return static_cast<int>(std::clamp(value, 0.0, 1.0) * 255 + 0.5); };
  return {channel(red), channel(green), channel(blue), channel(alpha)};
}

std::ostream& operator<<(std::ostream& out, const Color& color) {
  return out << '(' << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ')';
}

Image::Image(int width, int height, Color background)
    : width_(width), height_(height), pixels_(width * height, background) {}

// Rows lie one after another from the bottom. The bounds check covers the index alone, so x must
// stay below the width: in a picture 32 wide, (32, 0) has the index of (0, 1).
Color& Image::at(int x, int y) { return pixels_.at(y * width_ + x); }

Color Image::at(int x, int y) const { return pixels_.at(y * width_ + x); }

Image& Image::fill(int x, int y, int width, int height, Color color) {
  // Clipping both ends keeps at() in range. A fill from x = -2 with width 5 colours columns 0 to
  // 2, and an empty or negative size colours nothing.
  for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column) at(column, row) = color;
  }
  return *this;
}

int Image::count(Color color, int tolerance) const {
  return std::ranges::count_if(pixels_, [=](Color pixel) { return within(pixel, color, tolerance); });
}

std::vector<std::string> Image::coverage(Color background) const {
  std::vector<std::string> rows;
  for (int y = height_ - 1; y >= 0; --y) {
    std::string& row = rows.emplace_back();
    for (int x = 0; x < width_; ++x) row += at(x, y) == background ? '.' : '#';
  }
  return rows;
}

bool Image::writePng(const std::string& path) const {
  std::vector<COLORREF> colors;
  // Goes from the highest row down, because a PNG starts with its top row.
  for (int y = height_ - 1; y >= 0; --y) {
    for (int x = 0; x < width_; ++x) colors.push_back(RGB(at(x, y).r, at(x, y).g, at(x, y).b));
  }
  return zelhost::writePng(path, width_, height_, colors);
}

testing::AssertionResult sameColor(Color actual, Color expected, int tolerance) {
  if (within(actual, expected, tolerance)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

testing::AssertionResult sameImage(const Image& actual, const Image& expected, int tolerance,
                                   int allowedMisses) {
  // Checked first because the loop uses one pair of coordinates for both pictures. This failure
  // writes no files.
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    return testing::AssertionFailure() << "the pictures differ in size";
  }
  constexpr int kMissesListed = 4;
  testing::AssertionResult failure = testing::AssertionFailure();
  int misses = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      // The count rises only when the colours differ, and goes on past the listing limit: ten
      // misses give four lines and a total of ten.
      if (within(actual.at(x, y), expected.at(x, y), tolerance) || ++misses > kMissesListed) continue;
      failure << "\n  at " << x << ", " << y << ": " << actual.at(x, y) << ", not " << expected.at(x, y);
    }
  }
  // The text gathered so far is dropped if the misses are allowed, and no evidence is written.
  if (misses <= allowedMisses) return testing::AssertionSuccess();

  const std::string path = evidencePath();
  actual.writePng(path + ".actual.png");
  expected.writePng(path + ".expected.png");
  return failure << "\n  " << misses << " pixels differ by more than " << tolerance << "; see " << path
                 << ".{actual,expected}.png\n";
}
