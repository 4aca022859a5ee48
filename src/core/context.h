// The rendering context: one zero-filled block that gathers every folder's records. Only the thread on
// which it is current touches it.
#pragma once

#include <GL/gl.h>

#include "codegen/machine.h"
#include "core/current_context.h"
#include "core/derived_state.h"
#include "core/dispatch.h"
#include "core/drawable.h"
#include "core/imports.h"
#include "core/limits.h"
#include "core/modes.h"
#include "core/proc_table.h"
#include "core/state.h"
#include "device/device_context.h"
#include "dlist/dlist_state.h"
#include "fastraster/machine.h"
#include "geometry/evaluator_machine.h"
#include "geometry/light_machine.h"
#include "geometry/select_feedback.h"
#include "geometry/transform_machine.h"
#include "geometry/vertex_array.h"
#include "geometry/vertex_cache.h"
#include "geometry/vertex_machine.h"
#include "pixel/pixel_state.h"
#include "raster/buffers.h"
#include "raster/line_machine.h"
#include "raster/polygon_machine.h"
#include "texture/texture_machine.h"

struct GlAttributeStackEntry;
struct GlClientAttributeEntry;

// What the first make-current derives from the visual and the processor.
struct GlContextConstants {
  const char* vendor;
  const char* renderer;
  const char* version;
  const char* extensions;
  GLuint cpuFlags;
  GlColor bufferFactors;   // From the pipeline's 0 to 255 into colour-buffer units.
  GLfloat depthMaximum;    // From window z into depth-buffer units.
  GLfloat alphaTestScale;  // From alpha in colour-buffer units to an index of the alpha-test table.
};

// The drawable's client area, as of the last notification.
struct GlWindow {
  GLint width, height;
  GLint biasedX, biasedY;  // Window coordinates of its corner: the bias plus the drawable's offset.
  bool yInverted;          // Rows run downwards, against GL's y...
  GLint yDirection;        // ...which makes this -1 rather than 1.
};

// The buffers that drawing and reading use, and the state of their lock. Masks are GlBufferBits.
struct GlBufferSelection {
  GlColorBuffer* draw;  // The back one when both are drawn.
  GlColorBuffer* read;
  GlColorBuffer* render;  // The one colour buffer that rendering must lock, or null.
  bool drawBoth;
  GLuint drawFlags, readFlags, renderFlags;
  GLuint chipFlags;  // The buffers that the chip can reach.
  GLint renderLockCount;
  GLubyte surfaceLockCount;  // Kept by the device.
};

// Entries are allocated when their position is first used, and kept.
struct GlAttributeStacks {
  GlAttributeStackEntry* server[kMaxAttribStackDepth];
  GlClientAttributeEntry* client[kMaxClientAttribStackDepth];
  GLint serverDepth, clientDepth;
};

struct GlContext {
  GlImports imports;
  GlExports exports;
  bool hasBeenCurrent;  // Until then there are no procedures, and the state is all zero.

  GlDispatchTable dispatch;  // The live table, which the runtime calls through.
  GlDispatchTable listCompDispatch;
  GlDispatchTable savedDispatch;   // The immediate procedures, while a list is being defined.
  GlDispatchTable* immedDispatch;  // Whichever of the two holds the immediate procedures.

  GlState state;
  GlAttributeStacks attributes;
  GlBeginMode beginMode;
  GLenum renderMode;
  GLenum error;

  GlContextModes modes;
  GlContextConstants constants;

  GlDirtyMask dirty;
  GLuint modeFlags;  // GlModeFlags
  GlVertexNeeds needs;
  GlProcTable procs;

  GlDrawablePrivate* drawable;  // Null unless current.
  GlWindow window;
  GlBufferSelection buffers;
  GlColorBuffer frontBuffer, backBuffer;
  GlDepthBuffer depthBuffer;
  GlStencilBuffer stencilBuffer;
  GlAccumBuffer accumBuffer;

  GlTransformMachine transform;
  GlLightMachine light;
  GlVertexMachine vertex;
  GlVertexArrayMachine vertexArray;
  GlVertexCacheState vertexCache;
  GlEvaluatorMachine eval;
  GlSelectState select;
  GlFeedbackState feedback;
  GlLineMachine line;
  GlPixelCache pixel;
  GlTextureMachine texture;
  GlDlistState dlist;
  GlCodeMachine code;
  GlFastRasterMachine fastRaster;
  GlZelContext device;
  GlPolygonMachine polygon;

  bool enabled(GLuint generalEnables) const { return (state.enables.general & generalEnables) != 0; }
  bool inMode(GLuint anyModeFlags) const { return (modeFlags & anyModeFlags) != 0; }
};
