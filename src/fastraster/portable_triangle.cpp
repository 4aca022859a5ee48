// The triangle set-up and scan loop in C++. They fill and step the same record as the generated ones, and
// also serve polygon offset, drawing to both buffers, and fog from the eye distance.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/locks.h"
#include "fastraster/interpolants.h"
#include "fastraster/spanlets/pixel_format.h"
#include "geometry/matrix_math.h"
#include "raster/fraction.h"
#include "raster/raster_vertex.h"

namespace {

// A quantity that varies linearly over the triangle: its value at the centre of the first pixel on
// the long edge, and its change per pixel to the right and per scanline.
struct Plane {
  double start, dx, dy;
};

// Of what valueAt(vertex) gives.
Plane planeOf(const GlFRPlaneBasis& basis, const auto& valueAt) {
  const double top = valueAt(*basis.top);
  const double toBottom = valueAt(*basis.bottom) - top, toMiddle = valueAt(*basis.middle) - top;
  // The basis differences are already divided by the area. As a check, take x itself as the value:
  // toBottom is bottomDx and toMiddle is middleDx, which gives a dx of 1 and a dy of 0.
  const double dx = basis.bottomDy * toMiddle - basis.middleDy * toBottom;
  const double dy = basis.middleDx * toBottom - basis.bottomDx * toMiddle;
  return {top + dx * basis.dx0 + dy * basis.dy0, dx, dy};
}

uint32_t rounded(double value) { return wrapToUint(value < 0 ? value - 0.5 : value + 0.5); }

// Sorting swaps whole corners, so a position stays with the vertex that supplies its colours and
// coordinates.
struct Corner {
  const GlVertex* vertex;
  float x, y;  // Snapped, with half a pixel added and the bias removed.
};

// A position on an edge, split into a whole pixel and a fraction, with the whole and fractional
// parts of its step per scanline.
struct Edge {
  int32_t x, step, stepCarry;
  uint32_t fraction, fractionStep;
};

// Two triangles that share an edge must walk it alike, so there is one copy of this arithmetic. It is the
// generic fill's, so that corners where that fill has them give the same pixels.
[[gnu::noinline]] Edge edgeBetween(const Corner& from, const Corner& to) {
  // A level edge crosses no scanline centre, so its slope is never walked; zero merely avoids the
  // division.
  const double slope = to.y == from.y ? 0 : double{to.x - from.x} / (to.y - from.y);
  // With the half pixel added, scanline n has its centre at n + 1. An edge from (10, 2.5) to (14,
  // 10.5) has slope 0.5 and meets the first centre, y = 3, at x = 10.25, before the nudge.
  const double x = withoutExcessPrecision(from.x + (floorToInt(from.y) + 1.0 - from.y) * slope + kEdgeNudge);
  const int32_t whole = floorToInt(x), step = saturateToInt(slope);
  // A slope of 2.25 gives steps of 2 and 3 and a fraction step of 0.25, so one scanline in four
  // carries. A slope of -1.25 gives -1 and -2, and the carry is then a borrow.
  return {whole, step, slope < 0 ? step - 1 : step + 1, toFraction(x - whole) & kFractionMask,
          static_cast<uint32_t>(toFraction(slope - step))};
}

// The blocks of one kind that the state interpolates.
template <class Block, int kCapacity>
class BlockList {
 public:
  // The capacity is not tested, so whoever adds an interpolated quantity must enlarge the list as
  // well.
  void add(Block* block) { blocks_[count_++] = block; }

  void forEach(const auto& each) const {
    for (int i = 0; i < count_; ++i) each(*blocks_[i]);
  }

 private:
  Block* blocks_[kCapacity];
  int count_ = 0;
};

// Draws one triangle and is then thrown away. The block lists hold pointers into span_, so an
// object must not be copied once set-up has begun.
class PortableTriangle {
 public:
  explicit PortableTriangle(GlContext* gc) : gc_(gc), uses_(gc) { span_.gc = gc; }

  void draw(const GlVertex* a, const GlVertex* b, const GlVertex* c) {
    Corner top, bottom, middle;
    // One corner out of range drops the whole triangle.
    if (!snap(a, &top) || !snap(b, &bottom) || !snap(c, &middle)) return;
    // Three exchanges put the corners in order of y. The winding is lost, but setUpEdges finds
    // from the area's sign which side the middle corner is on.
    if (bottom.y < top.y) std::swap(top, bottom);
    if (middle.y < top.y) std::swap(top, middle);
    if (bottom.y < middle.y) std::swap(bottom, middle);
    if (!setUpEdges(top, bottom, middle)) return;

    // Taken after the triangles without area have been turned away, and before setUpAddresses
    // reads where the buffers lie. It is held until the last span is drawn.
    const RenderLock lock(gc_);
    setUpAddresses();
    if (uses_.depth) setUpDepth();
    setUpColors();
    if (uses_.texture) setUpTexture();
    if (uses_.fog) setUpFog();
    // Must follow all the set-up steps: they compute with x as it is on the screen, and this
    // reaches just the blocks that they have listed.
    turnToTravelDirection();

    drawPart();
    switchToLowerPart();
    drawPart();
  }

 private:
  // False for a vertex that is out of range, or not a number.
  bool snap(const GlVertex* vertex, Corner* corner) const {
    corner->vertex = vertex;
    const auto snapAxis = [](float coordinate, const GlFRCoordinateRange& range, float* snapped) {
      // Adding to the bits adds to the coordinate, as the range allows a single exponent. A
      // coordinate of 4106.3 becomes 4106.8, and is then cut to 4106.75.
      const uint32_t moved = floatBits(coordinate) + kHalfPixelBits + range.shortfall;
      const uint32_t bits = (moved & ~kBelowSixteenth) - range.shortfall;
      *snapped = floatFromBits(bits) - kWindowBias;
      // Unsigned, so a value below the range wraps to a huge one and fails the same test as a
      // value above it.
      return bits - range.lowest < range.extent;
    };
    const auto& [across, down] = gc_->fastRaster.ranges;
    return snapAxis(vertex->window.x, across, &corner->x) && snapAxis(vertex->window.y, down, &corner->y);
  }

  // False when there is no area.
  bool setUpEdges(const Corner& top, const Corner& bottom, const Corner& middle) {
    GlFRSpan& span = span_;
    const double bottomDx = bottom.x - top.x, bottomDy = bottom.y - top.y;
    const double middleDx = middle.x - top.x, middleDy = middle.y - top.y;
    // Twice the triangle's area, positive when the middle corner lies to the right of the long
    // edge. Spans then run rightward from that edge.
    const double area = bottomDy * middleDx - middleDy * bottomDx;
    // Catches corners in a line as well as coinciding ones, and keeps the division below from
    // meeting zero.
    if (area == 0) return false;

    span.step = area > 0 ? 1 : -1;
    // With corners at y = 2.5, 5.25 and 9, the upper part has scanlines 2 to 4 and the lower part
    // 5 to 8.
    span.partStartY = floorToInt(top.y);
    span.partEndY = floorToInt(middle.y);
    span.bottomY = floorToInt(bottom.y);

    // A leftward span starts at the pixel before its edge, and ends there too.
    const auto store = [&](const Edge& edge, auto&... fields) {
      std::tie(fields...) =
          std::tuple(edge.x - (span.step < 0), edge.step, edge.stepCarry, edge.fraction, edge.fractionStep);
    };
    // The long edge serves both parts as the start edge, so the interpolated values need to follow
    // this edge alone.
    store(edgeBetween(top, bottom), span.xStart, span.startStep, span.startStepCarry, span.startFrac,
          span.startFracStep);
    store(edgeBetween(top, middle), span.xEnd, span.endStep, span.endStepCarry, span.endFrac,
          span.endFracStep);
    store(edgeBetween(middle, bottom), span.xLower, span.lowerStep, span.lowerStepCarry, span.lowerFrac,
          span.lowerFracStep);

    const double inverse = 1 / area;
    // The distances from the top corner lead to the centre of the first pixel, which is one more
    // than its number because of the added half. The last two entries are the long edge's plain
    // step and the extra pixel, 1 or -1, of a carry.
    basis_ = {top.vertex,
              bottom.vertex,
              middle.vertex,
              float(bottomDx * inverse),
              float(bottomDy * inverse),
              float(middleDx * inverse),
              float(middleDy * inverse),
              float(span.xStart + 1 - top.x),
              float(span.partStartY + 1 - top.y),
              float(span.startStep),
              float(span.startStepCarry - span.startStep)};
    return true;
  }

  void addInteger(GlFRInterp& block, uint32_t start, uint32_t dx, uint32_t edgeStep) {
    block.edgeValue = start;
    block.dx = dx;
    block.edgeStep = edgeStep;
    // A carry moves the start by one more pixel, to the right or left, and so adds or subtracts
    // one dx. The product may wrap; the sum is still right modulo 2^32.
    block.edgeStepCarry = edgeStep + (span_.startStepCarry - span_.startStep) * dx;
    integers_.add(&block);
  }

  void addAddress(GlFRInterp& block, const GlBufferHeader& buffer) {
    // Stepping a scanline moves by a row and by the edge's whole step together: with 2-byte
    // pixels, 1280-byte rows and a step of 3, by 1286 bytes.
    addInteger(block, buffer.drawableBuffer->base + buffer.distance(span_.xStart, span_.partStartY),
               buffer.distance(1, 0), buffer.distance(span_.startStep, 1));
  }

  // The scale takes the plane, and its bias, to the block's fixed point.
  void addPlane(GlFRInterp& block, const Plane& plane, double scale, double bias) {
    // The step along the edge is rounded once, as a sum. Adding up rounded parts would multiply
    // the error of dx by the step.
    addInteger(block, rounded((plane.start + bias) * scale), rounded(plane.dx * scale),
               rounded((plane.dy + span_.startStep * plane.dx) * scale));
  }

  // Leaves dx rightward.
  void addPlane(GlFRLodInterp& block, const Plane& plane) {
    block.edgeValue = plane.start;
    block.dx = plane.dx;
    block.edgeStep = plane.dy + basis_.startStep * plane.dx;
    block.edgeStepCarry = block.edgeStep + basis_.carryStep * plane.dx;
    floats_.add(&block);
  }

  void setUpAddresses() {
    addAddress(span_.colorAddr, *gc_->buffers.draw);
    if (gc_->buffers.drawBoth) addAddress(span_.colorAddr2, gc_->frontBuffer);
    if (uses_.stencil) addAddress(span_.stencilAddr, gc_->stencilBuffer);
    if (uses_.depth) addAddress(span_.depthAddr, gc_->depthBuffer);
  }

  void setUpDepth() {
    const Plane plane = planeOf(basis_, [this](const GlVertex& v) { return bufferDepth(gc_, v.window.z); });
    addPlane(span_.z, plane, 1, 0.5);
    if (!gc_->inMode(kModePolygonOffset)) return;

    const GlPolygonState& state = gc_->state.polygon;
    // The GL's polygon offset: the steeper of the two depth slopes times the factor, plus the
    // units times the smallest depth difference that the buffer can tell apart.
    const double offset = std::max(std::fabs(plane.dx), std::fabs(plane.dy)) * state.offsetFactor +
                          double{state.offsetUnits} * gc_->depthBuffer.minResolvableDifference;
    // In the depth test's units, which are 2 for a 16-bit buffer.
    span_.offsetBias = floorToInt(offset / (hasShortDepth(gc_) ? 2 : 1) + 0.5);
  }

  // For a flat triangle, the triangle procedure has pointed all three vertices at its colour.
  void setUpColors() {
    GlFRInterp* const blocks[] = {&span_.r, &span_.g, &span_.b, &span_.a};
    // Without dithering, a half makes the dropped fraction round to nearest. With it, the fraction
    // has to survive for the matrix to decide on, so the bias is much smaller.
    const double bias = uses_.dither ? 1.0 / 32 : 0.5;
    for (int i = 0; i < uses_.channels; ++i) {
      // A single channel is a colour index, which is not scaled.
      const double scale = uses_.channels == 1 ? 1 : gc_->constants.bufferFactors.data()[i];
      const auto valueAt = [=](const GlVertex& v) { return v.color->data()[i] * scale; };
      if (uses_.smooth) {
        addPlane(*blocks[i], planeOf(basis_, valueAt), kFixedOne, bias);
      } else {
        // A flat block is not put in a list, so drawSpan never overwrites this value, and it holds
        // for the whole triangle.
        blocks[i]->chunkValue = rounded((valueAt(*basis_.top) + bias) * kFixedOne);
      }
    }
    if (uses_.smooth || uses_.dither) return;

    const GlColorBuffer& buffer = *gc_->buffers.draw;
    const GLint shifts[] = {uses_.channels == 1 ? 0 : buffer.redShift, buffer.greenShift, buffer.blueShift};
    for (int i = 0; i < std::min(uses_.channels, 3); ++i) {
      // Relies on span_ starting out as zeros, and on r being unlisted. Full red and blue in 5-6-5
      // give 31 << 11 | 31, which is 0xF81F. Alpha is left out.
      span_.r.edgeValue |= blocks[i]->chunkValue >> kFixedShift << shifts[i];
    }
  }

  void setUpTexture() {
    const GlTextureLevel& level = *gc_->texture.current->levels[0];
    span_.texels = level.storage;
    span_.texWidth = level.width;
    span_.texLog2Width = level.widthLog2;
    span_.texHeight = level.height;
    span_.texLog2Height = level.heightLog2;

    const auto addAffine = [this](GlFRInterp& block, int i) {
      const auto valueAt = [i](const GlVertex& v) {
        // A vertex whose texture w is zero gets coordinate zero instead of a division by zero.
        return v.texture.data()[i] * inverseOrZero<double>(v.texture.w);
      };
      addPlane(block, planeOf(basis_, valueAt), kFixedOne, 0);
    };
    const auto addPerspective = [this](GlFRPerspInterp& block, int i) {
      const Plane plane =
          planeOf(basis_, [i](const GlVertex& v) { return v.texture.data()[i] * v.window.w; });
      addPlane(block, plane);
      // Kept apart from edgeStep, which includes the edge's sideways movement. Turning the
      // direction of travel does not affect it.
      block.dvdy = plane.dy;
    };
    if (!uses_.perspective) {
      addAffine(span_.s, kCoordS);
      addAffine(span_.t, kCoordT);
      return;
    }
    addPerspective(span_.sw, kCoordS);
    addPerspective(span_.tw, kCoordT);
    addPerspective(span_.qw, kCoordQ);
  }

  void setUpFog() {
    if (gc_->state.hints.fog == GL_NICEST) {
      addPlane(span_.eyeZ, planeOf(basis_, [](const GlVertex& v) { return v.eye.z; }));
    } else {
      addPlane(span_.fog, planeOf(basis_, [](const GlVertex& v) { return v.fog * kByteOne; }), kFixedOne,
               0.5);
    }
  }

  // With every x negated, a leftward span runs like a rightward one.
  void turnToTravelDirection() {
    GlFRSpan& span = span_;
    // If a leftward span starts at pixel 9 and its exclusive end is 4, negating gives -9 up to -4,
    // which still covers the five pixels 9 to 5.
    for (int32_t* field : {&span.xStart, &span.xEnd, &span.xLower, &span.startStep, &span.startStepCarry,
                           &span.endStep, &span.endStepCarry, &span.lowerStep, &span.lowerStepCarry}) {
      *field *= span.step;
    }
    forEachBlock([&](auto& block) {
      // The steps along the edge stay as they are, since they lead to the same pixel of the next
      // scanline whichever way the span runs.
      block.dx *= span.step;
      block.dx32 = block.dx * kChunkLength;
    });
    floats_.forEach([](GlFRLodInterp& block) { block.dx16 = block.dx32 / 2; });
    // The leftward table is a separate one because drawSpan finds the column from the negated x.
    span.ditherTable = gc_->fastRaster.ditherTables[span.step < 0].data();
  }

  void forEachBlock(const auto& each) {
    integers_.forEach(each);
    floats_.forEach(each);
  }

  void drawPart() {
    GlFRSpan& span = span_;
    for (span.y = span.partStartY; span.y < span.partEndY; ++span.y) {
      // An empty span is not drawn, but the edges and blocks below must still advance.
      if (span.xStart < span.xEnd) drawSpan();

      const bool carry = stepFraction(span.startFrac, span.startFracStep);
      span.xStart += carry ? span.startStepCarry : span.startStep;
      // Uses the same carry as xStart. Otherwise the addresses and colours would drift away from
      // the pixel they belong to.
      forEachBlock([carry](auto& block) { block.edgeValue += carry ? block.edgeStepCarry : block.edgeStep; });
      span.xEnd += stepFraction(span.endFrac, span.endFracStep) ? span.endStepCarry : span.endStep;
    }
  }

  // Chunks lie a multiple of the dither matrix apart, so one ditherPtr serves them all.
  void drawSpan() {
    constexpr int kDitherMask = kDitherSize - 1;
    GlFRSpan& span = span_;
    span.x = span.xStart;
    // Masking also brings a negative x into the matrix: -1 selects the last column.
    span.ditherPtr = span.ditherTable + (span.y & kDitherMask) * kDitherRowLength + (span.x & kDitherMask);
    forEachBlock([](auto& block) { block.chunkValue = block.edgeValue; });
    while (true) {
      // A span of 40 pixels makes two chunks, with masks of 32 bits and then the top 8. The caller
      // has made sure that at least one pixel is left.
      gc_->procs.spanlets.spanletHead(__glFRMaskTable[std::min(span.xEnd - span.x, kChunkLength)], &span);
      span.x += kChunkLength;
      if (span.x >= span.xEnd) return;
      forEachBlock([](auto& block) { block.chunkValue += block.dx32; });
    }
  }

  // Only the short edge changes. The last step of the upper part has already brought the long edge
  // and the blocks to the scanline where this part begins, which is also where xLower was
  // computed.
  void switchToLowerPart() {
    GlFRSpan& span = span_;
    span.partStartY = span.partEndY;
    span.partEndY = span.bottomY;
    span.xEnd = span.xLower;
    span.endStep = span.lowerStep;
    span.endStepCarry = span.lowerStepCarry;
    span.endFrac = span.lowerFrac;
    span.endFracStep = span.lowerFracStep;
  }

  GlContext* gc_;
  const GlFRInterpolants uses_;
  GlFRSpan span_ = {};
  GlFRPlaneBasis basis_;
  BlockList<GlFRInterp, 12> integers_;  // Four addresses, z, four channels, s, t and fog.
  BlockList<GlFRLodInterp, 4> floats_;  // sw, tw, qw and eyeZ.
};

}  // namespace

void __glFRRenderTriangle(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c) {
  PortableTriangle(gc).draw(a, b, c);
}
