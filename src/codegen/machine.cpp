// Sets up and releases everything that a context's generated code lives in.
#include "codegen/machine.h"

#include "codegen/executable_memory.h"
#include "core/context.h"

bool __glInitializeCodeCache(GlContext* gc) {
  GlCodeMachine& code = gc->code;
  code.vertexRoutines.code = allocateExecutable(kVertexRoutineCount * kVertexRoutineSize);
  return code.vertexRoutines.code && growConstantPool(gc) &&
         __glDoInitializeCodeCache(gc, &code.depthTests, 4, 256) &&
         __glDoInitializeCodeCache(gc, &code.setups, 40, 4096) &&
         __glDoInitializeCodeCache(gc, &code.spanLoops, 40, 16384);
}

void __glReleaseCodeCache(GlContext* gc) {
  GlCodeMachine& code = gc->code;
  for (GlCodeCache* cache : {&code.depthTests, &code.setups, &code.spanLoops}) releaseCodeCache(gc, cache);
  releaseExecutable(code.vertexRoutines.code);
  freeConstantPool(gc);
}
