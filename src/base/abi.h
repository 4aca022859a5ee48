// The calling conventions that cross the driver's boundaries, spelled once for both builds.
#pragma once

// GL commands, exports and callbacks: arguments on the stack, removed by the callee.
#define ZEL_STDCALL __attribute__((stdcall))

// Spanlets and generated routines: the first two arguments in ECX and EDX, the rest as above.
#define ZEL_FASTCALL __attribute__((fastcall))

// The DLL's exports are listed in its .def file; an ELF library must also leave them visible.
#ifdef __ELF__
#define ZEL_EXPORT __attribute__((visibility("default")))
#else
#define ZEL_EXPORT
#endif

static_assert(sizeof(void*) == 4, "the driver and the code that it generates are 32-bit x86");
