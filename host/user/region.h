// Rectangles, whose right and bottom edges are outside them, and regions made of them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace zelhost {

inline LONG widthOf(const RECT& rect) { return rect.right - rect.left; }
inline LONG heightOf(const RECT& rect) { return rect.bottom - rect.top; }
inline bool isEmpty(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

inline bool contains(const RECT& rect, LONG x, LONG y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

inline RECT moved(const RECT& rect, LONG dx, LONG dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

inline RECT intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Rectangles that are not empty and do not overlap.
using Region = std::vector<RECT>;

Region intersection(const Region& region, const RECT& rect);
Region without(const Region& region, const RECT& hole);
RECT boundsOf(const Region& region);

}  // namespace zelhost
