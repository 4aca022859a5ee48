// Translates GL state into the words of the chip's register image.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "zel64/dma.h"

struct GlContext;

// The index words, and what never changes.
void initRegisterImage(GlContext* gc);

// Each of these also notes a GL_NEVER in nullPipeMask.
void setDepthRegisters(GlContext* gc);
void setFragmentRegisters(GlContext* gc);

// From the faces that the triangle pick has derived.
void setCullRegister(GlContext* gc);

// These gather the drawing-control word, so they come last.
void setTrianglePipe(GlContext* gc, zel64::Pipe pipe);
void setLinePipe(GlContext* gc, zel64::Pipe pipe);

// Finds the chip's pattern for a stipple whose rows and columns are the surface's.
bool GetHwStipple(const GLuint (&rows)[32], uint32_t* code);
