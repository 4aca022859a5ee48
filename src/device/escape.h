// Escapes, the only way to the display driver and so to the chip. Any thread may send them.
#pragma once

#include <cstddef>

#include "zel64/escapes.h"

// The driver may leave the output unwritten even when it reports success, so callers preset it.
bool sendEscape(zel64::Escape code, const void* input = nullptr, size_t inputBytes = 0,
                void* output = nullptr, size_t outputBytes = 0);

template <class Input>
bool tellDriver(zel64::Escape code, const Input& input) {
  return sendEscape(code, &input, sizeof input);
}

template <class Output>
bool askDriver(zel64::Escape code, Output* output) {
  return sendEscape(code, nullptr, 0, output, sizeof *output);
}

template <class Input, class Output>
bool askDriver(zel64::Escape code, const Input& input, Output* output) {
  return sendEscape(code, &input, sizeof input, output, sizeof *output);
}
