// The one record through which the window-system layer and the texture code reach the chip's code.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlContextModes;
struct GlImports;
struct GlTexFormat;
struct GlTextureManager;
struct WglDrawablePrivate;

struct GlDeviceHooks {
  GLuint hwBufferMask;  // GlBufferBits of the buffers that belong in video memory.

  // Null for an internal format that does not exist.
  const GlTexFormat* (*lookupTextureFormat)(GLenum internalFormat, GLenum* baseFormat);

  // These four may be null.
  bool (*processAttach)();
  bool (*processDetach)();
  bool (*threadAttach)();
  bool (*threadDetach)();

  void (*invalidatePixelFormatList)();
  GlTextureManager* (*initTextureManager)(GlContext* gc);
  GlContext* (*createContext)(const GlImports* imports, const GlContextModes* modes);
  bool (*initWindowDrawable)(WglDrawablePrivate* drawable, const GlContextModes* modes);
  bool (*initBitmapDrawable)(WglDrawablePrivate* drawable, const GlContextModes* modes);
  void (*freeBuffers)(WglDrawablePrivate* drawable);
  void (*updateDrawablePalette)(WglDrawablePrivate* drawable);
};

extern const GlDeviceHooks* const __glDevice;
