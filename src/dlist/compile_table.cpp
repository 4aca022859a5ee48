// The procedure set that is in force while a display list is being defined.
#include "core/dispatch.h"

#define ZEL_COMPILE_SLOT(slot, name, ...) __glim_##name,
constinit const GlDispatchTable __glListCompState = {kCoreCommandCount, ZEL_GL_COMMANDS(ZEL_COMPILE_SLOT)};
