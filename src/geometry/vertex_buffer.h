// The buffer of vertex records that array batches, the locked range and the vertex cache take turns to use.
#pragma once

#include "core/context.h"

// Makes room for `count` records and numbers them from `firstSlot`. False, with nothing changed, when
// memory ran out.
bool AllocateVbuf(GlContext* gc, GLint firstSlot, GLint count);

// A generated routine is tied to the state and the matrix that it was made for.
inline void forgetGeneratedArrayRoutine(GlVertexArrayMachine& arrays) {
  arrays.compile = arrays.pickedCompile;
  arrays.generatedCompile = nullptr;
}

// Lends the buffer's first records to batches until the end of the scope, which spoils the locked range's.
// The borrower may bring its own vertex size and compile procedures.
class VertexBufferLoan {
 public:
  explicit VertexBufferLoan(GlVertexArrayMachine& arrays)
      : arrays_(arrays),
        vertexBase_(arrays.vertexBase),
        vertexSize_(arrays.vertexSize),
        compile_(arrays.compile),
        silhouette_(arrays.silhouette),
        lockedSlots_(arrays.lockedSlots) {
    arrays.vertexBase = reinterpret_cast<uintptr_t>(arrays.buffer);
    arrays.lockedSlots = false;
    arrays.compileNeeded = true;
  }
  VertexBufferLoan(const VertexBufferLoan&) = delete;

  ~VertexBufferLoan() {
    arrays_.vertexBase = vertexBase_;
    arrays_.vertexSize = vertexSize_;
    arrays_.compile = compile_;
    arrays_.silhouette = silhouette_;
    arrays_.lockedSlots = lockedSlots_;
  }

 private:
  GlVertexArrayMachine& arrays_;
  uintptr_t vertexBase_;
  GLint vertexSize_;
  GlCompileProc compile_;
  GlSilhouetteProc silhouette_;
  bool lockedSlots_;
};
