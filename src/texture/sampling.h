// The three choices that make up software texturing: how a fragment finds its level of detail, how texels
// are filtered, and how the result meets the fragment's colour.
#pragma once

#include <GL/gl.h>

#include "texture/texture_machine.h"

// These two are for the current texture, whose effective base format must be set.
void pickLevelOfDetail(GlContext* gc);
void pickFilters(GlTextureMachine& machine);

GlTextureEnvProc environmentProc(GLenum mode, GLenum baseFormat);
