// What the queries need of glEnable and glEnableClientState.
#pragma once

#include <GL/gl.h>

#include <optional>

struct GlContext;

// Empty when `name` is neither a capability nor a client array.
std::optional<bool> enableState(const GlContext* gc, GLenum name);
