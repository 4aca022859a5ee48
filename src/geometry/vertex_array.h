// Vertex arrays: the application's description of them, and the machinery that compiles their elements
// into vertex records and draws those. The vertex cache borrows the machinery.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "base/abi.h"
#include "core/limits.h"
#include "geometry/vertex.h"

struct GlContext;

// New vertices per batch: whole points, lines, triangles and quadrilaterals, and an even number of a
// strip's triangles, so that no batch starts with the winding reversed.
inline constexpr GLint kVertexBatchSize = 36;

// A set of arrays, or of the attributes that they hold. The lowest three bits index tables of procedures,
// in which kArrayColor stands for the index too.
enum GlArrayBits : GLuint {
  kArrayNormal = 0x01,
  kArrayColor = 0x02,
  kArrayTexCoord = 0x04,
  kArrayIndex = 0x08,
  kArrayEdgeFlag = 0x10,
  kArrayVertex = 0x20,
};

// Stores one element into a vertex record.
using GlCopyElementProc = void (*)(GlContext* gc, const void* element, GlVertex* v);
// Fills `count` records from `slot` on with the elements from `element` on. Generated code has this type.
using GlCompileProc = void(ZEL_FASTCALL*)(GlContext* gc, GLuint slot, GLuint element, GLint count);
// Completes a culled vertex that has to be drawn after all.
using GlSilhouetteProc = void (*)(GlContext* gc, GlVertex* v, GLuint element);
// Draws elements first, first + 1, ... or, given a list, elements indices[first], indices[first + 1], ...
using GlDrawVertexesProc = void (*)(GlContext* gc, GLint first, GLint count, const GLint* indices);

struct GlVertexArray {
  const void* pointer;
  GLint size;
  GLenum type;
  GLsizei stride;  // In bytes, also when the application gave 0.
  GLsizei userStride;
  GLsizei count;  // From the EXT pointer commands; only ever reported.

  void (*issue)(const void* element);  // Passes an element to its GL command.
  GlCopyElementProc copy;

  // The product wraps, as the application's own address arithmetic would.
  const void* element(GLuint index) const {
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(pointer) + index * stride);
  }
};

// What glPushClientAttrib saves. It may be restored by assignment; validation derives the rest.
struct GlVertexArrayState {
  GlVertexArray vertex, normal, color, index, texCoord, edgeFlag;
  GLuint enables;  // GlArrayBits.

  bool locked;
  GLint lockFirst;
  GLsizei lockCount;
};

// The copy procedure for each attribute: its array's, or one that takes the current value.
struct GlElementCopies {
  GlCopyElementProc vertex, normal, color, index, texCoord, edgeFlag;
};

// Culling of vertices by their normals.
struct GlVertexCulling {
  bool enabled;
  bool fromPoint;  // The cull position is a point, not a direction.
  // The culled bit or 0, for a normal that faces the cull position and for one that faces away.
  GLuint frontFlags, backFlags;
};

// The current values that went into the locked records in the place of arrays; the others are zero.
struct GlArrayStandIns {
  GlCoord normal, texCoord;
  GlColor color;
  GLfloat index;
  GLuint edgeFlag;
};

// Where the records of the batch being drawn came from.
struct GlBatchOrigin {
  GLenum mode;
  const GLint* indices;
  GLuint first;  // The position of the draw call's first element.
  GLuint start;  // The position of this batch's first new element.
};

// A render trap and the procedure that it stands in front of.
struct GlStripTrap {
  GlDrawVertexesProc trap, real;
};

struct GlVertexArrayMachine {
  // The compile index of states that need every attribute, edge flags included.
  static constexpr GLint kCompileAll = -1;

  GlVertexArrayState client;

  // Chosen by validation.
  GLint compileIndex;  // Made of kArrayNormal, kArrayColor and kArrayTexCoord; or kCompileAll.
  GLuint arraysRead;   // The needed attributes that come from their arrays...
  GLuint currentRead;  // ...and those that come from the current values.
  bool byElement;      // Drawing has to go through glArrayElement.
  GLint vertexSize;    // The components of the vertices being compiled.
  GlVertexCulling culling;
  GlElementCopies copies;
  GLuint lockMask;  // Bit 1 << mode: a draw call of that mode holds the render lock throughout.

  GlCompileProc compile;
  GlCompileProc pickedCompile;     // What `compile` was until a generated routine replaced it.
  GlCompileProc tableCompile;      // Serves when no routine can be generated.
  GlCompileProc generatedCompile;  // The routine cache must not evict this one.
  GlSilhouetteProc silhouette;

  GlDrawVertexesProc draw[kPrimitiveModeCount];
  GlStripTrap lineStrip, triangleStrip;

  GlVertex* buffer;
  GLint capacity;  // In records.
  // The address of slot 0. It lies before the buffer while the locked range has its own slots.
  uintptr_t vertexBase;

  bool lockedSlots;    // Each locked element has the slot of its own number.
  bool compileNeeded;  // Those slots are out of date.
  GlArrayStandIns standIns;

  GlBatchOrigin batch;
  GLuint batchAnd;  // Of the flags of the unculled vertices of the last compile call.

  // The vertex cache draws a long primitive in several calls.
  bool continuation;   // This call's first slots were carried over from the last, and are compiled.
  bool toBeContinued;  // Another call will follow.

  GLint* wideIndices;  // Room for widening glDrawElements' indices.
  GLsizei wideIndexCapacity;
};

void __glInitClientArrays(GlVertexArrayState* client);
// False when memory ran out.
bool __glInitVertexArrayState(GlContext* gc);
void __glFreeVertexArrayState(GlContext* gc);

// For changes that reach compiled vertices without passing through validation: materials, the viewport.
void __glInvalidateLockedVertices(GlContext* gc);

// These record the commands that a draw call stands for.
void APIENTRY __gllc_ArrayElement(GLint element);
void APIENTRY __gllc_ArrayElementEXT(GLint element);
void APIENTRY __gllc_DrawArrays(GLenum mode, GLint first, GLsizei count);
void APIENTRY __gllc_DrawArraysEXT(GLenum mode, GLint first, GLsizei count);
void APIENTRY __gllc_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);
