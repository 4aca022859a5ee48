// How many bytes a value of a GL type and a client image take, worked out from the GL rules rather than
// asked of the driver.
#pragma once

#include "client.h"

// Zero for an unknown type.
size_t typeBytes(GLenum type);

// From the pointer to the last byte of the last pixel. Zero where the call must fail.
uint64_t imageBytes(const StoreModes& modes, GLsizei width, GLsizei height, GLenum format, GLenum type);
