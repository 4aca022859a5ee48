// How much memory each kind of command may touch, by the GL rules. A call that must fail gets none.
#include "preparations.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "choices.h"
#include "sizes.h"

namespace {

constexpr int kLargestOrder = 30;
constexpr int kLargestTextureSide = 2048 + 2;
constexpr int kMostTexels = 64 * 64;
constexpr int kLongestMesh = 5;

// Skips the call, and answers false, if that much memory is too much.
bool affordable(Call& call, uint64_t bytes) {
  if (bytes > kLargestBuffer) call.skipped = true;
  return !call.skipped;
}

int valueCount(GLenum name) {
  // clang-format off
  switch (name) {
    case GL_MODELVIEW_MATRIX: case GL_PROJECTION_MATRIX: case GL_TEXTURE_MATRIX:
      return 16;
    case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_POSITION: case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: case GL_LIGHT_MODEL_AMBIENT: case GL_FOG_COLOR: case GL_TEXTURE_ENV_COLOR:
    case GL_TEXTURE_BORDER_COLOR: case GL_OBJECT_PLANE: case GL_EYE_PLANE: case GL_CURRENT_COLOR:
    case GL_CURRENT_TEXTURE_COORDS: case GL_CURRENT_RASTER_COLOR: case GL_CURRENT_RASTER_TEXTURE_COORDS:
    case GL_CURRENT_RASTER_POSITION: case GL_VIEWPORT: case GL_SCISSOR_BOX: case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK: case GL_ACCUM_CLEAR_VALUE: case GL_MAP2_GRID_DOMAIN:
    case GL_CULL_VERTEX_EYE_POSITION_EXT: case GL_CULL_VERTEX_OBJECT_POSITION_EXT:
      return 4;
    case GL_SPOT_DIRECTION: case GL_COLOR_INDEXES: case GL_CURRENT_NORMAL:
      return 3;
    case GL_POINT_SIZE_RANGE: case GL_LINE_WIDTH_RANGE: case GL_POLYGON_MODE: case GL_DEPTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS: case GL_MAP1_GRID_DOMAIN: case GL_MAP2_GRID_SEGMENTS:
      return 2;
    default:
      return 1;
  }
  // clang-format on
}

Choices valuesOf(GLenum name) {
  switch (name) {
    case GL_FOG_MODE: return {GL_LINEAR, GL_EXP, GL_EXP2};
    case GL_TEXTURE_ENV_MODE: return {GL_MODULATE, GL_DECAL, GL_REPLACE, GL_BLEND, GL_ADD};
    case GL_TEXTURE_GEN_MODE: return {{GL_EYE_LINEAR, GL_SPHERE_MAP}};
    case GL_TEXTURE_MAG_FILTER: return {GL_NEAREST, GL_LINEAR};
    case GL_TEXTURE_MIN_FILTER:
      return {{GL_NEAREST, GL_LINEAR}, {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR}};
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T: return {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE_EXT};
    default: return {};
  }
}

// Zero unless the target is one of the nine from `first` on.
int mapComponents(GLenum target, GLenum first) {
  constexpr int kComponents[] = {4, 1, 3, 1, 2, 3, 4, 3, 4};
  // A target below `first` wraps round to a huge unsigned number, so one comparison rejects both
  // sides. GL_MAP1_VERTEX_3 is 7 past GL_MAP1_COLOR_4, which gives 3.
  return target - first < std::size(kComponents) ? kComponents[target - first] : 0;
}

// Counts the numbers up to the last one read: one point, plus (order - 1) strides in each
// direction. Each order must follow its stride in the arguments. For a surface of 3 components
// with strides 12 and 3 and orders 4 and 4, that is 3 + 36 + 9 = 48.
void lendControlPoints(Call& call, int components, std::initializer_list<int> strideArguments) {
  call.count = components;
  for (const int argument : strideArguments) {
    const int64_t stride = call[argument], order = call[argument + 1];
    if (components == 0 || stride < components || order < 1 || order > kLargestOrder) {
      call.count = 0;
      return;
    }
    call.count += (order - 1) * stride;
  }
}

void* keepElements(Call& call, size_t elementBytes, GLsizei stride, GLenum type) {
  const uint64_t step = stride > 0 ? stride : elementBytes;
  // The last element needs only its own bytes, not a whole stride: 10 elements of 12 bytes at a
  // stride of 16 take 16 * 9 + 12 = 156. A stride of zero means tightly packed.
  const uint64_t bytes = step * (call.client.arrayElements - 1) + elementBytes;
  if (!affordable(call, bytes)) return nullptr;
  void* memory = call.client.keep(bytes);
  call.client.fill(memory, bytes, type);
  return memory;
}

}  // namespace

void byParameterName(Call& call) {
  const GLenum name = call.fromEnd(1);
  call.count = valueCount(name);
  call.values = valuesOf(name);
  if (!call.values.empty()) call.numbers[call.arity - 1] = call.client.input.number<GLint>(call.values);
}

void widenMask(Call& call) {
  if (!call.client.input.oneIn(4)) call.numbers[0] = call.client.input.word() | GL_CURRENT_BIT;
}

// A list that calls itself twice runs 2 to the power of 64 times.
void limitNestedCalls(Call& call) {
  // The first call in an open list passes and later ones are skipped, so lists can chain but not
  // double. Calls outside a list are not counted.
  call.skipped |= call.client.openList != 0 && call.client.callsInOpenList++ > 0;
}

void lendListNames(Call& call) {
  constexpr int kMostNames = 8;
  // Several names in an open list would be several nested calls, so it gets one at most. A
  // negative count stays, with no bytes lent for it.
  const int count = std::min(call[0], call.client.openList ? 1 : kMostNames);
  call.numbers[0] = count;
  const size_t bytes = std::max(count, 0) * typeBytes(call[1]);
  call.memory = call.client.lend(bytes);
  call.client.fill(*call.memory, bytes, call[1]);
  limitNestedCalls(call);
}

void keepResultBuffer(Call& call) {
  // The product is taken in 64 bits, since INT_MAX entries come to 8589934588 bytes, which would
  // wrap in 32.
  const uint64_t bytes = uint64_t{sizeof(GLuint)} * std::max(call[0], 0);
  if (affordable(call, bytes)) call.memory = call.client.keep(bytes);
}

void lendCurve(Call& call) { lendControlPoints(call, mapComponents(call[0], GL_MAP1_COLOR_4), {3}); }

void lendSurface(Call& call) { lendControlPoints(call, mapComponents(call[0], GL_MAP2_COLOR_4), {3, 7}); }

void lendMapAnswer(Call& call) {
  const int surfaceComponents = mapComponents(call[0], GL_MAP2_COLOR_4);
  const int64_t dimensions = surfaceComponents ? 2 : 1;
  // A curve has one order and leaves the 1 in place, so that the product below holds for both
  // kinds of map. If the query fails, the 0 makes that product zero.
  GLint orders[2] = {0, 1};
  glGetMapiv(call[0], GL_ORDER, orders);
  switch (call[1]) {
    case GL_ORDER: call.count = dimensions; break;
    case GL_DOMAIN: call.count = 2 * dimensions; break;
    default:
      call.count =
          int64_t{orders[0]} * orders[1] * (surfaceComponents + mapComponents(call[0], GL_MAP1_COLOR_4));
  }
}

void limitMesh(Call& call) {
  for (int from = 1; from < call.arity; from += 2) {
    // The numbers are doubles, so the sum cannot overflow near INT_MAX. A last index below the
    // first stays as it is.
    call.numbers[from + 1] = std::min(call.numbers[from + 1], call.numbers[from] + kLongestMesh);
  }
}

void lendPixels(Call& call, StoreModesOf modes, GLsizei width, GLsizei height, GLenum format, GLenum type) {
  const uint64_t bytes = imageBytes(call.client.*modes, width, height, format, type);
  // A short row length lets a small buffer hold a huge image.
  if (bytes > 0 && !affordable(call, uint64_t(width) * height)) return;
  if (!affordable(call, bytes)) return;
  // Now and then the image starts a byte off the alignment that its end has, and that byte is spare: those
  // runs try unaligned reads, the others overruns.
  const bool misaligned = bytes > 0 && bytes < kLargestBuffer && call.client.input.oneIn(8);
  call.memory = call.client.lend(bytes + misaligned);
  if (modes == &Client::unpack) call.client.fill(*call.memory, bytes, type);
}

void lendBitmap(Call& call) {
  lendPixels(call, &Client::unpack, call[0], call[1], GL_COLOR_INDEX, GL_BITMAP);
}

void lendPixelMapAnswer(Call& call) {
  const GLenum map = call[0];
  GLint size = 0;
  if (map >= GL_PIXEL_MAP_I_TO_I && map <= GL_PIXEL_MAP_A_TO_A) {
    // The size names run in the same order as the map names, so the offset of one finds the other.
    // An unknown map leaves the size at zero.
    glGetIntegerv(map - GL_PIXEL_MAP_I_TO_I + GL_PIXEL_MAP_I_TO_I_SIZE, &size);
  }
  call.count = size;
}

void lendTextureAnswer(Call& call) {
  // These stay zero if GL rejects the target or the level, and the image is then empty.
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(call[0], call[1], GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(call[0], call[1], GL_TEXTURE_HEIGHT, &height);
  lendPixels(call, &Client::pack, width, call[0] == GL_TEXTURE_1D ? 1 : height, call[2], call[3]);
}

void lendPaletteAnswer(Call& call) {
  using Query = void(APIENTRY*)(GLenum, GLenum, GLint*);
  const PROC query = wglGetProcAddress("glGetColorTableParameterivEXT");
  GLint width = 0;
  if (query) std::bit_cast<Query>(query)(call[0], GL_COLOR_TABLE_WIDTH_EXT, &width);
  lendPixels(call, &Client::pack, width, 1, call[1], call[2]);
}

void sizeTexture(Call& call, int dimensions, int borderArgument) {
  int64_t texels = 1;
  for (int extent = borderArgument - dimensions; extent < borderArgument; ++extent) {
    // A border adds a texel on each side, so 32 becomes 34. With one, 64 x 64 grows to 66 x 66 =
    // 4356 texels, which is over the limit of 4096, and the call is skipped.
    if (call[borderArgument] == 1 && call[extent] < kLargestTextureSide) call.numbers[extent] += 2;
    // An extent past the largest side counts as zero, so that the call goes ahead and the driver
    // has to judge it.
    texels *= call[extent] > kLargestTextureSide ? 0 : call[extent];
  }
  // A proxy only asks whether a texture would fit and holds no image, so its size costs nothing.
  call.skipped = texels > kMostTexels && call[0] != GL_PROXY_TEXTURE_2D;
}

void keepArray(Call& call, GLint size, GLenum type, GLsizei stride) {
  // GL reads the array only when it draws, so the memory must outlast this call.
  call.memory = keepElements(call, size >= 1 && size <= 4 ? size * typeBytes(type) : 0, stride, type);
}

void keepInterleavedArrays(Call& call) {
  constexpr size_t kElementBytes[] = {8, 12, 12, 16, 24, 24, 40, 20, 32, 24, 32, 32, 48, 60};
  const GLenum row = static_cast<GLenum>(call[0]) - GL_V2F;
  call.memory =
      keepElements(call, row < std::size(kElementBytes) ? kElementBytes[row] : 0, call[1], GL_FLOAT);
}

// The cast makes a negative index a large positive one, so the remainder falls inside the arrays.
void fitElement(Call& call) { call.numbers[0] = static_cast<GLuint>(call[0]) % call.client.arrayElements; }

// Negative numbers stay, since the call must then fail.
void fitRange(Call& call) {
  double& count = call.numbers[call.arity - 1];
  double& first = call.numbers[call.arity - 2];
  // The count is cut before the first index, which depends on it: with 10 elements, a first of 9
  // and a count of 6 become 4 and 6.
  count = std::min<double>(count, call.client.arrayElements);
  first = std::min(first, call.client.arrayElements - std::max(count, 0.0));
}

void lendIndices(Call& call) {
  constexpr int kMostIndices = 200;
  call.numbers[1] = std::min(call[1], kMostIndices);
  // Each index is copied out of a GLuint below, so no more than its size may be taken, whatever
  // the type.
  const size_t size = std::min(typeBytes(call[2]), sizeof(GLuint));
  auto* indices = static_cast<std::byte*>(call.client.lend(std::max(call[1], 0) * size));
  // The indices come from a seed, so up to 200 of them cost the input only two or three bytes.
  Input choices = call.client.input.expand();
  // Half of the time the indices come from a range that may be shorter, which repeats them more
  // often.
  const int limit =
      choices.oneIn(2) ? call.client.arrayElements : 1 + choices.below(call.client.arrayElements);
  for (int i = 0; i < call[1]; ++i) {
    const GLuint index = choices.below(limit);
    std::memcpy(indices + i * size, &index, size);
  }
  call.memory = indices;
}
