// Colours and pictures as tests see them, and the comparisons between them.
// Pictures use GL's window coordinates: row 0 is the bottom one.
#pragma once

#include <gtest/gtest.h>

#include <iosfwd>
#include <string>
#include <vector>

// Channels run from 0 to 255. Whatever has no alpha, such as the screen, reads as opaque.
struct Color {
  int r = 0, g = 0, b = 0, a = 255;

  // Clamps to [0, 1] and rounds, as GL does on the way to an 8-bit channel.
  static Color fromUnit(double red, double green, double blue, double alpha = 1);

  bool operator==(const Color&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Color& color);

inline constexpr Color kBlack{0, 0, 0}, kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
inline constexpr Color kYellow{255, 255, 0}, kCyan{0, 255, 255}, kMagenta{255, 0, 255};

class Image {
 public:
  Image(int width, int height, Color background = kBlack);

  int width() const { return width_; }
  int height() const { return height_; }
  Color& at(int x, int y);
  Color at(int x, int y) const;

  // The part of the rectangle that lies outside the picture is ignored.
  Image& fill(int x, int y, int width, int height, Color color);
  int count(Color color, int tolerance = 0) const;

  // One string for each row, top row first, with '.' for the background and '#' for anything else.
  std::vector<std::string> coverage(Color background = kBlack) const;

  // Alpha is left out.
  bool writePng(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<Color> pixels_;
};

// No channel may differ by more than `tolerance`.
testing::AssertionResult sameColor(Color actual, Color expected, int tolerance = 0);

// As sameColor, for all but `allowedMisses` pixels. A failure writes both pictures and names the files.
testing::AssertionResult sameImage(const Image& actual, const Image& expected, int tolerance = 0,
                                   int allowedMisses = 0);

#define EXPECT_COLOR(...) EXPECT_TRUE(sameColor(__VA_ARGS__))
#define EXPECT_IMAGE(...) EXPECT_TRUE(sameImage(__VA_ARGS__))
