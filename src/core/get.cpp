// glGetBooleanv, glGetIntegerv, glGetFloatv and glGetDoublev, and the queries for strings and pointers.
// Where both a requested and a derived value are kept, the requested one is the answer.
#include <cmath>

#include "core/enables.h"
#include "core/query_answer.h"
#include "geometry/viewport.h"

namespace {

// An empty answer means that the name belongs to another reader. __glDoGet relies on this to move
// along its table, so the default branch records no error.
GlAnswer currentValue(const GlContext* gc, GLenum pname) {
  const GlCurrentState& current = gc->state.current;
  const GlVertex& raster = current.rasterPos;
  const GlColor& rasterColor = raster.colors[kFrontFace];
  switch (pname) {
    // Marked as normalized because GL converts colours and normals to integers by spreading the
    // unit range over the integer range, while plain values are merely rounded.
    case GL_CURRENT_COLOR: return normalized(current.color);
    case GL_CURRENT_INDEX: return plain(current.index);
    case GL_CURRENT_NORMAL: return normalized(current.normal.x, current.normal.y, current.normal.z);
    case GL_CURRENT_TEXTURE_COORDS: return plain(current.texture);
    case GL_EDGE_FLAG: return plain(current.edgeFlag != 0);
    // In colour index mode there is no raster colour to report, so the answer is four ones.
    case GL_CURRENT_RASTER_COLOR: return gc->modes.rgbMode ? unscaled(rasterColor) : plain(1, 1, 1, 1);
    // The mirror case: RGB mode reports an index of 1, and index mode finds the real index in the
    // red component.
    case GL_CURRENT_RASTER_INDEX: return plain(gc->modes.rgbMode ? 1 : rasterColor.r);
    case GL_CURRENT_RASTER_TEXTURE_COORDS: return plain(raster.texture);
    case GL_CURRENT_RASTER_POSITION_VALID: return plain(current.rasterPosValid);
    // The eye's distance along its line of sight, as fog measures it; never negative.
    case GL_CURRENT_RASTER_DISTANCE: return plain(std::fabs(raster.eye.z));
    case GL_CURRENT_RASTER_POSITION:
      // The stored position carries the window bias and perhaps an inverted y, so x, y and z are
      // converted back to GL's own coordinates. The fourth value is the clip w, not a window
      // coordinate.
      return plain(__glReturnWindowX(gc, raster.window.x), __glReturnWindowY(gc, raster.window.y),
                   __glReturnWindowZ(gc, raster.window.z), raster.clip.w);
    default: return {};
  }
}

GlAnswer transformValue(const GlContext* gc, GLenum pname) {
  const GlTransformMachine& transform = gc->transform;
  const GlViewportState& viewport = gc->state.viewport;
  switch (pname) {
    case GL_MATRIX_MODE: return plain(gc->state.transform.matrixMode);
    // The matrix queries read the top entry of their stack, the one that matrix commands currently
    // affect.
    case GL_MODELVIEW_MATRIX: return plain(transform.modelView.top->matrix);
    case GL_PROJECTION_MATRIX: return plain(transform.projection.top->matrix);
    case GL_TEXTURE_MATRIX: return plain(transform.texture.top->matrix);
    case GL_MODELVIEW_STACK_DEPTH: return plain(transform.modelView.depth());
    case GL_PROJECTION_STACK_DEPTH: return plain(transform.projection.depth());
    case GL_TEXTURE_STACK_DEPTH: return plain(transform.texture.depth());
    case GL_VIEWPORT: return plain(viewport.x, viewport.y, viewport.width, viewport.height);
    // The range is kept in more precision than the answer holds, so both ends are rounded to float
    // before being marked as normalized.
    case GL_DEPTH_RANGE: return normalized(roundToFloat(viewport.zNear), roundToFloat(viewport.zFar));
    case GL_CULL_VERTEX_EYE_POSITION_EXT: return plain(gc->state.cullVertex.eyePosition);
    case GL_CULL_VERTEX_OBJECT_POSITION_EXT: return plain(gc->state.cullVertex.objectPosition);
    default: return {};
  }
}

GlAnswer coloringValue(const GlContext* gc, GLenum pname) {
  const GlLightingState& lighting = gc->state.lighting;
  const GlFogState& fog = gc->state.fog;
  switch (pname) {
    case GL_SHADE_MODEL: return plain(lighting.shadeModel);
    case GL_COLOR_MATERIAL_FACE: return plain(lighting.colorMaterialFace);
    case GL_COLOR_MATERIAL_PARAMETER: return plain(lighting.colorMaterialParam);
    // This colour is stored multiplied by the colour scale, and unscaled takes that out again, so
    // the application sees the range in which it set the value.
    case GL_LIGHT_MODEL_AMBIENT: return unscaled(lighting.model.ambient);
    case GL_LIGHT_MODEL_LOCAL_VIEWER: return plain(lighting.model.localViewer);
    case GL_LIGHT_MODEL_TWO_SIDE: return plain(lighting.model.twoSided);
    case GL_FOG_MODE: return plain(fog.mode);
    // Reads the colour that glFog clamped and scaled, not the bufferColor derived from it, which
    // has the buffer factors multiplied in.
    case GL_FOG_COLOR: return unscaled(fog.color);
    // Reports the index after masking: with 8 index bits, a fog index of 300 reads back as 44.
    case GL_FOG_INDEX: return plain(fog.index);
    case GL_FOG_DENSITY: return plain(fog.density);
    case GL_FOG_START: return plain(fog.start);
    case GL_FOG_END: return plain(fog.end);
    case GL_TEXTURE_BINDING_1D: return plain(gc->state.texture.targets[kTexture1D].name);
    case GL_TEXTURE_BINDING_2D: return plain(gc->state.texture.targets[kTexture2D].name);
    default: return {};
  }
}

GlAnswer rasterizationValue(const GlContext* gc, GLenum pname) {
  const GlState& state = gc->state;
  switch (pname) {
    // The size as the application asked for it, which may differ from the one used for drawing.
    case GL_POINT_SIZE: return plain(state.point.size.requested);
    case GL_LINE_WIDTH: return plain(state.line.width.requested);
    case GL_LINE_STIPPLE_PATTERN: return plain(state.line.stipplePattern);
    case GL_LINE_STIPPLE_REPEAT: return plain(state.line.stippleRepeat);
    // Two values in GL's order, front before back, even when both faces share a mode.
    case GL_POLYGON_MODE: return plain(state.polygon.frontMode, state.polygon.backMode);
    case GL_CULL_FACE_MODE: return plain(state.polygon.cullFace);
    case GL_FRONT_FACE: return plain(state.polygon.frontFace);
    case GL_POLYGON_OFFSET_FACTOR: return plain(state.polygon.offsetFactor);
    case GL_POLYGON_OFFSET_UNITS: return plain(state.polygon.offsetUnits);
    case GL_PERSPECTIVE_CORRECTION_HINT: return plain(state.hints.perspectiveCorrection);
    case GL_POINT_SMOOTH_HINT: return plain(state.hints.pointSmooth);
    case GL_LINE_SMOOTH_HINT: return plain(state.hints.lineSmooth);
    case GL_POLYGON_SMOOTH_HINT: return plain(state.hints.polygonSmooth);
    case GL_FOG_HINT: return plain(state.hints.fog);
    default: return {};
  }
}

GlAnswer fragmentValue(const GlContext* gc, GLenum pname) {
  const GlScissorState& scissor = gc->state.scissor;
  const GlStencilState& stencil = gc->state.stencil;
  const GlDepthState& depth = gc->state.depth;
  const GlColorBufferState& color = gc->state.colorBuffer;
  switch (pname) {
    case GL_SCISSOR_BOX: return plain(scissor.x, scissor.y, scissor.width, scissor.height);
    case GL_ALPHA_TEST_FUNC: return plain(color.alphaFunc);
    case GL_ALPHA_TEST_REF: return plain(color.alphaReference);
    case GL_STENCIL_FUNC: return plain(stencil.func);
    // Already clamped by glStencilFunc, so with a stencil maximum of 255 a reference set to 300
    // reads back as 255.
    case GL_STENCIL_REF: return plain(stencil.reference);
    case GL_STENCIL_VALUE_MASK: return plain(stencil.valueMask);
    case GL_STENCIL_FAIL: return plain(stencil.failOp);
    case GL_STENCIL_PASS_DEPTH_FAIL: return plain(stencil.depthFailOp);
    case GL_STENCIL_PASS_DEPTH_PASS: return plain(stencil.depthPassOp);
    // Holds only the bits the stencil buffer has, as glStencilMask dropped the others when it
    // stored the mask.
    case GL_STENCIL_WRITEMASK: return plain(stencil.writeMask);
    case GL_STENCIL_CLEAR_VALUE: return plain(stencil.clear);
    case GL_DEPTH_FUNC: return plain(depth.func);
    case GL_DEPTH_WRITEMASK: return plain(depth.writeMask);
    // Stored in double precision, so it is rounded to float first; normalized then gives integer
    // queries the full-range mapping used for GL_DEPTH_RANGE.
    case GL_DEPTH_CLEAR_VALUE: return normalized(roundToFloat(depth.clear));
    case GL_BLEND_SRC: return plain(color.blendSource);
    case GL_BLEND_DST: return plain(color.blendDest);
    case GL_LOGIC_OP_MODE: return plain(color.logicOp);
    // Not the resolved buffer: GL_FRONT_AND_BACK on a single-buffered visual is reported as such,
    // although drawing uses GL_FRONT.
    case GL_DRAW_BUFFER: return plain(color.requestedDrawBuffer);
    case GL_COLOR_WRITEMASK: return plain(color.redMask, color.greenMask, color.blueMask, color.alphaMask);
    // The clear colour was clamped without scaling, so it is normalized directly and must not go
    // through unscaled as the fog colour does.
    case GL_COLOR_CLEAR_VALUE: return normalized(color.clearColor);
    case GL_INDEX_WRITEMASK: return plain(color.indexMask);
    // May carry a fraction in sixteenths: with a redMax of 255, a clear index set to 300.5 is
    // answered as 44.5 to a float query.
    case GL_INDEX_CLEAR_VALUE: return plain(color.clearIndex);
    case GL_ACCUM_CLEAR_VALUE: return normalized(gc->state.accum.clear);
    default: return {};
  }
}

GlAnswer pixelValue(const GlContext* gc, GLenum pname) {
  const GlPixelState& pixel = gc->state.pixel;
  const GlPixelTransfer& transfer = pixel.transfer;
  // The ten size names are consecutive, so the distance from the first selects the map;
  // GL_PIXEL_MAP_I_TO_R_SIZE is 2 past it and reads maps[2]. The maps must therefore stay in
  // enumerant order.
  if (inEnumRange(pname, GL_PIXEL_MAP_I_TO_I_SIZE, GL_PIXEL_MAP_A_TO_A_SIZE)) {
    return plain(pixel.maps[pname - GL_PIXEL_MAP_I_TO_I_SIZE].size);
  }
  switch (pname) {
    // Compared with GL_FALSE so that the answer is a boolean, whatever nonzero value was stored.
    case GL_UNPACK_SWAP_BYTES: return plain(pixel.unpack.swapBytes != GL_FALSE);
    case GL_UNPACK_LSB_FIRST: return plain(pixel.unpack.lsbFirst != GL_FALSE);
    case GL_UNPACK_ROW_LENGTH: return plain(pixel.unpack.rowLength);
    case GL_UNPACK_SKIP_ROWS: return plain(pixel.unpack.skipRows);
    case GL_UNPACK_SKIP_PIXELS: return plain(pixel.unpack.skipPixels);
    case GL_UNPACK_ALIGNMENT: return plain(pixel.unpack.alignment);
    case GL_PACK_SWAP_BYTES: return plain(pixel.pack.swapBytes != GL_FALSE);
    case GL_PACK_LSB_FIRST: return plain(pixel.pack.lsbFirst != GL_FALSE);
    case GL_PACK_ROW_LENGTH: return plain(pixel.pack.rowLength);
    case GL_PACK_SKIP_ROWS: return plain(pixel.pack.skipRows);
    case GL_PACK_SKIP_PIXELS: return plain(pixel.pack.skipPixels);
    case GL_PACK_ALIGNMENT: return plain(pixel.pack.alignment);
    case GL_MAP_COLOR: return plain(transfer.mapColor != GL_FALSE);
    case GL_MAP_STENCIL: return plain(transfer.mapStencil != GL_FALSE);
    case GL_INDEX_SHIFT: return plain(transfer.indexShift);
    case GL_INDEX_OFFSET: return plain(transfer.indexOffset);
    // The scales and biases are arrays indexed by channel constants, the same constants for both,
    // so a new query should use these and not literal positions.
    case GL_RED_SCALE: return plain(transfer.scale[kRedChannel]);
    case GL_GREEN_SCALE: return plain(transfer.scale[kGreenChannel]);
    case GL_BLUE_SCALE: return plain(transfer.scale[kBlueChannel]);
    case GL_ALPHA_SCALE: return plain(transfer.scale[kAlphaChannel]);
    case GL_DEPTH_SCALE: return plain(transfer.depthScale);
    case GL_RED_BIAS: return plain(transfer.bias[kRedChannel]);
    case GL_GREEN_BIAS: return plain(transfer.bias[kGreenChannel]);
    case GL_BLUE_BIAS: return plain(transfer.bias[kBlueChannel]);
    case GL_ALPHA_BIAS: return plain(transfer.bias[kAlphaChannel]);
    case GL_DEPTH_BIAS: return plain(transfer.depthBias);
    case GL_ZOOM_X: return plain(transfer.zoomX);
    case GL_ZOOM_Y: return plain(transfer.zoomY);
    // The name given to glReadBuffer, in parallel with the requested draw buffer above.
    case GL_READ_BUFFER: return plain(pixel.readBuffer.requested);
    default: return {};
  }
}

GlAnswer arrayValue(const GlContext* gc, GLenum pname) {
  // Client array state lives outside gc->state. The enable flags for these arrays are not read
  // here but by enableValue, through enableState.
  const GlVertexArrayState& arrays = gc->vertexArray.client;
  switch (pname) {
    case GL_VERTEX_ARRAY_SIZE: return plain(arrays.vertex.size);
    case GL_VERTEX_ARRAY_TYPE: return plain(arrays.vertex.type);
    case GL_VERTEX_ARRAY_STRIDE: return plain(arrays.vertex.userStride);
    case GL_VERTEX_ARRAY_COUNT_EXT: return plain(arrays.vertex.count);
    case GL_NORMAL_ARRAY_TYPE: return plain(arrays.normal.type);
    case GL_NORMAL_ARRAY_STRIDE: return plain(arrays.normal.userStride);
    case GL_NORMAL_ARRAY_COUNT_EXT: return plain(arrays.normal.count);
    case GL_COLOR_ARRAY_SIZE: return plain(arrays.color.size);
    case GL_COLOR_ARRAY_TYPE: return plain(arrays.color.type);
    case GL_COLOR_ARRAY_STRIDE: return plain(arrays.color.userStride);
    case GL_COLOR_ARRAY_COUNT_EXT: return plain(arrays.color.count);
    case GL_INDEX_ARRAY_TYPE: return plain(arrays.index.type);
    case GL_INDEX_ARRAY_STRIDE: return plain(arrays.index.userStride);
    case GL_INDEX_ARRAY_COUNT_EXT: return plain(arrays.index.count);
    case GL_TEXTURE_COORD_ARRAY_SIZE: return plain(arrays.texCoord.size);
    case GL_TEXTURE_COORD_ARRAY_TYPE: return plain(arrays.texCoord.type);
    case GL_TEXTURE_COORD_ARRAY_STRIDE: return plain(arrays.texCoord.userStride);
    case GL_TEXTURE_COORD_ARRAY_COUNT_EXT: return plain(arrays.texCoord.count);
    case GL_EDGE_FLAG_ARRAY_STRIDE: return plain(arrays.edgeFlag.userStride);
    case GL_EDGE_FLAG_ARRAY_COUNT_EXT: return plain(arrays.edgeFlag.count);
    case GL_ARRAY_ELEMENT_LOCK_FIRST_EXT: return plain(arrays.lockFirst);
    case GL_ARRAY_ELEMENT_LOCK_COUNT_EXT: return plain(arrays.lockCount);
    default: return {};
  }
}

GlAnswer specialFunctionValue(const GlContext* gc, GLenum pname) {
  const GlEvaluatorState& grids = gc->state.evaluator;
  switch (pname) {
    case GL_MAP1_GRID_DOMAIN: return plain(grids.grid1.start, grids.grid1.end);
    case GL_MAP1_GRID_SEGMENTS: return plain(grids.grid1.steps);
    case GL_MAP2_GRID_DOMAIN:
      // GL's order is both ends of u, then both ends of v.
      return plain(grids.grid2U.start, grids.grid2U.end, grids.grid2V.start, grids.grid2V.end);
    // Segment counts for u and v, in the same order as the domain.
    case GL_MAP2_GRID_SEGMENTS: return plain(grids.grid2U.steps, grids.grid2V.steps);
    case GL_RENDER_MODE: return plain(gc->renderMode);
    case GL_FEEDBACK_BUFFER_SIZE: return plain(gc->feedback.size);
    case GL_FEEDBACK_BUFFER_TYPE: return plain(gc->feedback.type);
    case GL_SELECTION_BUFFER_SIZE: return plain(gc->select.size);
    // The depth is not stored but taken as the distance between two pointers into the stack; when
    // they are equal, the stack is empty and the answer is 0.
    case GL_NAME_STACK_DEPTH: return plain(gc->select.nameTop - gc->select.nameStack);
    case GL_LIST_BASE: return plain(gc->state.list.base);
    // The list being compiled is tracked in gc->dlist, whereas the list base just above is
    // ordinary GL state.
    case GL_LIST_INDEX: return plain(gc->dlist.listName);
    case GL_LIST_MODE: return plain(gc->dlist.mode);
    // Counts the server stack alone; the client stack has its own depth and its own query below.
    case GL_ATTRIB_STACK_DEPTH: return plain(gc->attributes.serverDepth);
    case GL_CLIENT_ATTRIB_STACK_DEPTH: return plain(gc->attributes.clientDepth);
    default: return {};
  }
}

GlAnswer visualValue(const GlContext* gc, GLenum pname) {
  const GlContextModes& modes = gc->modes;
  switch (pname) {
    case GL_RGBA_MODE: return plain(modes.rgbMode);
    case GL_INDEX_MODE: return plain(modes.colorIndexMode);
    case GL_DOUBLEBUFFER: return plain(modes.doubleBuffer);
    // Fixed answers: glDrawBuffer likewise treats right-hand and auxiliary buffers as absent, so
    // these two have to change together with it.
    case GL_STEREO: return plain(false);
    case GL_AUX_BUFFERS: return plain(0);
    case GL_INDEX_BITS: return plain(modes.indexBits);
    case GL_RED_BITS: return plain(modes.redBits);
    case GL_GREEN_BITS: return plain(modes.greenBits);
    case GL_BLUE_BITS: return plain(modes.blueBits);
    case GL_ALPHA_BITS: return plain(modes.alphaBits);
    case GL_DEPTH_BITS: return plain(modes.depthBits);
    case GL_STENCIL_BITS: return plain(modes.stencilBits);
    case GL_ACCUM_RED_BITS: return plain(modes.accumRedBits);
    case GL_ACCUM_GREEN_BITS: return plain(modes.accumGreenBits);
    case GL_ACCUM_BLUE_BITS: return plain(modes.accumBlueBits);
    case GL_ACCUM_ALPHA_BITS: return plain(modes.accumAlphaBits);
    default: return {};
  }
}

// The context goes unused because the limits are compile-time constants; the parameter remains so
// that the function fits the kReaders signature.
GlAnswer limitValue(const GlContext*, GLenum pname) {
  switch (pname) {
    case GL_MAX_LIGHTS: return plain(kMaxLights);
    case GL_MAX_CLIP_PLANES: return plain(kMaxClipPlanes);
    case GL_MAX_TEXTURE_SIZE: return plain(kMaxTextureSize);
    // Width and height share one limit, yet the query must yield two values.
    case GL_MAX_VIEWPORT_DIMS: return plain(kMaxViewportSize, kMaxViewportSize);
    case GL_MAX_PIXEL_MAP_TABLE: return plain(kMaxPixelMapSize);
    case GL_MAX_EVAL_ORDER: return plain(kMaxEvalOrder);
    case GL_MAX_LIST_NESTING: return plain(kMaxListNesting);
    case GL_MAX_MODELVIEW_STACK_DEPTH: return plain(kMaxModelViewStackDepth);
    case GL_MAX_PROJECTION_STACK_DEPTH: return plain(kMaxProjectionStackDepth);
    case GL_MAX_TEXTURE_STACK_DEPTH: return plain(kMaxTextureStackDepth);
    case GL_MAX_NAME_STACK_DEPTH: return plain(kMaxNameStackDepth);
    case GL_MAX_ATTRIB_STACK_DEPTH: return plain(kMaxAttribStackDepth);
    case GL_MAX_CLIENT_ATTRIB_STACK_DEPTH: return plain(kMaxClientAttribStackDepth);
    case GL_SUBPIXEL_BITS: return plain(kSubpixelBits);
    case GL_POINT_SIZE_RANGE:
    // Points and lines share the same limits, given as smallest and then largest.
    case GL_LINE_WIDTH_RANGE: return plain(kMinSmoothSize, kMaxSmoothSize);
    case GL_POINT_SIZE_GRANULARITY:
    case GL_LINE_WIDTH_GRANULARITY: return plain(kSmoothSizeGranularity);
    default: return {};
  }
}

GlAnswer enableValue(const GlContext* gc, GLenum pname) {
  const std::optional<bool> enabled = enableState(gc, pname);
  // The empty answer for an unknown name is what finally lets __glDoGet report GL_INVALID_ENUM, as
  // this reader is the last in the table.
  return enabled ? plain(*enabled) : GlAnswer();
}

// Tried in order until one recognises the name, so a name handled by two readers would get the
// earlier one's answer. A new reader must be added here to be consulted.
constexpr GlAnswer (*kReaders[])(const GlContext*, GLenum) = {
    transformValue, currentValue,         coloringValue, rasterizationValue, fragmentValue, pixelValue,
    arrayValue,     specialFunctionValue, visualValue,   limitValue,         enableValue};

// One search for all four result types. The readers do not know which type was asked for; the
// conversion happens in deliver, guided by how the answer was marked.
template <class Result>
void __glDoGet(GLenum pname, Result* results) {
  const GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  for (const auto read : kReaders) {
    const GlAnswer answer = read(gc, pname);
    // A count of zero means not recognised, so a reader must not return an empty answer for a name
    // it does handle.
    if (answer.count > 0) return deliver(answer, results);
  }
  // Reached only when no reader knew the name; the caller's results have not been written to.
  __glSetError(GL_INVALID_ENUM);
}

}  // namespace

void APIENTRY __glim_GetBooleanv(GLenum pname, GLboolean* params) { __glDoGet(pname, params); }
void APIENTRY __glim_GetIntegerv(GLenum pname, GLint* params) { __glDoGet(pname, params); }
void APIENTRY __glim_GetFloatv(GLenum pname, GLfloat* params) { __glDoGet(pname, params); }
void APIENTRY __glim_GetDoublev(GLenum pname, GLdouble* params) { __glDoGet(pname, params); }

const GLubyte* APIENTRY __glim_GetString(GLenum name) {
  const GlContext* gc = contextOutsideBegin();
  if (!gc) return nullptr;
  // The four names are consecutive from GL_VENDOR to GL_EXTENSIONS, which also makes the index
  // below valid.
  if (!inEnumRange(name, GL_VENDOR, GL_EXTENSIONS)) {
    __glSetError(GL_INVALID_ENUM);
    return nullptr;
  }
  const GlContextConstants& constants = gc->constants;
  // In enumerant order, since the name's distance from GL_VENDOR picks the entry: GL_VERSION is 2
  // past it and selects constants.version.
  const char* const strings[] = {constants.vendor, constants.renderer, constants.version,
                                 constants.extensions};
  // Hands out the context's own string, not a copy, so the caller must not free or alter it.
  return reinterpret_cast<const GLubyte*>(strings[name - GL_VENDOR]);
}

void APIENTRY __glim_GetPointerv(GLenum pname, GLvoid** params) {
  const GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  const GlVertexArrayState& arrays = gc->vertexArray.client;
  // Casts constness away because the GL signature returns a plain pointer, even for arrays that
  // the application supplied as constant data.
  const auto answer = [params](const void* pointer) { *params = const_cast<void*>(pointer); };
  switch (pname) {
    // Feedback and selection buffers come from the context itself, while the remaining names read
    // the client array state.
    case GL_FEEDBACK_BUFFER_POINTER: return answer(gc->feedback.buffer);
    case GL_SELECTION_BUFFER_POINTER: return answer(gc->select.buffer);
    case GL_VERTEX_ARRAY_POINTER: return answer(arrays.vertex.pointer);
    case GL_NORMAL_ARRAY_POINTER: return answer(arrays.normal.pointer);
    case GL_COLOR_ARRAY_POINTER: return answer(arrays.color.pointer);
    case GL_INDEX_ARRAY_POINTER: return answer(arrays.index.pointer);
    case GL_TEXTURE_COORD_ARRAY_POINTER: return answer(arrays.texCoord.pointer);
    case GL_EDGE_FLAG_ARRAY_POINTER: return answer(arrays.edgeFlag.pointer);
    // Leaves *params as it was, so a caller that ignores the error still holds its old pointer.
    default: return __glSetError(GL_INVALID_ENUM);
  }
}

// Calls the implementation directly, without a second trip through the dispatch table, so both
// names accept the same enumerants and fail alike.
void APIENTRY __glim_GetPointervEXT(GLenum pname, GLvoid** params) { __glim_GetPointerv(pname, params); }
