// The commands that no regular form can record, because they must unpack or count client data, or
// replay through something other than their own dispatch entry.
#pragma once

#include "core/dispatch.h"
#include "dlist/record.h"

// clang-format off
#define ZEL_IRREGULAR_COMMANDS(X)                                                             \
  X(CallList) X(CallLists)                                              /* list_calls.cpp */  \
  X(Bitmap) X(PolygonStipple) X(DrawPixels)                             /* images.cpp */      \
  X(TexImage1D) X(TexImage2D) X(TexSubImage1D) X(TexSubImage2D)                               \
  X(ColorTableEXT) X(ColorSubTableEXT)                                                        \
  X(Map1f) X(Map2f) X(PrioritizeTextures)                               /* counted_data.cpp */
// clang-format on

#define X(name)                     \
  decltype(gl##name) __gllc_##name; \
  const GLubyte* ZEL_FASTCALL __glle_##name(GlContext* gc, const GLubyte* payload);
ZEL_IRREGULAR_COMMANDS(X)
#undef X

// Recorded as their float forms.
decltype(glMap1d) __gllc_Map1d;
decltype(glMap2d) __gllc_Map2d;
