// Makes a call from a command's signature: its rule chooses the numbers and sizes the memory, and what no
// rule speaks of follows from the parameter types and the digit in the command's name.
#include "commands.h"

#include <zelhost.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <tuple>

#include "command_rules.h"
#include "trace.h"

namespace {

// Turns a command number into a finished GL call. issue() finds the command's row, looks up
// extension entries, takes back the memory lent to the previous call and invokes the row. The
// invoker draws the numbers, lets given values and then the rule change them, and makes the
// pointers last, since their sizes depend on the numbers. A call marked as skipped at any point
// never reaches GL.
struct Row {
  std::string_view name;
  void* procedure;
  bool (*invoke)(const Row& row, Client& client, std::initializer_list<double> given);
  const Rule& rule = ruleFor(name);
};

int countInName(std::string_view name) {
  // "Vertex3f" gives 3, while "Rectf" and "Map1f" give 1. A rule may replace this count.
  const size_t digit = name.find_first_of("234");
  return digit == std::string_view::npos ? 1 : name[digit] - '0';
}

template <class T>
double chooseNumber(Input& input, const Rule& rule, size_t index) {
  if constexpr (std::is_pointer_v<T>) {
    // A pointer keeps its place among the numbers, so that rule lists line up with parameter
    // positions, but takes nothing from the input.
    return 0;
  } else {
    return index < rule.arguments.size() ? input.number<T>(rule.arguments[index]) : input.number<T>();
  }
}

// A typed pointer's memory where no rule gave it. A longer array is spelt out by an expansion of the input,
// so that a few bytes stand for all of it.
template <class T>
T* lendElements(Call& call) {
  constexpr int kMostSpeltOut = 4;
  const int64_t count = std::max<int64_t>(call.count, 0);
  // With 4-byte elements 16384 still fit into 64 KB and 16385 skip the call. The product is 64
  // bits wide, so a huge count cannot wrap to a small one.
  call.skipped |= uint64_t(count) * sizeof(T) > kLargestBuffer;
  if (call.skipped) return nullptr;

  T* values = static_cast<T*>(call.client.lend(count * sizeof(T)));
  if constexpr (std::is_arithmetic_v<T>) {
    Input expanded = count > kMostSpeltOut ? call.client.input.expand() : Input({});
    Input& source = count > kMostSpeltOut ? expanded : call.client.input;
    std::generate_n(values, count, [&] { return source.number<T>(call.values); });
  }
  return values;
}

template <class T>
T argument(Call& call, size_t index) {
  using Pointee = std::remove_const_t<std::remove_pointer_t<T>>;
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(call.numbers[index]);
  } else if constexpr (std::is_integral_v<T>) {
    // Passing through 64 bits keeps the bit pattern: 4294967295 becomes -1 and then 0xffffffff
    // again for an unsigned parameter. Casting a negative double straight to unsigned would be
    // undefined.
    return static_cast<T>(call[index]);
  } else if constexpr (std::is_void_v<Pointee>) {
    return call.memory.value_or(nullptr);
  } else {
    return call.memory ? static_cast<T>(*call.memory) : lendElements<Pointee>(call);
  }
}

template <class T>
void print(T value, const Call& call) {
  using Pointee = std::remove_const_t<std::remove_pointer_t<T>>;
  if constexpr (std::is_floating_point_v<T>) {
    std::fprintf(stderr, " %g", value);
  } else if constexpr (std::is_integral_v<T>) {
    std::fprintf(stderr, std::is_signed_v<T> ? " %d" : " %#x", value);
  } else if constexpr (std::is_arithmetic_v<Pointee>) {
    // Memory from a rule is not printed, as its length is not known here.
    for (int i = 0; !call.memory && i < std::min<int64_t>(call.count, 16); ++i) print(value[i], call);
  }
}

template <class Signature>
struct Invoker;

template <class Result, class... Parameters>
struct Invoker<Result(Parameters...)> {
  static bool invoke(const Row& row, Client& client, std::initializer_list<double> given) {
    return invoke(row, client, given, std::index_sequence_for<Parameters...>());
  }

  template <size_t... kIndices>
  static bool invoke(const Row& row, Client& client, std::initializer_list<double> given,
                     std::index_sequence<kIndices...>) {
    Call call = {.client = client, .arity = sizeof...(Parameters), .count = countInName(row.name)};
    ((call.numbers[kIndices] = chooseNumber<Parameters>(client.input, row.rule, kIndices)), ...);
    // Given values replace numbers already drawn, so the input advances equally far with or
    // without them.
    std::ranges::copy(given, call.numbers);
    if (row.rule.prepare) row.rule.prepare(call);

    // Braces evaluate the arguments from left to right, which fixes the order in which pointers
    // borrow memory and read the input.
    const std::tuple<Parameters...> arguments{argument<Parameters>(call, kIndices)...};
    if (call.skipped) return false;

    if (tracing()) {
      std::fprintf(stderr, "gl%s", row.name.data());
      std::apply([&](auto... values) { (print(values, call), ...); }, arguments);
      std::fputc('\n', stderr);
    }
    using Procedure = Result(APIENTRY*)(Parameters...);
    std::apply(reinterpret_cast<Procedure>(row.procedure), arguments);
    return true;
  }
};

// Rows are made on first use, when the rules that they refer to exist.
Row& rowOf(Command command) {
#define ZEL_CORE_ROW(slot, name, listMode, Result, parameters) \
  {#name, reinterpret_cast<void*>(gl##name), Invoker<Result parameters>::invoke},
#define ZEL_EXTENSION_ROW(slot, name, listMode, Result, parameters) \
  {#name, nullptr, Invoker<Result parameters>::invoke},
  static Row rows[] = {ZEL_GL_CORE_COMMANDS(ZEL_CORE_ROW) ZEL_GL_EXTENSION_COMMANDS(ZEL_EXTENSION_ROW)};
#undef ZEL_CORE_ROW
#undef ZEL_EXTENSION_ROW
  // Command numbers start at 1 and must run without gaps, as rows are found by number minus one.
  static_assert(std::extent_v<decltype(rows)> == static_cast<size_t>(kLastCommand));
  return rows[static_cast<int>(command) - 1];
}

// Two commands cannot be looked up by name, and are only in the dispatch table.
void* findExtension(Command command, std::string_view name) {
  if (!wglGetCurrentContext()) return nullptr;
  const PROC entry = wglGetProcAddress(("gl" + std::string(name)).c_str());
  return entry ? std::bit_cast<void*>(entry) : zelhost::dispatchTable()[static_cast<int>(command)];
}

}  // namespace

bool issue(Client& client, Command command, std::initializer_list<double> given) {
  Row& row = rowOf(command);
  // Looked up for each call, because an extension's address may depend on the current context.
  if (command >= Command::ArrayElementEXT) row.procedure = findExtension(command, row.name);
  if (!row.procedure) return false;
  client.reclaim();
  if (!row.invoke(row, client, given)) return false;

  // These commands can change the pixel-store modes or the open list, from which later sizes are
  // worked out.
  switch (command) {
    case Command::EndList:
    case Command::NewList:
    case Command::PixelStoref:
    case Command::PixelStorei:
    case Command::PopClientAttrib: client.refresh(); break;
    default: break;
  }
  return true;
}

void issueAny(Client& client, Command first, Command last) {
  // Both ends belong to the run.
  const int count = static_cast<int>(last) - static_cast<int>(first) + 1;
  issue(client, static_cast<Command>(static_cast<int>(first) + client.input.below(count)));
}
