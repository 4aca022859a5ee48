// Dispatch: the table of procedures through which every GL command reaches its implementation, and the
// three sets of procedures that can fill it.
#pragma once

#include <GL/gl.h>

#include <cstddef>

#include "core/command_table.h"

struct GlContext;

// glName is the entry procedure, which jumps through the current context's live table.
// __glim_Name executes the command.
#define ZEL_DECLARE_COMMAND(slot, name, listMode, Result, parameters) \
  extern "C" Result APIENTRY gl##name parameters;                     \
  Result APIENTRY __glim_##name parameters;
ZEL_GL_COMMANDS(ZEL_DECLARE_COMMAND)
#undef ZEL_DECLARE_COMMAND

// The number of commands that the runtime dispatches itself.
constexpr GLint kCoreCommandCount = 336;

// The runtime calls through this table directly, so its layout is fixed.
struct GlDispatchTable {
  GLint entryCount;
#define ZEL_DISPATCH_SLOT(slot, name, ...) decltype(&gl##name) name;
  ZEL_GL_COMMANDS(ZEL_DISPATCH_SLOT)
#undef ZEL_DISPATCH_SLOT
  GLuint reserved[3] = {};
};

static_assert(sizeof(GlDispatchTable) == 360 * sizeof(GLuint));

extern const GlDispatchTable __glImmedState;
extern const GlDispatchTable __glListCompState;
extern const GlDispatchTable __glNopDispatchState;

// Copies a table, and tells the runtime when the destination is the calling thread's live table.
void __glCopyDispatch(const GlDispatchTable* source, GlDispatchTable* destination);

// Makes every command a no-op for the calling thread's context. The runtime is not told.
void __glCoreNopDispatch();

GlDispatchTable* __glGetCurrentDispatch();

// Published in GlExports.
GlDispatchTable* __glDispatchExec(GlContext* gc);
void __glBeginDispatchOverride(GlContext* gc);
void __glEndDispatchOverride(GlContext* gc);
