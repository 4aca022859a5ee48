// A context's display-list state: the lists that it shares, the definition in progress, and the hooks
// that turn a definition into a list.
#pragma once

#include <GL/gl.h>

#include "base/abi.h"

struct GlArena;
struct GlContext;
struct GlDlist;
struct GlDlistRecord;
struct GlNamesArray;

// Replays one command from its payload, and answers the address just after that.
using GlExecuteProc = const GLubyte*(ZEL_FASTCALL*)(GlContext* gc, const GLubyte* payload);

// The commands recorded so far.
struct GlDlistCompile {
  GLuint flags;  // GlListContent
  GlDlistRecord* first;
  GlDlistRecord* last;
};

// Shared along with the names. A device that keeps data with the lists attaches it through the hooks.
struct GlDlistArray {
  GLint refcount;
};

struct GlDlistState {
  GlDlistArray* lists;
  GlNamesArray* names;

  void (*initArray)(GlContext* gc, GlDlistArray* array);  // These two may be null.
  void (*freeArray)(GlContext* gc, GlDlistArray* array);
  void (*beginList)(GlContext* gc);
  void (*checkOp)(GlContext* gc, GlDlistRecord* record);
  void (*optimizer)(GlContext* gc, GlDlistCompile* compile);
  GlDlist* (*compiler)(GlContext* gc, GlDlistCompile* compile);
  const GlExecuteProc* execTable;   // For the opcodes of GL commands...
  const GlExecuteProc* genericOps;  // ...and for the others.

  GLint nesting;
  GLenum mode;      // Of the open definition, or of the last one.
  GLuint listName;  // Zero unless a definition is open.
  GlDlistCompile compile;
  GlArena* arena;  // Holds the records. Created by the first definition.
};

// Installs the generic optimizer, compiler and execute tables.
void __glInitDlistHooks(GlContext* gc);

// False when memory ran out. Freeing accepts what was built so far.
bool __glInitDlistState(GlContext* gc);
void __glFreeDlistState(GlContext* gc);

// Makes `gc` use the lists of `other` in place of its own. A definition that is open stays open.
void __glShareDlist(GlContext* gc, GlContext* other);
