// While a list is being defined each command becomes a record: an opcode, and a payload that holds the
// arguments. The records form a chain in the arena until glEndList turns them into a list.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "base/checked_size.h"
#include "core/command_table.h"
#include "core/limits.h"
#include "dlist/dlist_state.h"

enum GlOpcode : int16_t {
// A command's opcode is its dispatch slot. A scalar form that has a vector form is recorded as that.
#define X(slot, name, ...) kOp##name = slot,
  ZEL_GL_COMMANDS(X)
#undef X
      kCommandOpcodeEnd,

  kFirstGenericOpcode = 1000,
  kOpBeginMode = kFirstGenericOpcode,  // Plus the primitive mode.
  kOpInvalidValue = kOpBeginMode + kPrimitiveModeCount,
  kOpInvalidEnum,
  kOpInvalidOperation,
  kOpTableTooLarge,
  kOpFastMaterial,
  kOpPackedPrim,
  kOpDLOInit,
  kGenericOpcodeEnd,
};

// What a definition contains, so that the optimizer can skip a pass.
enum GlListContent : GLuint {
  kHoldsOther = 0,
  kHoldsVertex = 0x001,
  kHoldsNormal = 0x002,
  kHoldsColor = 0x004,
  kHoldsTexCoord = 0x008,
  kHoldsIndex = 0x010,
  kHoldsRasterPos = 0x020,
  kHoldsRect = 0x040,
  kHoldsBegin = 0x080,
  kHoldsMaterial = 0x100,
};

// Releases what a payload owns, when its list is freed.
using GlFreePayloadProc = void (*)(GlContext* gc, const GLubyte* payload);

// The payload follows the header, and both are aligned for doubles.
struct GlDlistRecord {
  GlDlistRecord* next;
  GlFreePayloadProc freeProc;  // Only the optimizer's records have one.
  GLuint size;                 // Of the payload; a multiple of 4.
  GlOpcode opcode;
  bool aligned;  // The payload holds an array of doubles, so the list must keep its alignment.

  GLubyte* payload() { return reinterpret_cast<GLubyte*>(this + 1); }
};

static_assert(sizeof(GlDlistRecord) % sizeof(GLdouble) == 0);

inline constexpr GLuint kListWordSize = 4;

constexpr GLuint wholeWords(GLuint bytes) { return (bytes + kListWordSize - 1) & ~(kListWordSize - 1); }

// Null, after GL_OUT_OF_MEMORY, also for a size that overflowed. The command is then dropped.
GlDlistRecord* __glDlistAllocOp2(GlContext* gc, GlOpcode opcode, CheckedSize payloadSize);

// Adds a filled record to the chain. Under GL_COMPILE_AND_EXECUTE it runs the record first.
void __glDlistAppendOp(GlContext* gc, GlDlistRecord* record, GlListContent content = kHoldsOther);

GlExecuteProc executeProcOf(const GlContext* gc, const GlDlistRecord* record);

// Records, in a command's place, an error that is raised whenever the list runs.
void __gllc_Error(GlContext* gc, GLenum error);
