// Sets up, shares and frees a context's display lists.
#include "dlist/dlist_state.h"

#include "core/memory.h"
#include "dlist/executable_list.h"
#include "dlist/execute_tables.h"
#include "dlist/optimizer.h"

namespace {

// Manages what contexts share, the name table and the counted list array, along with each
// context's own hooks and arena. Sharing and freeing both go through replaceLists, which drops the
// old references before it installs new ones. The context that drops the last reference to the
// array frees it.
GlDlistArray* __glDlistNewArray(GlContext* gc) {
  GlDlistArray* array = allocate<GlDlistArray>(gc);
  if (!array) return nullptr;
  array->refcount = 1;
  if (gc->dlist.initArray) gc->dlist.initArray(gc, array);
  return array;
}

void __glDlistFreeArray(GlContext* gc, GlDlistArray* array) {
  if (gc->dlist.freeArray) gc->dlist.freeArray(gc, array);
  release(gc, array);
}

// Drops the context's references and installs those given, which are counted already.
void replaceLists(GlContext* gc, GlNamesArray* names, GlDlistArray* lists) {
  GlDlistState& state = gc->dlist;
  // Either pointer may be null after an initialization that ran out of memory.
  if (state.names) __glNamesFreeArray(gc, state.names);
  // The acquire-release order lets the last holder see the other contexts' writes before it frees
  // the array.
  if (state.lists && __atomic_sub_fetch(&state.lists->refcount, 1, __ATOMIC_ACQ_REL) == 0) {
    __glDlistFreeArray(gc, state.lists);
  }
  state.names = names;
  state.lists = lists;
}

}  // namespace

void __glInitDlistHooks(GlContext* gc) {
  GlDlistState& state = gc->dlist;
  state.beginList = __glNop;
  state.checkOp = __glNop;
  state.optimizer = __glGenericDlistOptimizer;
  state.compiler = __glGenericDlistCompiler;
  state.execTable = __glListExecTable.data();
  state.genericOps = __gl_GenericDlOps.data();
}

bool __glInitDlistState(GlContext* gc) {
  GlDlistState& state = gc->dlist;
  state.lists = __glDlistNewArray(gc);
  state.names = __glNamesNewArray(gc, &kDisplayListNames);
  return state.lists && state.names;
}

void __glFreeDlistState(GlContext* gc) {
  replaceLists(gc, nullptr, nullptr);
  if (gc->dlist.arena) gc->procs.deleteArena(gc->dlist.arena);
  gc->dlist.arena = nullptr;
}

void __glShareDlist(GlContext* gc, GlContext* other) {
  // The new reference is counted before the old one is dropped. If both contexts share the array
  // already, its count goes from 2 to 3 and back, and does not touch zero.
  __atomic_add_fetch(&other->dlist.lists->refcount, 1, __ATOMIC_RELAXED);
  replaceLists(gc, __glNamesShareArray(other->dlist.names), other->dlist.lists);
}
