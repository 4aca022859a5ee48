// Which objects a context has, and under what names. While an object is bound its settings live in the
// context's state, where glPushAttrib finds them, and they return to it when it is unbound.
#include "base/convert.h"
#include "core/command.h"
#include "device/hooks.h"
#include "texture/texture_object.h"

namespace {

void __glDisposeTexObj(GlContext* gc, GlNamesRecord* texture) { __glNamesUnlockData(gc, texture); }

constexpr GlNamesTypeInfo kTextureNames = {nullptr, __glDisposeTexObj};

// With one more reference, or null.
GlTextureObject* lockTexture(GlContext* gc, GLuint name) {
  return static_cast<GlTextureObject*>(__glNamesLockData(gc, gc->texture.names, name));
}

// Keeps a name's object alive, if it has one, though another context should delete it.
class NamedTexture {
 public:
  NamedTexture(GlContext* gc, GLuint name) : gc_(gc), texture_(lockTexture(gc, name)) {}
  NamedTexture(const NamedTexture&) = delete;
  ~NamedTexture() {
    if (texture_) __glDisposeTexObj(gc_, texture_);
  }

  GlTextureObject* get() const { return texture_; }

 private:
  GlContext* gc_;
  GlTextureObject* texture_;
};

// With a reference for the name and one for the caller; or null after GL_OUT_OF_MEMORY.
GlTextureObject* createNamedTexture(GlContext* gc, GLuint name, GlTextureKind kind) {
  GlTextureObject* texture = gc->texture.createTexture(gc, name, kind);
  if (!texture) {
    recordError(gc, GL_OUT_OF_MEMORY);
    return nullptr;
  }
  __glNamesRetainData(texture);
  if (__glNamesNewData(gc, gc->texture.names, name, texture)) return texture;
  texture->freeProc(gc, texture);
  return nullptr;
}

// Takes over the caller's reference to a named object. A default object is bound without one.
void replaceBinding(GlContext* gc, GlTextureObject* texture) {
  GlTextureTargetState& target = gc->state.texture.targets[texture->kind];
  GlTextureObject* previous = gc->texture.bound[texture->kind];
  previous->params = target.params;
  previous->priority = target.priority;

  gc->texture.bound[texture->kind] = texture;
  target = {texture->params, texture->name, texture->priority};
  requestValidation(gc, kDirtyGeneric);
  if (texture->name != 0) __atomic_add_fetch(&texture->bindings, 1, __ATOMIC_RELAXED);
  if (previous->name == 0) return;
  __atomic_sub_fetch(&previous->bindings, 1, __ATOMIC_RELAXED);
  __glDisposeTexObj(gc, previous);
}

void unbindName(GlContext* gc, GLuint name) {
  for (const GlTextureObject* texture : gc->texture.bound) {
    if (texture->name == name) replaceBinding(gc, gc->texture.defaults[texture->kind]);
  }
}

// As contextOutsideBegin, for a command that takes a list of names.
GlContext* contextForNames(GLsizei count) {
  GlContext* gc = contextOutsideBegin();
  if (!gc || count >= 0) return gc;
  __glSetError(GL_INVALID_VALUE);
  return nullptr;
}

}  // namespace

bool __glEarlyInitTextureState(GlContext* gc) {
  GlTextureMachine& machine = gc->texture;
  machine.createTexture = __glCreateTexture;
  if (!__glDevice->initTextureManager(gc)) return false;
  machine.names = __glNamesNewArray(gc, &kTextureNames);
  if (!machine.names) return false;
  for (GLint kind = 0; kind < kTextureKindCount; ++kind) {
    machine.bound[kind] = machine.defaults[kind] = machine.createTexture(gc, 0, GlTextureKind(kind));
    if (!machine.defaults[kind]) return false;
  }
  return true;
}

void __glInitTextureState(GlContext* gc) {
  GlTextureState& state = gc->state.texture;
  state.env.mode = GL_MODULATE;
  for (GlTextureTargetState& target : state.targets) target = {kDefaultTextureParams, 0, 1};
  for (GlTexGenCoord& gen : state.gen) gen.mode = GL_EYE_LINEAR;
  state.gen[kCoordS].eyePlane = state.gen[kCoordS].objectPlane = {1, 0, 0, 0};
  state.gen[kCoordT].eyePlane = state.gen[kCoordT].objectPlane = {0, 1, 0, 0};
  gc->state.current.texture.w = 1;
}

void __glFreeTextureState(GlContext* gc) {
  GlTextureMachine& machine = gc->texture;
  for (GlTextureObject* texture : machine.defaults) {
    if (!texture) continue;
    replaceBinding(gc, texture);
    __glDisposeTexObj(gc, texture);
  }
  __glNamesFreeArray(gc, machine.names);
  if (machine.manager) machine.manager->release(gc);
}

void __glShareTextureObjects(GlContext* gc, GlContext* other) {
  GlNamesArray* previous = gc->texture.names;
  gc->texture.names = __glNamesShareArray(other->texture.names);
  __glNamesFreeArray(gc, previous);
}

void __glShareTextureManager(GlContext* gc, GlContext* other) {
  GlTextureManager* manager = other->texture.manager;
  __atomic_add_fetch(&manager->refCount, 1, __ATOMIC_RELAXED);
  gc->texture.manager->release(gc);
  gc->texture.manager = manager;
  // The chip may have been pointed at a surface of the old manager.
  requestValidation(gc, kDirtyGeneric);
}

GlTextureObject* __glLookUpTexture(GlContext* gc, GLenum target) {
  const GlTextureKind kind = textureKindOf(target);
  return kind < kTextureKindCount ? gc->texture.bound[kind] : nullptr;
}

void __glBindTexture(GlContext* gc, GlTextureKind kind, GLuint name) {
  GlTextureObject* texture = name == 0 ? gc->texture.defaults[kind] : lockTexture(gc, name);
  if (!texture) texture = createNamedTexture(gc, name, kind);
  if (!texture) return;
  if (texture->kind == kind) return replaceBinding(gc, texture);
  __glDisposeTexObj(gc, texture);
  recordError(gc, GL_INVALID_OPERATION);
}

void APIENTRY __glim_BindTexture(GLenum target, GLuint name) {
  GlContext* gc = validatedContext();
  if (!gc) return;
  if (!isTextureTarget(target)) return __glSetError(GL_INVALID_ENUM);
  __glBindTexture(gc, textureKindOf(target), name);
}

void APIENTRY __glim_GenTextures(GLsizei count, GLuint* names) {
  if (GlContext* gc = contextForNames(count)) __glNamesGenNames(gc, gc->texture.names, count, names);
}

void APIENTRY __glim_DeleteTextures(GLsizei count, const GLuint* names) {
  GlContext* gc = contextForNames(count);
  if (!gc || !names) return;
  GLuint run = 0;  // Consecutive names up to this one, which are deleted together.
  for (GLsizei i = 0; i < count; ++i) {
    const GLuint name = names[i];
    if (name == 0) continue;
    unbindName(gc, name);
    ++run;
    if (i + 1 < count && names[i + 1] != 0 && names[i + 1] == name + 1) continue;
    __glNamesDeleteRange(gc, gc->texture.names, name - run + 1, run);
    run = 0;
  }
}

GLboolean APIENTRY __glim_IsTexture(GLuint name) {
  GlContext* gc = contextOutsideBegin();
  return gc && NamedTexture(gc, name).get();
}

void APIENTRY __glim_PrioritizeTextures(GLsizei count, const GLuint* names, const GLclampf* priorities) {
  GlContext* gc = contextForNames(count);
  if (!gc || !names || !priorities) return;
  for (GLsizei i = 0; i < count; ++i) {
    const NamedTexture named(gc, names[i]);
    GlTextureObject* texture = named.get();
    if (!texture) continue;
    texture->priority = clampTo(priorities[i], 0.0f, 1.0f);
    if (gc->texture.bound[texture->kind] == texture)
      gc->state.texture.targets[texture->kind].priority = texture->priority;
  }
}

// Any texture that can be drawn counts as resident: a consistent one has storage for every level it needs.
GLboolean APIENTRY __glim_AreTexturesResident(GLsizei count, const GLuint* names, GLboolean* residences) {
  GlContext* gc = contextForNames(count);
  if (!gc) return count < 0;
  if (count == 0 || !names || !residences) return GL_FALSE;

  bool all = true;
  for (GLsizei i = 0; i < count; ++i) {
    const NamedTexture named(gc, names[i]);
    GlTextureObject* texture = named.get();
    if (!texture) {
      __glSetError(GL_INVALID_VALUE);
      return GL_FALSE;
    }
    if (gc->texture.bound[texture->kind] == texture)
      texture->params = gc->state.texture.targets[texture->kind].params;
    const bool resident = __glIsTextureConsistent(gc, texture);
    residences[i] = resident;
    all &= resident;
  }
  return all;
}
