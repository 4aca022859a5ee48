// Viewport, depth range, scissor box and user clip planes: the commands that set them, and the forms in
// which the pipeline uses them.
#include "geometry/viewport.h"

#include "core/command.h"
#include "core/locks.h"
#include "geometry/matrix_stack.h"
#include "geometry/point_transform.h"
#include "raster/depth_buffer.h"

namespace {

// Where GL's y = 0 falls when rows run downwards. It is a hair short of the height, so that a coordinate
// on a pixel's lower edge still truncates into that pixel.
GLfloat mirroredOrigin(const GlContext* gc) {
  // With a height of 480, y = 0 lands just below 480 and truncates to row 479, the last one.
  return static_cast<GLfloat>(gc->window.height) - kWindowEpsilon;
}

void followDepthDirection(GlContext* gc) {
  if (!gc->modes.haveDepth || !gc->drawable) return;
  const DrawableLock lock(gc);
  const bool inverted = depthRunsInverted(gc);
  // Mirroring is its own inverse, so it may happen only on a real change of direction. A raster
  // depth of 0.25 becomes 0.75 once; a second pass would undo it.
  if (inverted == gc->transform.depthInverted) return;
  gc->transform.depthInverted = inverted;
  GLfloat& rasterZ = gc->state.current.rasterPos.window.z;
  rasterZ = 1 - rasterZ;
}

void SetDepthRange(GlContext* gc, GLdouble zNear, GLdouble zFar) {
  GlViewportState& viewport = gc->state.viewport;
  // The state keeps the clamped values as the application gave them, and only the local copies are
  // inverted below. __glUpdateDepthRange can therefore feed the stored values in again without
  // inverting them twice.
  viewport.zNear = zNear = clampTo(zNear, 0.0, 1.0);
  viewport.zFar = zFar = clampTo(zFar, 0.0, 1.0);

  followDepthDirection(gc);
  if (gc->transform.depthInverted) {
    zNear = 1 - zNear;
    zFar = 1 - zFar;
  }
  // A range of 0 to 1 gives scale 0.5 and centre 0.5. Inverted, near is 1 and far is 0, so the
  // scale is -0.5 and the centre stays 0.5.
  viewport.zScale = static_cast<GLfloat>((zFar - zNear) / 2);
  viewport.zCenter = static_cast<GLfloat>((zFar + zNear) / 2);
  __glInvalidateLockedVertices(gc);
}

// The part of the window that the scissor test lets through, with y upwards.
GlRect scissoredWindow(const GlContext* gc) {
  const GlRect window = {0, 0, gc->window.width, gc->window.height};
  if (!gc->enabled(kEnableScissorTest)) return window;

  const GlScissorState& scissor = gc->state.scissor;
  // The sums are made in 64 bits because x + width can exceed the range of a GLint.
  const GlRect box =
      window.intersection({scissor.x, scissor.y, narrowToInt(int64_t{scissor.x} + scissor.width),
                           narrowToInt(int64_t{scissor.y} + scissor.height)});
  // An empty result becomes all zeros, so the width and height that __glComputeClipBox derives
  // from it are 0 and never negative.
  return box.empty() ? GlRect{} : box;
}

}  // namespace

void __glUpdateViewport(GlContext* gc) {
  GlViewportState& viewport = gc->state.viewport;
  const GlWindow& window = gc->window;
  const double halfWidth = viewport.width * 0.5;
  const double halfHeight = viewport.height * 0.5;
  const double yCenter = viewport.y + halfHeight;

  // A 640 by 480 viewport at the origin of a 480-high inverted window, without bias, gives x scale
  // and centre 320, y scale -240 and y centre just under 240.
  viewport.xScale = static_cast<GLfloat>(halfWidth);
  viewport.xCenter = static_cast<GLfloat>(viewport.x + halfWidth + window.biasedX);
  viewport.yScale = static_cast<GLfloat>(window.yInverted ? -halfHeight : halfHeight);
  viewport.yCenter =
      static_cast<GLfloat>((window.yInverted ? mirroredOrigin(gc) - yCenter : yCenter) + window.biasedY);

  gc->procs.pickMvpMatrixProcs(gc);
  __glInvalidateLockedVertices(gc);
}

void __glInitDepthRange(GlContext* gc) {
  SetDepthRange(gc, 0, 1);
  // Set after the depth range, which may just have mirrored the old value. Either way the
  // application sees a depth of 0.
  gc->state.current.rasterPos.window.z = gc->transform.depthInverted ? 1 : 0;
}

void __glUpdateDepthRange(GlContext* gc) {
  SetDepthRange(gc, gc->state.viewport.zNear, gc->state.viewport.zFar);
}

void __glComputeClipBox(GlContext* gc) {
  GlRect box = scissoredWindow(gc);
  // The edges trade places so that y0 stays the smaller: in a height of 480, rows 10 to 110 become
  // 370 to 470.
  if (gc->window.yInverted) box = {box.x0, gc->window.height - box.y1, box.x1, gc->window.height - box.y0};

  // The drawable gets the box without the bias, whereas the pipeline's own clip box below includes
  // it.
  if (gc->drawable)
    gc->drawable->setCoreClipRect(gc->drawable, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
  gc->transform.clipBox = box.movedBy(gc->window.biasedX, gc->window.biasedY);
}

GLfloat __glReturnWindowX(const GlContext* gc, GLfloat x) {
  return x - static_cast<GLfloat>(gc->window.biasedX);
}

GLfloat __glReturnWindowY(const GlContext* gc, GLfloat y) {
  // The bias was added after mirroring, so it comes off first. Using the same mirrored origin as
  // __glUpdateViewport cancels the small offset: 100 is stored as just under 380 and comes back as
  // 100.
  y -= static_cast<GLfloat>(gc->window.biasedY);
  return gc->window.yInverted ? mirroredOrigin(gc) - y : y;
}

GLfloat __glReturnWindowZ(const GlContext* gc, GLfloat z) { return gc->transform.depthInverted ? 1 - z : z; }

void __glValidateCullVertexModelView(GlContext* gc) {
  GlCullVertexState& cull = gc->state.cullVertex;
  if (!gc->enabled(kEnableCullVertex) || cull.givenInObjectSpace) return;

  const GlMatrix& inverseTranspose = currentInverseTranspose(gc);
  if (cull.eyePosition.w != 0) {
    __glXForm4_PreMultiply(&cull.objectPosition, cull.eyePosition.data(), &inverseTranspose);
  } else {
    __glXForm4_PreMultiply(&cull.objectPosition, cull.eyePosition.data(),
                           &gc->transform.modelView.top->matrix);
    // A direction has w = 0, and the product may have picked up another w from the matrix's
    // translation.
    cull.objectPosition.w = 0;
  }
}

void APIENTRY __glim_Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Negative sizes must be caught before the clamp, which would quietly turn them into 0. Sizes
  // above the maximum are reduced without an error.
  if (width < 0 || height < 0) return __glSetError(GL_INVALID_VALUE);

  GlViewportState& viewport = gc->state.viewport;
  viewport.x = x;
  viewport.y = y;
  viewport.width = clampTo(width, 0, kMaxViewportSize);
  viewport.height = clampTo(height, 0, kMaxViewportSize);
  gc->procs.applyViewport(gc);
  requestValidation(gc, kDirtyGeneric);
}

void APIENTRY __glim_DepthRange(GLclampd zNear, GLclampd zFar) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Near may exceed far: 1 and 0 give a negative scale, which reverses depth.
  SetDepthRange(gc, zNear, zFar);
  requestValidation(gc, kDirtyGeneric | kDirtyDepth);
}

void APIENTRY __glim_Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  if (width < 0 || height < 0) return __glSetError(GL_INVALID_VALUE);

  GlScissorState& scissor = gc->state.scissor;
  // Setting the same box again costs no validation.
  if (x == scissor.x && y == scissor.y && width == scissor.width && height == scissor.height) return;
  scissor = {x, y, width, height};
  requestValidation(gc, kDirtyScissor);
  // Reads the scissor state stored above, so it cannot run earlier.
  gc->procs.computeClipBox(gc);
  gc->procs.applyScissor(gc);
}

void APIENTRY __glim_ClipPlane(GLenum plane, const GLdouble* equation) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // The subtraction is unsigned, so a value below GL_CLIP_PLANE0 wraps to a huge index and fails
  // the same test as one that is too high.
  const GLuint index = plane - GL_CLIP_PLANE0;
  if (index >= kMaxClipPlanes) return __glSetError(GL_INVALID_ENUM);

  GLfloat objectPlane[4];
  for (int i = 0; i < 4; ++i) objectPlane[i] = static_cast<GLfloat>(equation[i]);
  // The plane is stored transformed by the matrix current at this call, so later modelview changes
  // do not move it.
  transformPoint<4>(&gc->state.transform.clipPlanes[index], objectPlane, currentInverseTranspose(gc));
  requestValidation(gc, kDirtyGeneric);
}
