// Reading a rectangle of the framebuffer into memory: the application's, or a texture's.
#pragma once

#include "pixel/span_info.h"

void __glSlowPickReadPixels(GlContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, void* pixels);

// Describes a rectangle of the read buffer as the source, and sets the size.
void __glInitReadImageSrcInfo(GlContext* gc, GlPixelSpanInfo* info, GLint x, GLint y, GLsizei width,
                              GLsizei height);

// Cuts the source to the drawable, and adds what it cut to the destination's skips. Returns whether
// anything is left.
bool __glClipReadPixels(GlContext* gc, GlPixelSpanInfo* info);

// The readImage slot. Taking the framebuffer lock is what delivers a window's new size, so the caller
// locks the read buffer first, then describes both sides, clips, and initializes the packer.
void __glGenericPickReadImage(GlContext* gc, GlTextureObject* texture, GlPixelSpanInfo* info);
