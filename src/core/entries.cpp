// The entry procedures, one for each command. Each jumps through the current context's live table with
// the stack exactly as its caller built it, so the procedure reached returns straight to that caller.
#include "core/context.h"

#define ZEL_DEFINE_ENTRY(slot, name, listMode, Result, parameters)                                      \
  static_assert(offsetof(GlDispatchTable, name) == (slot) * sizeof(GLuint));                            \
  [[gnu::naked]] Result APIENTRY gl##name parameters {                                                  \
    asm("movl %0, %%eax\n\t"                                                                            \
        "movl %%fs:(%%eax), %%eax\n\t"                                                                  \
        "jmp *%c1(%%eax)"                                                                               \
        :                                                                                               \
        : "m"(__wglTLSCXOffset), "i"(offsetof(GlContext, dispatch) + offsetof(GlDispatchTable, name))); \
  }
ZEL_GL_COMMANDS(ZEL_DEFINE_ENTRY)
