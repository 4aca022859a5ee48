// Residency: a surface for each texture that the chip is to sample, refilled when it was lost, and given up
// for the sake of others, least recently used first, when video memory runs out.
#include "texture/ddraw_manager.h"

#include <algorithm>
#include <new>

#include "core/memory.h"
#include "icd/ddraw_object.h"
#include "icd/mutex.h"
#include "icd/shared_ddraw.h"
#include "texture/surface_formats.h"
#include "zel64/registers.h"

struct GlTextureLink {
  GlDDrawTextureObject* next;
  GlDDrawTextureObject** toThis;  // The list's head, or the `next` of the object before.
};

struct GlDDrawTextureObject : GlTextureObject {
  // Whose lists it is on. An object can outlive that manager when its context starts to share another.
  GlDDrawTextureManager* manager;
  GlTextureLink inTextures, inResidents;
  GLuint accessStamp;
  IDirectDrawSurface* surface;  // Level 0, with the others attached; or null.
  GLint surfaceLevels;          // How many of them are filled.
  GlDDrawTextureLevel levelRecords[kMaxTextureLevels];
};

namespace {

using Texture = GlDDrawTextureObject;
using Manager = GlDDrawTextureManager;

template <GlTextureLink Texture::*kLink>
void pushFront(Texture*& head, Texture* texture) {
  texture->*kLink = {head, &head};
  if (head) (head->*kLink).toThis = &(texture->*kLink).next;
  head = texture;
}

template <GlTextureLink Texture::*kLink>
void unlink(Texture* texture) {
  const auto [next, toThis] = texture->*kLink;
  *toThis = next;
  if (next) (next->*kLink).toThis = toThis;
}

Manager* managerOf(const GlContext* gc) { return static_cast<Manager*>(gc->texture.manager); }

// Holds a manager's lock, and before it the context's drawable lock: giving up a surface waits for the chip,
// which takes the drawable's lock, and that must not come second.
class ManagerLock {
 public:
  ManagerLock(GlContext* gc, Manager* manager)
      : drawable_(gc->drawable ? gc->drawable->mutex : nullptr), manager_(manager) {
    if (drawable_) __wglLockDrawableMutex(drawable_);
    manager_->mutex.lock();
  }
  ManagerLock(const ManagerLock&) = delete;
  ~ManagerLock() {
    manager_->mutex.unlock();
    if (drawable_) __wglUnlockDrawableMutex(drawable_);
  }

 private:
  WglDrawableMutex* drawable_;
  Manager* manager_;
};

// The manager's lock is held.
void dropSurface(GlContext* gc, Texture* texture) {
  IDirectDrawSurface* surface = texture->surface;
  if (!surface) return;
  unlink<&Texture::inResidents>(texture);
  texture->surface = nullptr;
  texture->resident = false;
  // The chip may still be reading it.
  gc->procs.waitIdle(gc);
  surface->Release();
}

void __glDDrawTextureRemoveResident(GlContext* gc, GlTextureObject* object) {
  auto* texture = static_cast<Texture*>(object);
  // Only a member of a manager has a surface.
  if (!texture->manager) return;
  const ManagerLock lock(gc, texture->manager);
  dropSurface(gc, texture);
}

void leaveManager(GlContext* gc, Texture* texture) {
  Manager* manager = texture->manager;
  if (!manager) return;
  const ManagerLock lock(gc, manager);
  dropSurface(gc, texture);
  unlink<&Texture::inTextures>(texture);
  texture->manager = nullptr;
}

void joinManager(GlContext* gc, Texture* texture) {
  Manager* manager = managerOf(gc);
  if (texture->manager == manager) return;
  leaveManager(gc, texture);
  const ManagerLock lock(gc, manager);
  texture->manager = manager;
  pushFront<&Texture::inTextures>(manager->textures, texture);
}

void stamp(Texture* texture) {
  Manager* manager = texture->manager;
  if (++manager->accessCounter == UINT32_MAX) {
    for (Texture* other = manager->textures; other; other = other->inTextures.next) other->accessStamp = 0;
    manager->accessCounter = 1;
  }
  texture->accessStamp = manager->accessCounter;
}

Texture* leastRecentlyUsed(const Manager& manager) {
  Texture* oldest = manager.residents;
  for (Texture* texture = oldest; texture; texture = texture->inResidents.next) {
    if (texture->accessStamp < oldest->accessStamp) oldest = texture;
  }
  return oldest;
}

// A chain of surfaces ends when its shorter side is one texel long.
GLint levelsNeeded(const Texture& texture) {
  if (!isMipmapFilter(texture.params.minFilter)) return 1;
  const GlTextureLevel& base = *texture.levels[0];
  return std::min<GLint>(std::min(base.widthLog2, base.heightLog2) + 1, zel64::kMaxTextureLevels);
}

DDSURFACEDESC describeSurface(const Texture& texture, const DDPIXELFORMAT& pixelFormat) {
  DDSURFACEDESC description = blankDescription();
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  description.dwWidth = texture.levels[0]->width;
  description.dwHeight = texture.levels[0]->height;
  description.ddpfPixelFormat = pixelFormat;
  description.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY;
  if (isMipmapFilter(texture.params.minFilter))
    description.ddsCaps.dwCaps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
  return description;
}

bool allocateSurface(GlContext* gc, Texture* texture) {
  Manager& manager = *texture->manager;
  const GlDDrawTexFormat* format = manager.lookupFormat(texture->levels[0]->format->id);
  if (!manager.directDraw || !format) return false;

  DDSURFACEDESC description = describeSurface(*texture, format->pixelFormat);
  IDirectDrawSurface* surface;
  while (manager.directDraw->CreateSurface(&description, &surface, nullptr) != DD_OK) {
    Texture* victim = leastRecentlyUsed(manager);
    if (!victim) return false;
    dropSurface(gc, victim);
  }
  texture->surface = surface;
  texture->surfaceLevels = levelsNeeded(*texture);
  pushFront<&Texture::inResidents>(manager.residents, texture);
  return true;
}

// The address stays good after the unlock, for as long as the surface is not lost.
bool fillLevel(Texture* texture, GlDDrawTextureLevel* level, IDirectDrawSurface* surface) {
  const GlDDrawTexFormat* format = texture->manager->lookupFormat(level->format->id);
  DDSURFACEDESC locked = blankDescription();
  if (!format || surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  level->surfaceAddress = reinterpret_cast<uintptr_t>(locked.lpSurface);
  format->copy(texture, level, 0, 0, level->width, level->height);
  return surface->Unlock(locked.lpSurface) == DD_OK;
}

// Fills a surface with one level, and those attached to it with the rest.
bool fillChain(Texture* texture, GLint index, IDirectDrawSurface* surface) {
  if (!fillLevel(texture, &texture->levelRecords[index], surface)) return false;
  if (index + 1 == texture->surfaceLevels) return true;

  DDSCAPS mipmap = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP};
  IDirectDrawSurface* next;
  if (surface->GetAttachedSurface(&mipmap, &next) != DD_OK) return false;
  const bool filled = fillChain(texture, index + 1, next);
  next->Release();
  return filled;
}

// The texture must be consistent.
bool __glDDrawTextureMakeResident(GlContext* gc, GlTextureObject* object) {
  auto* texture = static_cast<Texture*>(object);
  joinManager(gc, texture);
  const ManagerLock lock(gc, texture->manager);
  stamp(texture);
  if (texture->surfaceLevels < levelsNeeded(*texture)) dropSurface(gc, texture);
  if (texture->surface && texture->surface->IsLost() == DD_OK) return true;

  const bool hasSurface =
      texture->surface ? texture->surface->Restore() == DD_OK : allocateSurface(gc, texture);
  texture->resident = hasSurface && fillChain(texture, 0, texture->surface);
  if (!texture->resident) dropSurface(gc, texture);
  return texture->resident;
}

GLubyte* __glDDrawTextureCreateLevel(GlContext* gc, GlTextureObject* texture, GLint index,
                                     const GlLevelRequest& request) {
  __glDDrawTextureRemoveResident(gc, texture);
  return __glTextureCreateLevel(gc, texture, index, request);
}

void __glDDrawFreeTexture(GlContext* gc, GlNamesRecord* record) {
  leaveManager(gc, static_cast<Texture*>(record));
  __glFreeTexture(gc, record);
}

GlTextureObject* __glDDrawCreateTexture(GlContext* gc, GLuint name, GlTextureKind kind) {
  auto* texture = allocate<Texture>(gc);
  if (!texture) return nullptr;
  for (GLint i = 0; i < kMaxTextureLevels; ++i) texture->levels[i] = &texture->levelRecords[i];
  initTextureObject(texture, name, kind);
  texture->freeProc = __glDDrawFreeTexture;
  texture->makeResident = __glDDrawTextureMakeResident;
  texture->removeResident = __glDDrawTextureRemoveResident;
  if (kind < kProxyTexture1D) texture->createLevel = __glDDrawTextureCreateLevel;
  joinManager(gc, texture);
  return texture;
}

void __glDDrawInvalidateTextureAll(GlContext* gc, GlTextureManager* base) {
  auto* manager = static_cast<Manager*>(base);
  const ManagerLock lock(gc, manager);
  while (Texture* texture = manager->residents) dropSurface(gc, texture);
}

void __glDDrawReleaseTextureManager(GlContext* gc) {
  Manager* manager = managerOf(gc);
  gc->texture.manager = nullptr;
  if (__atomic_sub_fetch(&manager->refCount, 1, __ATOMIC_ACQ_REL) > 0) return;

  // A process that is ending may have lost its heap already.
  if (manager->textures && !IsBadCodePtr(reinterpret_cast<FARPROC>(manager->textures))) {
    manager->invalidateAll(gc, manager);
    while (manager->textures) leaveManager(gc, manager->textures);
  }
  if (manager->directDraw) __wglFreeDDrawObject(manager->directDraw);
  manager->~Manager();
  gc->imports.free(gc, manager);
}

}  // namespace

GlDDrawTextureManager* __glDDrawInitTextureManager(GlContext* gc) {
  void* block = gc->imports.malloc(gc, sizeof(Manager));
  if (!block) return nullptr;
  auto* manager = new (block) Manager();
  manager->refCount = 1;
  manager->release = __glDDrawReleaseTextureManager;
  manager->invalidateAll = __glDDrawInvalidateTextureAll;
  manager->lookupFormat = __glLookupDDrawTextureFormat;
  manager->directDraw = __wglAllocateDDrawObject();

  gc->texture.manager = manager;
  gc->texture.createTexture = __glDDrawCreateTexture;
  return manager;
}
