// Defining a list: glNewList and glEndList, the switch between the two procedure sets, and the chain of
// records in between.
#include "core/command.h"
#include "dlist/executable_list.h"
#include "dlist/record.h"

namespace {

// The live table is saved afresh each time, since validation patches entries of it.
void useCompileProcs(GlContext* gc) {
  // The live table must be saved before the compile procedures overwrite it. Code that needs a
  // live procedure during the definition finds it through immedDispatch.
  __glCopyDispatch(&gc->dispatch, &gc->savedDispatch);
  __glCopyDispatch(&gc->listCompDispatch, &gc->dispatch);
  gc->immedDispatch = &gc->savedDispatch;
}

void useImmediateProcs(GlContext* gc) {
  // Entries that were patched in the saved copy meanwhile come back with it.
  __glCopyDispatch(&gc->savedDispatch, &gc->dispatch);
  gc->immedDispatch = &gc->dispatch;
}

}  // namespace

void APIENTRY __glim_NewList(GLuint list, GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlDlistState& state = gc->dlist;
  if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) return __glSetError(GL_INVALID_ENUM);
  if (state.listName != 0) return __glSetError(GL_INVALID_OPERATION);
  if (list == 0) return __glSetError(GL_INVALID_VALUE);
  // The arena is kept from one definition to the next; glEndList just empties it.
  if (!state.arena) state.arena = gc->procs.newArena(gc);
  if (!state.arena) return __glSetError(GL_OUT_OF_MEMORY);

  // All checks that can fail lie above, so a refused glNewList leaves the dispatch table and any
  // open definition as they were.
  useCompileProcs(gc);
  state.listName = list;
  state.mode = mode;
  state.beginList(gc);
}

void APIENTRY __glim_EndList() {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  GlDlistState& state = gc->dlist;
  if (state.listName == 0) return __glSetError(GL_INVALID_OPERATION);

  // The optimizer changes the chain in place, so it must run before the compiler reads it.
  state.optimizer(gc, &state.compile);
  GlDlist* list = state.compiler(gc, &state.compile);
  // The finished list has its own copy of each payload, so the records can go. The chain is
  // cleared next, as its pointers now lead to freed memory.
  gc->procs.arenaFreeAll(state.arena);
  state.compile = {};
  // A list that cannot be stored under its name is still owned here and is freed. When the
  // compiler returns null, the name is left untouched.
  if (list && !__glNamesNewData(gc, state.names, state.listName, list)) list->freeProc(gc, list);

  useImmediateProcs(gc);
  state.listName = 0;
}

GlDlistRecord* __glDlistAllocOp2(GlContext* gc, GlOpcode opcode, CheckedSize payloadSize) {
  // The record keeps the rounded size, which the compiler copies and advances by. An execute
  // procedure must step over the same amount.
  const CheckedSize size = payloadSize.roundedUpTo(kListWordSize);
  const CheckedSize total = size + sizeof(GlDlistRecord);
  // A size that overflowed skips the arena and is reported like a failed allocation.
  auto* record = static_cast<GlDlistRecord*>(
      total.valid() ? gc->procs.arenaAlloc(gc->dlist.arena, total.value()) : nullptr);
  if (!record) {
    __glSetError(GL_OUT_OF_MEMORY);
    return nullptr;
  }
  *record = {nullptr, nullptr, size.value(), opcode, false};
  return record;
}

// The payload must be filled before this call, because the record may run at once.
void __glDlistAppendOp(GlContext* gc, GlDlistRecord* record, GlListContent content) {
  GlDlistState& state = gc->dlist;
  state.checkOp(gc, record);
  if (state.mode == GL_COMPILE_AND_EXECUTE) {
    // Execute procedures call through gc->dispatch. With the compile procedures still there,
    // replaying the record would record it again.
    useImmediateProcs(gc);
    executeProcOf(gc, record)(gc, record->payload());
    state.nesting = 0;  // It was an outermost call, if it was a call at all.
    useCompileProcs(gc);
  }

  GlDlistCompile& chain = state.compile;
  (chain.last ? chain.last->next : chain.first) = record;
  chain.last = record;
  // The optimizer uses these flags to skip work on kinds of command that do not occur.
  chain.flags |= content;
}

GlExecuteProc executeProcOf(const GlContext* gc, const GlDlistRecord* record) {
  const GlOpcode opcode = record->opcode;
  return opcode < kFirstGenericOpcode ? gc->dlist.execTable[opcode]
                                      : gc->dlist.genericOps[opcode - kFirstGenericOpcode];
}

// An error other than the three named here is recorded as GL_INVALID_OPERATION. If there is no
// memory for the record, the allocation has already raised GL_OUT_OF_MEMORY.
void __gllc_Error(GlContext* gc, GLenum error) {
  const GlOpcode opcode = error == GL_INVALID_VALUE         ? kOpInvalidValue
                          : error == GL_INVALID_ENUM        ? kOpInvalidEnum
                          : error == GL_TABLE_TOO_LARGE_EXT ? kOpTableTooLarge
                                                            : kOpInvalidOperation;
  if (GlDlistRecord* record = __glDlistAllocOp2(gc, opcode, 0)) __glDlistAppendOp(gc, record);
}
