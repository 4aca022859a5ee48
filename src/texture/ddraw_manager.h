// The texture manager that gives an object a copy in video memory on demand. Any change to a level drops
// the copy, so one that exists is always current. Contexts that share their objects share the manager.
#pragma once

#include "base/mutex.h"
#include "texture/texture_object.h"

struct GlDDrawTexFormat;
struct GlDDrawTextureObject;
struct IDirectDraw;

struct GlDDrawTextureManager : GlTextureManager {
  const GlDDrawTexFormat* (*lookupFormat)(GLint id);  // Null for a format that no surface can hold.
  IDirectDraw* directDraw;                            // May be null, and nothing is then resident.
  GlDDrawTextureObject* textures;
  GlDDrawTextureObject* residents;  // Those with a surface, the newest first.
  GLuint accessCounter;
  // Over the lists, the stamps and every member's surface, since contexts on several threads may share
  // the manager. It is taken after the drawable's lock and before the DirectDraw lock.
  Mutex mutex;
};

// Gives the context a new manager; null when memory ran out.
GlDDrawTextureManager* __glDDrawInitTextureManager(GlContext* gc);
