// The 336 gl* functions. Each is a jump through the thread's table, so the driver finds the application's
// arguments and return address exactly as the application left them.
#include "runtime/dispatch.h"

#include <GL/gl.h>
#include <zelhost.h>

#include "core/command_table.h"

namespace {

enum class Slot {
#define ZELHOST_SLOT(slot, name, ...) name = slot,
  ZEL_GL_CORE_COMMANDS(ZELHOST_SLOT)
#undef ZELHOST_SLOT
};

// A procedure pops its own arguments, so even doing nothing depends on the signature.
template <class Signature>
struct NoOp;

template <class Result, class... Parameters>
struct NoOp<Result(Parameters...)> {
  static Result APIENTRY call(Parameters...) { return Result(); }
};

#define ZELHOST_NO_OP(slot, name, listMode, Result, parameters) \
  reinterpret_cast<void*>(&NoOp<Result parameters>::call),
void* const kNoOps[] = {nullptr, ZEL_GL_CORE_COMMANDS(ZELHOST_NO_OP)};
#undef ZELHOST_NO_OP

[[gnu::used,
  gnu::tls_model("initial-exec")]] thread_local void* const* threadTable asm("threadTable") = kNoOps;

}  // namespace

// Only eax is used, and no command takes anything in it.
asm(R"(
  .macro command name, slot
  .pushsection .text
  .p2align 4
  .globl \name
  .type \name, @function
\name:
  call .LreturnAddress
  addl $_GLOBAL_OFFSET_TABLE_, %eax
  movl threadTable@gotntpoff(%eax), %eax
  movl %gs:(%eax), %eax
  jmp *4*\slot(%eax)
  .size \name, . - \name
  .popsection
  .endm

  .pushsection .text
.LreturnAddress:
  movl (%esp), %eax
  ret
  .popsection
)"
#define ZELHOST_COMMAND(slot, name, ...) "command gl" #name ", " #slot "\n"
    ZEL_GL_CORE_COMMANDS(ZELHOST_COMMAND)
#undef ZELHOST_COMMAND
);

namespace zelhost {

void setDispatchTable(const void* table) { threadTable = table ? static_cast<void* const*>(table) : kNoOps; }

void* const* dispatchTable() { return threadTable; }

void* finishProcedure() { return threadTable[static_cast<int>(Slot::Finish)]; }

}  // namespace zelhost
