// The values that make sense for the common kinds of argument. Each entry of a list is as likely as the
// next, so the values that lead deepest have entries of their own.
#pragma once

#include <GL/gl.h>

#include "input.h"

// Lists the numbers from which the rows of the rule table draw, one list per argument position. An
// entry is a single value or a braced pair, which stands for a run between two ends, so repeated
// values and overlapping runs are what shift the weights. In kStrides two of the four entries are
// a plain 0, and at least half of the picks are therefore 0. Runs of enumerants rely on their
// numeric order in gl.h. Some rows take the front() of a list to build another, so first entries
// must keep their place.
inline constexpr GLbitfield kAllBuffers =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;

// clang-format off
inline const Choices kFlags = {{GL_FALSE, GL_TRUE}};
// So few names make separate calls meet the same list or texture. The BindTexture row puts 0, the
// default texture, beside this run.
inline const Choices kNames = {{1, 3}};
inline const Choices kExtents = {{0, 12}, {0, 40}};
// A patch of 1 fits even the 1x1 level of a texture, where a wider one is refused.
inline const Choices kPatches = {1, {0, 8}};
inline const Choices kCounts = {{0, 12}, {0, 12}, {0, 120}};
// 0 means tightly packed. 64 has room for the widest interleaved vertex, 15 floats or 60 bytes;
// the run also gives odd strides, which misalign the elements.
inline const Choices kStrides = {0, 0, 64, {0, 70}};
inline const Choices kPowersOfTwo = {1, 2, 4, 8, 16, 16, 32, 256, 0};

inline const Choices kPrimitives = {{GL_POINTS, GL_POLYGON}};
inline const Choices kFaces = {GL_FRONT_AND_BACK, GL_FRONT, GL_BACK};
inline const Choices kBuffers = {GL_BACK, GL_FRONT, GL_FRONT_AND_BACK, GL_NONE, {GL_FRONT_LEFT, GL_AUX0}};
inline const Choices kComparisons = {{GL_NEVER, GL_ALWAYS}};
inline const Choices kStencilOperations = {{GL_KEEP, GL_DECR}, {GL_KEEP, GL_DECR}, GL_ZERO, GL_INVERT};
// Source and destination share this list, so GL_SRC_ALPHA_SATURATE also turns up as a destination,
// where GL 1.1 refuses it.
inline const Choices kBlendFactors = {{GL_ZERO, GL_ONE}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                      {GL_SRC_COLOR, GL_SRC_ALPHA_SATURATE}};
inline const Choices kMaterialNames = {{GL_AMBIENT, GL_SPECULAR}, {GL_EMISSION, GL_COLOR_INDEXES}};

// The second run favours vertex maps, without which an evaluated mesh has no positions. GetMap
// uses the first run, which spans the one-dimensional targets.
inline const Choices kCurves = {{GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4}, {GL_MAP1_VERTEX_3, GL_MAP1_VERTEX_4}};
inline const Choices kSurfaces = {{GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4}, {GL_MAP2_VERTEX_3, GL_MAP2_VERTEX_4}};
// No map target has more than four components, so 4 suits them all; a smaller stride can be too
// short for its target.
inline const Choices kMapStrides = {4, {1, 16}};
inline const Choices kMapOrders = {{1, 4}, {2, 4}, {2, 4}, {1, 31}};

inline const Choices kArrays = {{GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY}};
inline const Choices kArrayTypes = {GL_FLOAT, GL_FLOAT, GL_DOUBLE, GL_UNSIGNED_BYTE, {GL_BYTE, GL_UNSIGNED_INT},
                                    GL_SHORT, GL_INT};

inline const Choices kPixelMaps = {{GL_PIXEL_MAP_I_TO_I, GL_PIXEL_MAP_A_TO_A}};
inline const Choices kFormats = {GL_RGBA, GL_RGB, GL_COLOR_INDEX, {GL_COLOR_INDEX, GL_DEPTH_COMPONENT},
                                 {GL_RED, GL_LUMINANCE_ALPHA}, GL_ABGR_EXT, {GL_BGR_EXT, GL_BGRA_EXT}};
inline const Choices kPixelTypes = {GL_UNSIGNED_BYTE, GL_UNSIGNED_BYTE, GL_FLOAT, {GL_BYTE, GL_FLOAT},
                                    {GL_BYTE, GL_FLOAT}, GL_BITMAP,
                                    {GL_UNSIGNED_BYTE_3_3_2_EXT, GL_UNSIGNED_INT_10_10_10_2_EXT}};

inline const Choices kTextures = {GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_1D};
inline const Choices kTexturesAndProxies = {GL_TEXTURE_2D, {GL_TEXTURE_1D, GL_TEXTURE_2D},
                                            {GL_PROXY_TEXTURE_1D, GL_PROXY_TEXTURE_2D}};
inline const Choices kLevels = {0, 0, {0, 3}, {0, 12}};
inline const Choices kBorders = {0, 0, 0, 1};
inline const Choices kInternalFormats = {{1, 4}, {GL_ALPHA, GL_LUMINANCE_ALPHA}, {GL_ALPHA4, GL_RGBA16},
                                         {GL_RGB4, GL_RGBA8}, GL_R3_G3_B2,
                                         {GL_COLOR_INDEX1_EXT, GL_COLOR_INDEX16_EXT}};
inline const Choices kTextureNames = {{GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_T}, GL_TEXTURE_MIN_FILTER,
                                      GL_TEXTURE_BORDER_COLOR, {GL_TEXTURE_PRIORITY, GL_TEXTURE_RESIDENT}};
inline const Choices kLevelNames = {{GL_TEXTURE_WIDTH, GL_TEXTURE_BORDER}, GL_TEXTURE_INDEX_SIZE_EXT,
                                    {GL_TEXTURE_RED_SIZE, GL_TEXTURE_INTENSITY_SIZE}};

// Enable, Disable and IsEnabled share this list. The client arrays at its end can be queried, but
// glEnable answers them with GL_INVALID_ENUM.
inline const Choices kCapabilities = {
    GL_DEPTH_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_BLEND, GL_BLEND, GL_DITHER,
    {GL_INDEX_LOGIC_OP, GL_COLOR_LOGIC_OP}, GL_FOG, GL_LIGHTING, GL_LIGHT0, {GL_LIGHT0, GL_LIGHT7},
    GL_COLOR_MATERIAL, GL_NORMALIZE, GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_LINE_STIPPLE, GL_POLYGON_SMOOTH,
    GL_POLYGON_STIPPLE, GL_CULL_FACE, GL_CULL_VERTEX_EXT, GL_POLYGON_OFFSET_FILL,
    {GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_LINE}, {GL_CLIP_PLANE0, GL_CLIP_PLANE5},
    {GL_TEXTURE_1D, GL_TEXTURE_2D}, {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_Q}, GL_AUTO_NORMAL,
    {GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4}, {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4},
    {GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY}};

// These runs cross gaps in the numbering, so a pick may name no state at all.
inline const Choices kStateNames = {
    {GL_CURRENT_COLOR, GL_TEXTURE_MATRIX}, {GL_ATTRIB_STACK_DEPTH, GL_UNPACK_ALIGNMENT},
    {GL_PACK_SWAP_BYTES, GL_SELECTION_BUFFER_SIZE}, {GL_POLYGON_OFFSET_UNITS, GL_POLYGON_OFFSET_LINE},
    {GL_POLYGON_OFFSET_FILL, GL_EDGE_FLAG_ARRAY_POINTER},
    {GL_ARRAY_ELEMENT_LOCK_FIRST_EXT, GL_CULL_VERTEX_OBJECT_POSITION_EXT}};
// clang-format on
