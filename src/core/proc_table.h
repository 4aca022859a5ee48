// The slots through which the stages of the pipeline call each other. Validation fills them with
// procedures that suit the state, so that drawing never tests it.
#pragma once

#include <GL/gl.h>

#include <cstddef>

#include "fastraster/machine.h"
#include "geometry/matrix.h"
#include "geometry/vertex.h"
#include "raster/buffers.h"

struct GlArena;
struct GlBitmap;
struct GlContext;
struct GlFragment;
struct GlPixelSpanInfo;
struct GlSpanState;
struct GlTextureObject;

using GlContextProc = void (*)(GlContext* gc);
using GlVertexProc = void (*)(GlContext* gc, GlVertex* vertex);
using GlLineProc = void (*)(GlContext* gc, GlVertex* start, GlVertex* end);
using GlTriangleProc = void (*)(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c);
using GlClipCheckProc = GLuint (*)(GlContext* gc, GlVertex* vertex);
using GlValidateVertexProc = void (*)(GlContext* gc, GlVertex* vertex, GLuint needs);
using GlCalcColorProc = void (*)(GlContext* gc, GlFace face, GlVertex* vertex);
using GlInterpolateProc = void (*)(GlVertex* out, const GlVertex* a, const GlVertex* b, GLfloat t);
using GlTextureFragmentProc = void (*)(GlContext* gc, GlColor* color, GLfloat s, GLfloat t, GLfloat rho);
using GlBlendProc = void (*)(GlContext* gc, const GlColor* source, const GlColor* dest, GlColor* out);
using GlSpanReadProc = void (*)(GlContext* gc, GlPixelSpanInfo* info, void* row);
using GlSpanRenderProc = void (*)(GlContext* gc, GlPixelSpanInfo* info, const void* row);

inline constexpr int kMaxSpanProcs = 15;
inline constexpr int kMaxLineSpanProcs = 16;

// Fits any slot that has nothing to do: `procs.vertex = __glNop`.
template <class... Args>
void __glNop(Args...) {}

struct GlProcTable {
  GlContextProc flush, finish, waitIdle, validate;
  void (*error)(GlContext* gc, GLenum code);

  // Picks.
  bool (*pickPhase1Procs)(GlContext* gc);  // True when phase 2 has work.
  GlContextProc pickPhase2Procs;
  GlContextProc pickBufferProcs, pickStoreProcs, pickBlendProcs, pickFogProcs, pickSpanProcs;
  GlContextProc pickTransformProcs, pickColorMaterialProcs, pickClipProcs, pickParameterClipProcs;
  GlContextProc pickTextureProcs, pickCalcTextureProcs;
  GlContextProc pickVertexProcs, pickVertexArrayProcs, pickVcacheProcs;
  GlContextProc pickPointProcs, pickLineProcs, pickTriangleProcs, pickRenderBitmapProcs, pickPixelProcs;
  GLint (*pickDepthProcs)(GlContext* gc);  // Answers the index of the depth test.
  void (*pickMatrixProcs)(GlContext* gc, GlMatrix* matrix);
  void (*pickInvTransposeProcs)(GlContext* gc, GlMatrix* matrix);
  GlContextProc pickMvpMatrixProcs;

  // Matrices and the viewport.
  void (*copyMatrix)(GlMatrix* to, const GlMatrix* from);
  void (*invertTransposeMatrix)(GlMatrix* to, const GlMatrix* from);
  void (*makeIdentity)(GlMatrix* matrix);
  void (*multMatrix)(GlMatrix* result, const GlMatrix* first, const GlMatrix* second);
  GlContextProc pushMatrix, popMatrix, loadIdentity;
  void (*computeInverseTranspose)(GlContext* gc, GlMatrixStackEntry* entry);
  void (*normalize)(GLfloat* to, const GLfloat* from);
  bool (*applyScissor)(GlContext* gc);
  bool (*applyViewport)(GlContext* gc);
  GlContextProc computeClipBox;

  // Vertices and primitive assembly.
  GlContextProc beginPrim[kPrimitiveModeCount];
  GlContextProc endPrim;
  GlVertexProc saveVertexAttributes;
  GlClipCheckProc clipCheck2, clipCheck3, clipCheck4;
  GlVertexProc vertex;  // The state of the open primitive's machine.
  GlVertexProc pointVertex, otherLStripVertex, secondLinesVertex, secondLLoopVertex;
  GlVertexProc otherTFanVertex, evenTStripVertex, oddTStripVertex, thirdTrianglesVertex;
  GlVertexProc fourthQStripVertex, fourthQuadsVertex, polygonVertex;
  GlContextProc endLLoop, endPolygon;
  GlValidateVertexProc validateVertex[4];  // Indexed by vertexSizeCode.
  void (*doEvalCoord1)(GlContext* gc, GLfloat u);
  void (*doEvalCoord2)(GlContext* gc, GLfloat u, GLfloat v);
  GlVertexProc calcTexture, calcRasterTexture;
  GlContextProc applyColor;
  GlCalcColorProc calcColor, calcColorInner, calcRasterColor;
  void (*changeMaterial)(GlContext* gc, GlFace face);
  GlContextProc matValidate;  // Lights the open primitive's vertices before a material changes.

  // Clipping.
  GlLineProc clipLine;
  void (*clipTriangle)(GlContext* gc, GlVertex* a, GlVertex* b, GlVertex* c, GLuint clipCodes);
  void (*clipPolygon)(GlContext* gc, GlVertex* first, GLint count);
  GlInterpolateProc lineClipInterpolate, polygonClipInterpolate;

  // Rendering. Each active slot holds its trap until the trap puts the real procedure there.
  GlVertexProc renderPoint, renderPointTrap, renderPointReal, renderPointInner;
  GlLineProc renderLine, renderLineTrap, renderLineReal, renderLineInner;
  GlTriangleProc renderTriangle, renderTriangleTrap, renderTriangleReal;
  GlTriangleProc renderTriangleDirect;  // Behind the clipper for the window's visible rectangles.
  GlTriangleProc renderPointTriangle, renderLineTriangle;
  GlTriangleProc fillTriangle, fillTriangleInner;
  GlFRSpanletSlots spanlets;
  void (*rect)(GlContext* gc, GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2);

  // The span pipeline. Stages from the split on run once for each colour buffer.
  GlSpanProc spanProcs[kMaxSpanProcs], stippledSpanProcs[kMaxSpanProcs];
  GLint spanReplicateSplit, spanProcCount;
  GlContextProc processSpan;

  // The line pipeline. Stages from the first split on run once for each parallel run of a wide line,
  // and those from the second once for each colour buffer.
  GlSpanProc lineSpanProcs[kMaxLineSpanProcs], stippledLineSpanProcs[kMaxLineSpanProcs];
  GLint lineWideSplit, lineReplicateSplit, lineProcCount;
  GlContextProc processLine;
  GlSpanProc wideLineRep[2], drawBothLine[2];  // Without and with a mask.

  // Fragments.
  bool (*depthTestPixel)(GLuint word, void* stored);
  GLfloat (*computeLineRho)(GlContext* gc, GLfloat s, GLfloat t, GLfloat q);
  GLfloat (*computePolygonRho)(GlContext* gc, const GlSpanState* gradients, GLfloat s, GLfloat t, GLfloat q);
  GlTextureFragmentProc textureFragment, textureFragmentScaled;
  GLfloat (*fogVertex)(GlContext* gc, const GlVertex* vertex);
  void (*fogFragment)(GlContext* gc, GlFragment* fragment, GLfloat eyeZ);
  void (*fogColor)(GlContext* gc, GlColor* out, const GlColor* in, GLfloat factor);
  void (*blendFetch)(GlContext* gc, GlColorBuffer* buffer, const GlFragment* fragment, GlColor* out);
  GlBlendProc blend, blendSource, blendDest;
  void (*blendAdd)(GlContext* gc, const GlColor* term, GlColor* sum);
  GlStoreProc store;       // The fragment tests, then...
  GlStoreProc colorStore;  // ...the write.
  GlStoreProc drawPixelsStore;

  // Raster position, bitmaps and images. A `packed` image comes from a display list and ignores the
  // unpack modes.
  void (*rasterPos2)(GlContext* gc, const GLfloat* position);
  void (*rasterPos3)(GlContext* gc, const GLfloat* position);
  void (*rasterPos4)(GlContext* gc, const GLfloat* position);
  void (*drawBitmap)(GlContext* gc, GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin,
                     GLfloat xMove, GLfloat yMove, const GLubyte* bits);
  void (*renderBitmap)(GlContext* gc, const GlBitmap* bitmap, const GLubyte* packedBits);
  void (*drawPixels)(GlContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                     const void* pixels, bool packed);
  void (*readPixels)(GlContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, void* pixels);
  void (*copyPixels)(GlContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format);
  void (*copyImage)(GlContext* gc, GlPixelSpanInfo* info, bool applyTransfer);
  void (*storeTexture)(GlContext* gc, GlTextureObject* texture, GlPixelSpanInfo* info, bool applyTransfer);
  void (*getTexture)(GlContext* gc, GlTextureObject* texture, GlPixelSpanInfo* info, bool applyTransfer);
  void (*readImage)(GlContext* gc, GlTextureObject* texture, GlPixelSpanInfo* info);
  GlSpanReadProc spanReadCI, spanReadRGBA, spanReadDepth, spanReadStencil;
  GlSpanReadProc spanReadCI2, spanReadRGBA2, spanReadDepth2, spanReadStencil2;
  GlSpanRenderProc spanRenderCI, spanRenderRGBA, spanRenderDepth, spanRenderStencil;
  GlSpanRenderProc spanRenderCI2, spanRenderRGBA2, spanRenderDepth2, spanRenderStencil2;
  GlContextProc convertPolygonStipple;
  void (*colorTable)(GlContext* gc, GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                     GLenum type, const void* table, bool packed);
  void (*colorSubTable)(GlContext* gc, GLenum target, GLsizei start, GLsizei count, GLenum format,
                        GLenum type, const void* table, bool packed);

  GlArena* (*newArena)(GlContext* gc);
  void (*deleteArena)(GlArena* arena);
  void* (*arenaAlloc)(GlArena* arena, size_t bytes);
  void (*arenaFreeAll)(GlArena* arena);

  // The framebuffer lock; take it through the guards of core/locks.h.
  void (*lockBuffers)(GlContext* gc, GLuint bufferBits);
  void (*unlockBuffers)(GlContext* gc, GLuint bufferBits);
  GlContextProc lockRenderBuffers, unlockRenderBuffers;
  bool (*deviceSurfaceLock)(GlContext* gc);  // True when the buffers may be used as they stand.
  bool (*deviceSurfaceUnlock)(GlContext* gc);
  GlContextProc deviceLock, deviceUnlock;
};
