// Writing pictures as PNG files.
#include "gdi/screenshot.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "kernel/machine.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace zelhost {
namespace {

// Writes the screen to a PNG when drawing has been flagged since the last request, and ends the
// process if the file can't be written. The atomic flag lets any thread mark a picture as due
// without a lock.
std::atomic<bool> screenshotDue = false;

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<COLORREF>& colors) {
  constexpr int kChannels = 3;
  std::vector<BYTE> bytes;
  bytes.reserve(colors.size() * kChannels);
  for (const COLORREF color : colors) {
    for (const BYTE channel : {GetRValue(color), GetGValue(color), GetBValue(color)})
      bytes.push_back(channel);
  }
  // Rows are packed without padding, so the stride is width * 3.
  return stbi_write_png(path.c_str(), width, height, kChannels, bytes.data(), width * kChannels) != 0;
}

void makeScreenshotDue() { screenshotDue = true; }

void takeScreenshotIfDue() {
  const char* path = std::getenv("ZELHOST_SCREENSHOT");
  // The exchange comes first, so the flag is cleared even when no path is set.
  if (!screenshotDue.exchange(false) || !path) return;
  const DisplayMode mode = displayMode();
  if (writePng(path, mode.width, mode.height, readScreenColors({0, 0, mode.width, mode.height}))) return;
  std::fprintf(stderr, "zelhost: cannot write the screenshot %s\n", path);
  // Leaves at once, without running exit handlers or static destructors.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace zelhost
