// The application's side of GL: the memory that it hands over, always of exactly the size that a call may
// touch and always against a guard page, and the state that those sizes depend on.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "input.h"

// No call is made that would need a larger buffer.
inline constexpr uint64_t kLargestBuffer = 64 << 10;

struct StoreModes {
  GLint rowLength = 0, skipRows = 0, skipPixels = 0, alignment = 4;
};

struct Client {
  Client(Input& bytes, int elements) : input(bytes), arrayElements(elements) {}

  // Valid until the next command begins.
  void* lend(size_t bytes);
  void reclaim() { lent_ = 0; }

  // Valid as long as the client lives.
  void* keep(size_t bytes);

  // Fills memory with numbers of a GL type.
  void fill(void* memory, size_t bytes, GLenum type);

  // Asks the current context for the state below. Between glBegin and glEnd it neither answers nor changes.
  void refresh();

  Input& input;
  const int arrayElements;  // Of every vertex array.
  StoreModes pack, unpack;
  GLint openList = 0;
  int callsInOpenList = 0;

 private:
  int lent_ = 0;
  std::vector<std::shared_ptr<void>> kept_;
};
