/* The part of Win32 that the stand-in offers, for C and C++. Names, conventions and layouts are
 * those of 32-bit Windows, so that one source builds against either. */
#pragma once

#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/registry.h"
#include "win32/types.h"
#include "win32/user.h"
#include "win32/wgl.h"
