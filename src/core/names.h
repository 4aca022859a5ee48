// The names of display lists and of texture objects: generating, binding, looking up and deleting them.
// Contexts on different threads may share an array, so every operation locks it and counts are atomic.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlNamesArray;

// The head of whatever a name can be bound to. The name holds one reference, and so does every user.
struct GlNamesRecord {
  GLint refCount;
  // Runs when the last reference is dropped.
  void (*freeProc)(GlContext* gc, GlNamesRecord* record);
};

// What differs between the kinds of name. The owner of each kind supplies one of these.
struct GlNamesTypeInfo {
  // Stands for the record of a name that has none. Null, or a static record whose freeProc does nothing.
  GlNamesRecord* empty;
  // Drops the reference that a name holds.
  void (*dispose)(GlContext* gc, GlNamesRecord* record);
};

// A new array with one user, or null after GL_OUT_OF_MEMORY. `kind` must outlive it.
GlNamesArray* __glNamesNewArray(GlContext* gc, const GlNamesTypeInfo* kind);

// Counts one more context as a user of the array, and returns it.
GlNamesArray* __glNamesShareArray(GlNamesArray* array);

// Counts one user less. The last one frees the array and disposes of every record in it.
void __glNamesFreeArray(GlContext* gc, GlNamesArray* array);

// Binds the name, disposing of its previous record; a null record only makes the name exist.
// The name takes over one reference, which the caller must already have counted in refCount.
// False after GL_OUT_OF_MEMORY, and the reference is then still the caller's.
bool __glNamesNewData(GlContext* gc, GlNamesArray* array, GLuint name, GlNamesRecord* record);

// The name's record with one more reference. A name without a record gives null or the empty record.
GlNamesRecord* __glNamesLockData(GlContext* gc, GlNamesArray* array, GLuint name);

// Takes a further reference to a record that the caller already holds.
inline void __glNamesRetainData(GlNamesRecord* record) {
  __atomic_add_fetch(&record->refCount, 1, __ATOMIC_RELAXED);
}

// Drops a reference, and frees the record with the last one.
inline void __glNamesUnlockData(GlContext* gc, GlNamesRecord* record) {
  if (__atomic_sub_fetch(&record->refCount, 1, __ATOMIC_ACQ_REL) == 0) record->freeProc(gc, record);
}

// Resolves the operands of glCallLists, whose type the caller has checked, into `count` locked records.
// Names without a record give the empty one.
void __glNamesLockDataList(GlContext* gc, GlNamesArray* array, GLsizei count, GLenum type, GLuint base,
                           const void* names, GlNamesRecord** records);
void __glNamesUnlockDataList(GlContext* gc, GLsizei count, GlNamesRecord* const* records);

// Reserves `count` consecutive names and returns the first, or 0 when there is no such run or no memory.
GLuint __glNamesGenRange(GlContext* gc, GlNamesArray* array, GLuint count);

// The same, writing every name; on failure it writes zeros and records GL_OUT_OF_MEMORY.
void __glNamesGenNames(GlContext* gc, GlNamesArray* array, GLsizei count, GLuint* names);

void __glNamesDeleteRange(GlContext* gc, GlNamesArray* array, GLuint first, GLuint count);

// True for reserved names too.
bool __glNamesIsName(GlContext* gc, GlNamesArray* array, GLuint name);
