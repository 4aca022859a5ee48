// Writes the fill procedure that sets a triangle up for the generated span loop. It works on copies of the
// vertices' positions, so the vertices themselves stay as they came.
#pragma once

#include "fastraster/generated/span_emitter.h"

class SetupGenerator : SpanEmitter {
 public:
  SetupGenerator(GlContext* context, uint8_t* code, size_t capacity, bool spanletMode, bool needsColor);

  void* generate();

 private:
  // A vertex's position, moved by half a pixel and snapped.
  struct Corner {
    const GlVertex* vertex;
    float x, y;
  };

  // The routine's temporaries, in the context's scratch area.
  struct Scratch {
    uint32_t cell[2];
    uint32_t callerControl;
    Corner corners[3];
    GlFRPlaneBasis basis;
    float step;
    int32_t carryStep;  // What a carry adds to an edge step, as a multiple of the stored dx.
    float values[3];    // One quantity at the top, bottom and middle vertex.
  };

  // The fields of GlFRSpan that describe an edge. The step with carry follows the step.
  struct Edge {
    uint32_t x, step, fraction, fractionStep;
  };

  // setup.cpp: the frame, the edges and the addresses.
  void adjustTriangleVerts(Label& nothingToDraw);
  void sort2(Operand p, Operand q);
  void computeArea(Label& nothingToDraw);
  void wholePart(Operand to, Operand biasedFloat);
  void pushCentre(Operand whole);
  void edge(const Edge& fields, Operand from, Operand to, uint32_t firstScanline);
  void computeEdges();
  void buf(uint32_t block, Operand drawableBuffer);
  void storeDx(uint32_t block);
  void mirrorEdges();
  void handOver();

  // setup_planes.cpp: the interpolated quantities. eax, ecx and edx are free; esi, edi and ebp point at the
  // top, bottom and middle vertex.
  void computePlanes();
  void gradients(const Operand (&values)[3], Operand scale);
  void addStartStep();
  void popFixed(Operand reg, const double* bias);
  void fixedPlane(uint32_t block, const Operand (&values)[3], Operand scale, const double (&bias)[2]);
  void floatPlane(uint32_t block, const Operand (&values)[3]);
  void floatMultiples(uint32_t block);
  void smoothColors();
  void flatColor();
  void affineTexture();
  void perspectiveTexture();
  Operand colorScale(int channel) const;

  uint8_t* const code_;
  const bool needsColor_;
  Scratch& scratch_;
  const Operand cell_;
};
