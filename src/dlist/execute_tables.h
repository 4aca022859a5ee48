// The execute procedures by opcode. They are looked up once, when a list is laid out.
#pragma once

#include <array>

#include "dlist/record.h"

using GlListExecTable = std::array<GlExecuteProc, kCommandOpcodeEnd>;
using GlGenericOpTable = std::array<GlExecuteProc, kGenericOpcodeEnd - kFirstGenericOpcode>;

extern const GlListExecTable __glListExecTable;
extern const GlGenericOpTable __gl_GenericDlOps;
