// Lays a chain of records out as an executable list, runs such a list, and frees it.
#include "dlist/executable_list.h"

#include "base/unaligned.h"
#include "core/command.h"
#include "core/memory.h"

namespace {

// Turns a chain of records into one block of procedure addresses and payloads, and walks that
// block to run the list. The compiler goes over the chain twice, first to add up the size and then
// to write, and both passes must place the same alignment entries. Payloads that own memory are
// noted in pairs stored right behind the GlDlist. A definition without records gets no block and
// an execute procedure that does nothing.
const GLubyte* ZEL_FASTCALL __glle_Nop(GlContext*, const GLubyte* payload) { return payload; }

// Ends every block. It is known by its address, and never called.
const GLubyte* ZEL_FASTCALL __glle_Sentinel(GlContext*, const GLubyte*) { return nullptr; }

void __glDoInterpret(GlContext* gc, const GLubyte* entry) {
  // Entries need not be aligned for a pointer, hence the unaligned load. The next entry is found
  // solely through the returned address, so a wrong one would derail the rest of the list.
  for (GlExecuteProc execute; (execute = loadUnaligned<GlExecuteProc>(entry)) != __glle_Sentinel;) {
    entry = execute(gc, entry + sizeof execute);
  }
}

void __glGenericExecuteDlist(GlContext* gc, const GlDlist* list) { __glDoInterpret(gc, list->code); }
void __glEmptyExecuteDlist(GlContext*, const GlDlist*) {}

void __glGenericFreeDlist(GlContext* gc, GlNamesRecord* record) {
  auto* list = static_cast<GlDlist*>(record);
  // These payloads lie inside the code block, so they must be freed before it.
  for (GLint i = 0; i < list->freeCount; ++i) list->freePairs()[i].freeProc(gc, list->freePairs()[i].payload);
  release(gc, list->code);
  release(gc, list);
}

// Goes with the static emptyDlist, which has no memory to give back.
void __glEmptyFreeDlist(GlContext*, GlNamesRecord*) {}

constinit GlDlist emptyDlist = {{1, __glEmptyFreeDlist}, __glEmptyExecuteDlist, nullptr, 0};

// The free pairs start out unused.
GlDlist* __glGenericAllocDlist(GlContext* gc, CheckedSize codeSize, GLint freePairs) {
  const CheckedSize size = CheckedSize(freePairs) * sizeof(GlDlist::FreePair) + sizeof(GlDlist);
  auto* list = reinterpret_cast<GlDlist*>(allocate<GLubyte>(gc, size));
  if (!list) return nullptr;
  *list = {{1, __glGenericFreeDlist}, __glEmptyExecuteDlist, nullptr, 0};
  // Size zero means that there are no records, as even one record adds an entry and the sentinel.
  if (codeSize.value() == 0) return list;

  list->executeProc = __glGenericExecuteDlist;
  list->code = allocate<GLubyte>(gc, codeSize);
  if (!list->code) release(gc, list);
  return list;
}

// Whether an entry that starts at this offset would leave its doubles misaligned.
bool needsNop(const GlDlistRecord* record, size_t offset) {
  // With four-byte addresses, an aligned record at offset 0 would have its payload at 4. A nop
  // entry in front moves the payload to 8.
  return record->aligned && (offset + sizeof(GlExecuteProc)) % sizeof(GLdouble) != 0;
}

void layOut(GlContext* gc, GlDlistRecord* first, GlDlist* list) {
  GLubyte* out = list->code;
  const auto put = [&out](GlExecuteProc execute) {
    storeUnaligned(out, execute);
    out += sizeof execute;
  };

  for (GlDlistRecord* record = first; record; record = record->next) {
    if (needsNop(record, out - list->code)) put(__glle_Nop);
    put(executeProcOf(gc, record));
    // The pair points to the copy in the list, because the record itself goes away with the arena.
    // From here on the list owns what the payload holds.
    if (record->freeProc) list->freePairs()[list->freeCount++] = {record->freeProc, out};
    std::memcpy(out, record->payload(), record->size);
    out += record->size;
  }
  put(__glle_Sentinel);
}

}  // namespace

constinit const GlNamesTypeInfo kDisplayListNames = {&emptyDlist, __glNamesUnlockData};

GlDlist* __glGenericDlistCompiler(GlContext* gc, GlDlistCompile* compile) {
  CheckedSize size = 0;
  GLint freePairs = 0;
  for (const GlDlistRecord* record = compile->first; record; record = record->next) {
    // The running size is the offset that layOut will have reached at this record, so both passes
    // decide alike about the nop.
    const CheckedSize procs = needsNop(record, size.value()) ? 2 : 1;
    size = size + procs * sizeof(GlExecuteProc) + record->size;
    freePairs += record->freeProc != nullptr;
  }
  // Room for the sentinel. An empty chain stays at size zero.
  if (compile->first) size = size + sizeof(GlExecuteProc);

  GlDlist* list = __glGenericAllocDlist(gc, size, freePairs);
  if (list) {
    if (list->code) layOut(gc, compile->first, list);
    return list;
  }

  // No list took over the payloads, and emptying the arena would not release the memory they own.
  for (GlDlistRecord* record = compile->first; record; record = record->next) {
    if (record->freeProc) record->freeProc(gc, record->payload());
  }
  __glSetError(GL_OUT_OF_MEMORY);
  return nullptr;
}
