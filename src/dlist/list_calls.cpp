// Calling lists, directly and from other lists, and the commands on their names.
#include <algorithm>

#include "core/command.h"
#include "dlist/executable_list.h"
#include "dlist/irregular_commands.h"
#include "dlist/payload.h"

namespace {

// The bytes of one name in glCallLists, indexed by type - GL_BYTE.
constexpr GLubyte __GLdlsize_tab[] = {1, 1, 2, 2, 4, 4, 4, 2, 3, 4};

// Bounds the array of locked lists that DoCallLists keeps on the stack at each level of nesting.
constexpr GLsizei kNamesPerBatch = 256;

// Zero for a type that names cannot have.
constexpr GLint nameSize(GLenum type) {
  // GL_3_BYTES, for example, is GL_BYTE + 8 and finds 3. The range test keeps other enums from
  // indexing outside the table.
  return inEnumRange(type, GL_BYTE, GL_4_BYTES) ? __GLdlsize_tab[type - GL_BYTE] : 0;
}

// A refusal raises the count so far that it stays above the limit until the outermost call returns.
// Otherwise a list that calls itself twice would run 2^64 times.
bool refusesCall(GlDlistState& state) {
  if (state.nesting < kMaxListNesting) return false;
  // At most kMaxListNesting calls are under way here, and each takes off one as it returns. Twice
  // the limit less that many is still the limit, so further calls are refused all the way out.
  state.nesting = 2 * kMaxListNesting;
  return true;
}

void run(GlContext* gc, const GlNamesRecord* record) {
  // The cast relies on the names in gc->dlist.names standing for GlDlist records only.
  const auto* list = static_cast<const GlDlist*>(record);
  list->executeProc(gc, list);
}

void DoCallList(GlContext* gc, GLuint name) {
  if (refusesCall(gc->dlist)) return;
  // The list stays locked until it has run. A name without a list does nothing.
  GlNamesRecord* list = __glNamesLockData(gc, gc->dlist.names, name);
  if (!list) return;
  ++gc->dlist.nesting;
  run(gc, list);
  // A plain decrement, not a restored copy, so that a refusal raised further in survives the
  // return.
  --gc->dlist.nesting;
  __glNamesUnlockData(gc, list);
}

void DoCallLists(GlContext* gc, GLsizei remaining, GLenum type, const GLubyte* names) {
  if (refusesCall(gc->dlist)) return;
  // The whole call counts as one level, however many names it has.
  ++gc->dlist.nesting;
  while (remaining > 0) {
    const GLsizei count = std::min(remaining, kNamesPerBatch);
    GlNamesRecord* lists[kNamesPerBatch];
    __glNamesLockDataList(gc, gc->dlist.names, count, type, gc->state.list.base, names, lists);
    for (GLsizei i = 0; i < count; ++i) run(gc, lists[i]);
    __glNamesUnlockDataList(gc, count, lists);
    // 600 names of type GL_SHORT run as batches of 256, 256 and 88, with names moving on 512 bytes
    // after each full batch.
    names += count * nameSize(type);
    remaining -= count;
  }
  --gc->dlist.nesting;
}

}  // namespace

void APIENTRY __glim_CallList(GLuint list) {
  if (list == 0) return __glSetError(GL_INVALID_VALUE);
  GlContext* gc = currentContext();
  DoCallList(gc, list);
  // After a refusal the count is still high here, and without the reset later calls would be
  // refused too.
  gc->dlist.nesting = 0;
}

void APIENTRY __gllc_CallList(GLuint list) {
  if (list == 0) return __gllc_Error(currentContext(), GL_INVALID_ENUM);
  recordScalars(currentContext(), kOpCallList, kHoldsOther, list);
}

const GLubyte* ZEL_FASTCALL __glle_CallList(GlContext* gc, const GLubyte* payload) {
  // Uses DoCallList and not __glim_CallList, whose reset would lose the depth of the lists around
  // this one.
  DoCallList(gc, loadUnaligned<GLuint>(payload));
  return payload + sizeof(GLuint);
}

void APIENTRY __glim_CallLists(GLsizei count, GLenum type, const GLvoid* names) {
  if (count < 0) return __glSetError(GL_INVALID_VALUE);
  if (nameSize(type) == 0) return __glSetError(GL_INVALID_ENUM);
  GlContext* gc = currentContext();
  DoCallLists(gc, count, type, static_cast<const GLubyte*>(names));
  gc->dlist.nesting = 0;
}

void APIENTRY __gllc_CallLists(GLsizei count, GLenum type, const GLvoid* names) {
  GlContext* gc = currentContext();
  if (count < 0) return __gllc_Error(gc, GL_INVALID_VALUE);
  if (count > 0 && nameSize(type) == 0) return __gllc_Error(gc, GL_INVALID_ENUM);
  // The product is formed as a CheckedSize, not in plain GLsizei arithmetic. The list base is not
  // recorded; DoCallLists applies the one in force at replay.
  recordArray(gc, kOpCallLists, kHoldsOther, CheckedSize(count) * nameSize(type),
              static_cast<const GLubyte*>(names), count, type);
}

const GLubyte* ZEL_FASTCALL __glle_CallLists(GlContext* gc, const GLubyte* bytes) {
  const ArrayPayload<GLubyte, GLsizei, GLenum> payload(bytes);
  const auto [count, type] = payload.scalars;
  DoCallLists(gc, count, type, payload.elements);
  return payload.endAfter(count * nameSize(type));
}

void APIENTRY __glim_ListBase(GLuint base) {
  if (GlContext* gc = contextOutsideBegin()) gc->state.list.base = base;
}

GLuint APIENTRY __glim_GenLists(GLsizei range) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return 0;
  if (range < 0) __glSetError(GL_INVALID_VALUE);
  // A negative range also arrives here, with its error set, and returns 0 like an empty one.
  return range > 0 ? __glNamesGenRange(gc, gc->dlist.names, range) : 0;
}

GLboolean APIENTRY __glim_IsList(GLuint list) {
  GlContext* gc = contextOutsideBegin();
  return gc && __glNamesIsName(gc, gc->dlist.names, list);
}

void APIENTRY __glim_DeleteLists(GLuint first, GLsizei range) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (range < 0) return __glSetError(GL_INVALID_VALUE);
  // A range of 0 is valid and deletes nothing.
  if (range > 0) __glNamesDeleteRange(gc, gc->dlist.names, first, range);
}
