// Issues any command of the command table, with arguments taken from the input.
#pragma once

#include <initializer_list>

#include "client.h"
#include "core/command_table.h"

enum class Command {
#define ZEL_COMMAND_NAME(slot, name, ...) name = slot,
  ZEL_GL_COMMANDS(ZEL_COMMAND_NAME)
#undef ZEL_COMMAND_NAME
};

inline constexpr Command kFirstCommand = Command::NewList, kLastCommand = Command::AddSwapHintRectWIN;
// From here to the last come all the commands but those on lists and the many forms of vertex and attribute.
inline constexpr Command kFirstPlainCommand = Command::ClipPlane;

// The first arguments may be given. False if the call was left out as too large or not to be had.
// With ZELGL_FUZZ_TRACE set, each call is printed before it is made.
bool issue(Client& client, Command command, std::initializer_list<double> given = {});

// One of a run of the table's rows.
void issueAny(Client& client, Command first, Command last);
