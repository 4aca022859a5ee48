// Cutting regions with rectangles.
#include "user/region.h"

namespace zelhost {
namespace {

void add(Region& region, const RECT& rect) {
  if (!isEmpty(rect)) region.push_back(rect);
}

}  // namespace

Region intersection(const Region& region, const RECT& rect) {
  Region result;
  for (const RECT& part : region) add(result, intersection(part, rect));
  return result;
}

// Cuts a hole's share of each part away, leaving up to four pieces: full-width bands above and
// below, and sides only as tall as the cut, so that pieces never overlap. Taking {2, 2, 4, 4} from
// {0, 0, 10, 10} leaves {0, 0, 10, 2}, {0, 2, 2, 4}, {4, 2, 10, 4} and {0, 4, 10, 10}.
Region without(const Region& region, const RECT& hole) {
  Region result;
  for (const RECT& part : region) {
    const RECT cut = intersection(part, hole);
    if (isEmpty(cut)) {
      result.push_back(part);
      continue;
    }
    add(result, {part.left, part.top, part.right, cut.top});
    add(result, {part.left, cut.top, cut.left, cut.bottom});
    add(result, {cut.right, cut.top, part.right, cut.bottom});
    add(result, {part.left, cut.bottom, part.right, part.bottom});
  }
  return result;
}

RECT boundsOf(const Region& region) {
  // Starting from the first part, not from zeros, keeps the origin out of the bounds. An empty
  // region gives all zeros.
  RECT bounds = region.empty() ? RECT{} : region.front();
  for (const RECT& part : region) {
    bounds = {std::min(bounds.left, part.left), std::min(bounds.top, part.top),
              std::max(bounds.right, part.right), std::max(bounds.bottom, part.bottom)};
  }
  return bounds;
}

}  // namespace zelhost
