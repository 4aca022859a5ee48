// Recording and reporting GL errors. A context keeps only the first one until it is read.
#include <cstdio>
#include <cstdlib>

#include "core/command.h"

void recordError(GlContext* gc, GLenum code) {
  // Lets a developer stop in the debugger at the offending call.
  if (std::getenv("GLERRORABORT")) {
    std::fputs("__glSetError(): GLERRORABORT set, aborting.\n", stderr);
    std::abort();
  }
  if (gc->error == GL_NO_ERROR) gc->error = code;
  if (gc->procs.error) gc->procs.error(gc, code);
}

void __glSetError(GLenum code) {
  // Shared objects are also created, copied and freed for contexts that are not current.
  if (GlContext* gc = currentContext()) recordError(gc, code);
}

GLenum APIENTRY __glim_GetError() {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return GL_NO_ERROR;
  const GLenum error = gc->error;
  gc->error = GL_NO_ERROR;
  return error;
}
