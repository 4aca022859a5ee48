// What the command table does not say about a command: which values make sense for its arguments, how much
// memory its pointers must lead to, and how much work is too much.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "client.h"

// A call in the making: its numbers are chosen first, then its pointers.
struct Call {
  static constexpr int kMostArguments = 10;

  GLint operator[](int index) const { return static_cast<GLint>(static_cast<int64_t>(numbers[index])); }

  // Counts back from the last argument, which is 0.
  GLint fromEnd(int index) const { return (*this)[arity - 1 - index]; }

  Client& client;
  int arity;
  double numbers[kMostArguments] = {};

  // How many values each typed pointer leads to, and which make sense; unless `memory` is given.
  int64_t count;
  Choices values = {};
  std::optional<void*> memory = {};

  bool skipped = false;
};

struct Rule {
  // A command's name, without the letters that give its argument types.
  std::string_view family;
  std::vector<Choices> arguments = {};
  void (*prepare)(Call& call) = nullptr;
};

const Rule& ruleFor(std::string_view command);

// Every row, for the tests.
std::span<const Rule> allRules();
