// Each scene fixes the few arguments that make its commands fit together, and leaves the rest to the input.
#include "scenes.h"

#include <windows.h>

#include <algorithm>
#include <span>

#include "choices.h"
#include "commands.h"
#include "sizes.h"

using enum Command;

namespace {

// A whole scene's numbers come from two bytes, and are often all ordinary, or nothing would be drawn.
class Expanded {
 public:
  // The input is copied before it is replaced, and expand() runs on that copy. What expand() takes
  // therefore stays taken once the destructor puts the copy back, while what the scene draws from
  // the replacement costs the outer input nothing.
  explicit Expanded(Client& client) : client_(client), outer_(client.input) {
    client.input = outer_.expand();
  }
  // Runs at the end of the scope, so the object must be a named local: a temporary would restore
  // the input at once.
  ~Expanded() { client_.input = outer_; }

 private:
  Client& client_;
  Input outer_;
};

// Takes one draw for each entry, in list order, so listing a command several times gives it
// several chances: the three Lightfv in setLighting go out between zero and three times.
void issueSome(Client& client, std::initializer_list<Command> commands) {
  for (const Command command : commands) {
    if (client.input.oneIn(2)) issue(client, command);
  }
}

// Switches each capability one way or the other, so none keeps the state that an earlier scene
// left.
void enableSome(Client& client, std::initializer_list<GLenum> capabilities) {
  for (const double capability : capabilities)
    issue(client, client.input.oneIn(2) ? Enable : Disable, {capability});
}

// Five of the sixteen values have a case of their own. The other eleven fall to the default, which
// keeps to attributes that suit almost any primitive.
void issueAttribute(Client& client) {
  switch (client.input.below(16)) {
    case 0: return issueAny(client, Color3b, EdgeFlagv);
    case 1: return issueAny(client, Indexd, Normal3sv);
    case 2: return issueAny(client, TexCoord1d, TexCoord4sv);
    case 3: return issueSome(client, {Materialfv, EdgeFlag, Normal3f});
    case 4:
      // The command is picked before issueSome decides whether to send it, so the pick uses up
      // input even when nothing goes out.
      return issueSome(client,
                       {client.input.oneOf({ArrayElement, EvalCoord1f, EvalCoord2f, EvalPoint2, CallList})});
    default: return issueSome(client, {Color4f, TexCoord2f, Normal3fv, Indexf});
  }
}

}  // namespace

void drawPrimitive(Client& client) {
  // Issued before the input is expanded, so the primitive's mode, like the vertex command and the
  // count below, is drawn from the outer input.
  issue(client, Begin);
  const Command vertex = client.input.oneOf({Vertex3f, Vertex2f, Vertex3fv, Vertex4f});
  // Usually 3 to 8 vertices, enough for a triangle or a short strip. One time in 24 it is 40 to
  // 99, for primitives that outgrow a small batch.
  const int vertices = client.input.oneIn(24) ? 40 + client.input.below(60) : 3 + client.input.below(6);
  const Expanded expanded(client);
  // With mixed set, each vertex may come from a different command between Vertex2d and Vertex4sv.
  // With plain set, no attribute is issued between vertices, so all of them share the current
  // ones.
  const bool mixed = client.input.oneIn(4), plain = client.input.oneIn(4);
  for (int i = 0; i < vertices; ++i) {
    if (!plain) issueAttribute(client);
    // Without mixed, both ends of the range are the same command, which leaves issueAny a single
    // choice.
    issueAny(client, mixed ? Vertex2d : vertex, mixed ? Vertex4sv : vertex);
  }
  // Without this the scenes that follow would run inside the primitive, where GL refuses most
  // commands.
  issue(client, End);
}

void drawFromArrays(Client& client) {
  // The expanded input lives as long as the whole if statement, its else branches included, and is
  // gone before the lock and the draw below. About a third of the runs set interleaved arrays, a
  // third set separate ones, and the rest draw from whatever arrays earlier commands left.
  if (const Expanded expanded(client); client.input.oneIn(3)) {
    issue(client, InterleavedArrays);
  } else if (client.input.oneIn(2)) {
    issue(client, VertexPointer);
    issueSome(client, {ColorPointer, NormalPointer, TexCoordPointer, IndexPointer, EdgeFlagPointer});
    // Named outright, because without an enabled vertex array the draw produces no vertices.
    issue(client, EnableClientState, {GL_VERTEX_ARRAY});
    // No capability is given here, so each of the up to four calls leaves its choice of array to
    // the input.
    issueSome(client, {EnableClientState, EnableClientState, EnableClientState, EnableClientState});
  }
  // Comes before the lock because GL refuses to lock arrays that are already locked. The two are
  // drawn separately, so a lock may outlast this scene and meet the next one.
  if (client.input.oneIn(3)) issue(client, UnlockArraysEXT);
  if (client.input.oneIn(3)) issue(client, LockArraysEXT, {0, double(client.arrayElements)});
  issue(client, client.input.oneOf({DrawArrays, DrawElements}));
}

void drawMesh(Client& client) {
  const Expanded expanded(client);
  // Decided once, so that the maps, the grid and the mesh all have the same number of dimensions.
  // A one-dimensional mesh would ignore two-dimensional maps.
  const bool surface = client.input.oneIn(2);
  // Two rounds, since a mesh draws nothing unless a vertex map is enabled, and a second map can
  // add colours, normals or texture coordinates. Both rounds may also pick the same target.
  for (int i = 0; i < 2; ++i) {
    const double target = client.input.member(surface ? kSurfaces : kCurves);
    issue(client, surface ? Map2f : Map1f, {target});
    issue(client, Enable, {target});
  }
  issue(client, surface ? MapGrid2f : MapGrid1f);
  issue(client, surface ? EvalMesh2 : EvalMesh1);
}

void drawImage(Client& client) {
  const Expanded expanded(client);
  issueSome(client, {RasterPos2f, client.input.oneOf({PixelZoom, PixelStorei, PixelTransferf, PixelMapfv})});
  // DrawPixels stands twice to double its share, to two picks in five.
  issue(client, client.input.oneOf({DrawPixels, DrawPixels, CopyPixels, ReadPixels, Bitmap}));
}

void defineTexture(Client& client) {
  const Expanded expanded(client);
  Input& input = client.input;
  const double target = input.member(kTextures), internal = input.member(kInternalFormats);
  // Target, internal format and border are drawn once for all levels, because a mipmapped texture
  // is complete only if its levels agree on format and border.
  const double border = input.member(kBorders);
  // The palette formats start at GL_COLOR_INDEX1_EXT, above the core sized formats such as
  // GL_RGBA8, so one comparison tells them apart. They take colour index data, hence the choice of
  // format below.
  const bool indexed = internal >= GL_COLOR_INDEX1_EXT, mipmapped = input.oneIn(2);
  const double format = indexed ? GL_COLOR_INDEX : GL_RGBA;
  // Powers of two from 1 to 16, as core GL requires. A one-dimensional texture counts as one row,
  // which keeps its height out of the level count.
  const int width = 1 << input.below(5), height = target == GL_TEXTURE_2D ? 1 << input.below(5) : 1;

  // Otherwise the images replace those of whichever texture is already bound.
  if (input.oneIn(2)) issue(client, BindTexture, {target});
  if (indexed)
    issue(client, ColorTableEXT,
          {target, input.oneOf<double>({GL_RGBA, GL_RGB8}), input.oneOf({256., 16., 2.}), GL_RGBA,
           GL_UNSIGNED_BYTE});
  // Level 0 is always defined. With mipmaps the loop goes on until the longer side has shrunk to
  // 1: a 16 by 4 texture gets 16x4, 8x2, 4x1, 2x1 and 1x1.
  for (int level = 0; level == 0 || (mipmapped && std::max(width, height) >> level); ++level) {
    const double columns = std::max(width >> level, 1), rows = std::max(height >> level, 1);
    if (target == GL_TEXTURE_1D) {
      issue(client, TexImage1D, {target, double(level), internal, columns, border, format, GL_UNSIGNED_BYTE});
    } else {
      issue(client, TexImage2D,
            {target, double(level), internal, columns, rows, border, format, GL_UNSIGNED_BYTE});
    }
  }
  // The four parameter names are consecutive values: magnification filter, minification filter,
  // and the wrap modes for S and T.
  for (int name = GL_TEXTURE_MAG_FILTER; name <= GL_TEXTURE_WRAP_T; ++name)
    issue(client, TexParameteri, {target, double(name)});
  // Overrides the filter that the loop above may have set. A mipmap filter would make a texture
  // with only level 0 incomplete, and GL would then draw as if texturing were off.
  if (!mipmapped) glTexParameteri(target, GL_TEXTURE_MIN_FILTER, input.oneOf({GL_NEAREST, GL_LINEAR}));
  issue(client, TexEnvi, {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE});
  if (input.oneIn(2)) issue(client, Hint, {GL_PERSPECTIVE_CORRECTION_HINT});
  // When both targets are enabled GL uses the two-dimensional one, which would hide this texture.
  if (target == GL_TEXTURE_1D) issue(client, Disable, {GL_TEXTURE_2D});
  issue(client, Enable, {target});
}

void setLighting(Client& client) {
  const Expanded expanded(client);
  issue(client, Enable, {GL_LIGHTING});
  enableSome(client, {GL_LIGHT0, GL_LIGHT1, GL_COLOR_MATERIAL, GL_NORMALIZE});
  issueSome(client, {Lightfv, Lightfv, Lightfv, Lightf, LightModelf, Materialfv, Materialfv, ColorMaterial});
}

void setFragmentState(Client& client) {
  const Expanded expanded(client);
  // Capability and command are drawn as a pair, so that the setting usually affects something that
  // is switched on. ShadeModel and DrawBuffer have no switch in GL and go with GL_DITHER.
  const auto [capability, setting] =
      client.input.oneOf<std::pair<GLenum, Command>>({{GL_DEPTH_TEST, DepthFunc},
                                                      {GL_DEPTH_TEST, DepthMask},
                                                      {GL_BLEND, BlendFunc},
                                                      {GL_ALPHA_TEST, AlphaFunc},
                                                      {GL_STENCIL_TEST, StencilOp},
                                                      {GL_STENCIL_TEST, StencilFunc},
                                                      {GL_FOG, Fogf},
                                                      {GL_SCISSOR_TEST, Scissor},
                                                      {GL_COLOR_LOGIC_OP, LogicOp},
                                                      {GL_INDEX_LOGIC_OP, LogicOp},
                                                      {GL_LINE_STIPPLE, LineStipple},
                                                      {GL_LINE_SMOOTH, LineWidth},
                                                      {GL_POINT_SMOOTH, PointSize},
                                                      {GL_POLYGON_STIPPLE, PolygonStipple},
                                                      {GL_POLYGON_OFFSET_FILL, PolygonOffset},
                                                      {GL_CULL_FACE, PolygonMode},
                                                      {GL_CLIP_PLANE0, ClipPlane},
                                                      {GL_DITHER, ShadeModel},
                                                      {GL_DITHER, DrawBuffer},
                                                      {GL_TEXTURE_GEN_S, TexGeni}});
  issue(client, client.input.oneIn(4) ? Disable : Enable, {double(capability)});
  issue(client, setting);
}

void setTransformation(Client& client) {
  const Expanded expanded(client);
  // Push and pop are decided independently, so the matrix stacks may drift from scene to scene
  // until GL reports an overflow or underflow.
  issueSome(client, {MatrixMode, PushMatrix});
  issueAny(client, DepthRange, Viewport);
  issueSome(client, {PopMatrix});
}

void generateCoordinates(Client& client) {
  const Expanded expanded(client);
  const double mode = client.input.member({{GL_EYE_LINEAR, GL_SPHERE_MAP}});
  // Half the picks cover S and T alone. With four coordinates and GL_SPHERE_MAP, GL refuses the
  // mode for R and Q, which are then enabled with the mode they had.
  for (int i = 0, count = client.input.oneOf({2, 2, 4, 1}); i < count; ++i) {
    glTexGeni(GL_S + i, GL_TEXTURE_GEN_MODE, mode);
    issue(client, Enable, {double(GL_TEXTURE_GEN_S + i)});
  }
  issueSome(client, {TexGenfv, TexGendv});
}

void issueAnyCommands(Client& client) {
  const Expanded expanded(client);
  for (int i = 0; i < 6; ++i)
    issueAny(client, client.input.oneIn(2) ? kFirstCommand : kFirstPlainCommand, kLastCommand);
  // Closes a primitive that one of the six may have begun. If none is open, GL merely records an
  // error.
  issue(client, End);
}

void listAnyCommands(Client& client) {
  // Kept so that CallList plays the very list recorded here. It must follow EndList, since a list
  // takes on its new contents only then.
  const double name = client.input.member(kNames);
  issue(client, NewList, {name});
  issueAnyCommands(client);
  issue(client, EndList);
  issue(client, CallList, {name});
  issueSome(client, {CallLists, DeleteLists});
}

void enterRenderMode(Client& client) {
  const bool select = client.input.oneIn(2);
  // The buffer has to come first: GL refuses to enter either mode without one, and refuses to
  // replace it while the mode is on.
  issue(client, select ? SelectBuffer : FeedbackBuffer);
  issue(client, RenderMode, {double(select ? GL_SELECT : GL_FEEDBACK)});
  issue(client, PushName);
}

void makeVisible(Client& client) {
  // The modelview matrix comes last so that it stays current for the calls below.
  for (const double mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    issue(client, MatrixMode, {mode});
    issue(client, LoadIdentity);
  }
  if (client.input.oneIn(4)) {
    // Multiplied onto the modelview matrix, which gives the same positions as long as the
    // projection is the identity. The translation takes z from -1..1 to -3..-1, exactly between
    // the near and far planes at 1 and 3.
    issue(client, Frustum, {-1, 1, -1, 1, 1, 3});
    issue(client, Translatef, {0, 0, -2});
  }
  if (client.input.oneIn(2)) {
    for (const GLenum capability :
         {GL_STENCIL_TEST, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_FOG,
          GL_COLOR_LOGIC_OP, GL_INDEX_LOGIC_OP, GL_CULL_FACE})
      glDisable(capability);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  // The 24 by 24 default stands if GetClientRect fails, for example because the context's device
  // context has no window.
  RECT area = {0, 0, 24, 24};
  GetClientRect(WindowFromDC(wglGetCurrentDC()), &area);
  issue(client, Viewport, {0, 0, double(area.right), double(area.bottom)});
  for (const double name : {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS})
    issue(client, PixelStorei, {name, 0});
}

namespace {

// What comes after the colour: a plain store, a logic operation or a pair of blend factors.
struct Tail {
  // For a logic operation, first is the operation and second goes unused. For blending they are
  // the source and destination factors.
  GLenum capability, first = 0, second = 0;
};

// clang-format off
constexpr Tail kEveryTail[] = {
    {GL_NONE},
    {GL_COLOR_LOGIC_OP, GL_CLEAR}, {GL_COLOR_LOGIC_OP, GL_AND}, {GL_COLOR_LOGIC_OP, GL_AND_REVERSE},
    {GL_COLOR_LOGIC_OP, GL_COPY}, {GL_COLOR_LOGIC_OP, GL_AND_INVERTED}, {GL_COLOR_LOGIC_OP, GL_NOOP},
    {GL_COLOR_LOGIC_OP, GL_XOR}, {GL_COLOR_LOGIC_OP, GL_OR}, {GL_COLOR_LOGIC_OP, GL_NOR},
    {GL_COLOR_LOGIC_OP, GL_EQUIV}, {GL_COLOR_LOGIC_OP, GL_INVERT}, {GL_COLOR_LOGIC_OP, GL_OR_REVERSE},
    {GL_COLOR_LOGIC_OP, GL_COPY_INVERTED}, {GL_COLOR_LOGIC_OP, GL_OR_INVERTED}, {GL_COLOR_LOGIC_OP, GL_NAND},
    {GL_COLOR_LOGIC_OP, GL_SET},
    {GL_BLEND, GL_SRC_ALPHA, GL_ZERO}, {GL_BLEND, GL_SRC_ALPHA, GL_ONE},
    {GL_BLEND, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_BLEND, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},
    {GL_BLEND, GL_SRC_ALPHA_SATURATE, GL_ONE}, {GL_BLEND, GL_DST_COLOR, GL_ONE}};
// Under a texture only the generators differ: a plain store takes a pixel generator, the others a colour
// generator, which blending also asks for alpha.
constexpr Tail kSomeTails[] = {{GL_NONE}, {GL_COLOR_LOGIC_OP, GL_XOR},
                               {GL_BLEND, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}};

constexpr GLfloat kWhite[] = {1, 1, 1, 1};

constexpr GLenum kEnvironments[] = {GL_REPLACE, GL_DECAL, GL_MODULATE, GL_BLEND};
constexpr GLint kTextureFormats[] = {GL_RGB, GL_RGBA, GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY};

// Everything that would keep fragments from the colour kernels, or that the tails set themselves.
constexpr GLenum kInTheWay[] = {
    GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_BLEND, GL_FOG, GL_LIGHTING,
    GL_COLOR_LOGIC_OP, GL_INDEX_LOGIC_OP, GL_CULL_FACE, GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH,
    GL_POLYGON_OFFSET_FILL, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
    GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3,
    GL_CLIP_PLANE4, GL_CLIP_PLANE5};
// clang-format on

// White and black texels, opaque and clear, so that every environment meets both ends of the range. The
// image is laid out by whatever unpack modes the input has left, so its pattern may fall anywhere in it.
void loadTexture(Client& client, GLint format) {
  const uint64_t bytes = imageBytes(client.unpack, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE);
  // Gives up before any image is defined, which leaves the texture incomplete, so the squares and
  // slivers are drawn untextured.
  if (bytes == 0 || bytes > kLargestBuffer) return;
  client.reclaim();
  auto* texels = static_cast<GLubyte*>(client.lend(bytes));
  for (uint64_t i = 0; i < bytes; ++i) {
    const uint64_t texel = i / 4;
    // Every fourth byte is alpha, and is clear in each third texel. The colour is a checkerboard
    // for rows of four: texel 0 is black and 1 is white, while texel 4, which starts the next row,
    // gives 4 + 1 = 5 and is white.
    texels[i] = (i % 4 == 3 ? texel % 3 != 0 : (texel + texel / 4) % 2 != 0) ? 255 : 0;
  }
  glTexImage2D(GL_TEXTURE_2D, 0, format, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // The default filter wants mipmaps, and only level 0 exists.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void setTail(const Tail& tail) {
  if (tail.capability == GL_NONE) return;
  glEnable(tail.capability);
  if (tail.capability == GL_COLOR_LOGIC_OP) {
    // The same operation is enabled for colour index buffers, so the tail works in either kind of
    // pixel format.
    glEnable(GL_INDEX_LOGIC_OP);
    glLogicOp(tail.first);
  } else {
    glBlendFunc(tail.first, tail.second);
  }
}

// A white square, on which blending adds up past white, and slivers that run from white to black and from
// opaque to clear along and across the rows, whose steep slopes overshoot both ends. Fog thickens from
// none on the left to white on the right, and lifts a channel past what the buffer holds.
void drawExtremes() {
  struct Corner {
    GLfloat x, y, level, alpha;
  };
  // clang-format off
  static constexpr Corner kCorners[] = {
      {-1, -1, 1, 1}, {0.2f, -1, 1, 1}, {0.2f, 0.2f, 1, 1},
      {-1, -1, 1, 1}, {0.2f, 0.2f, 1, 1}, {-1, 0.2f, 1, 1},
      {-1, 0.3f, 1, 1}, {1, 0.36f, 0, 0}, {1, 0.33f, 1, 1},
      {0.3f, -1, 0, 0}, {0.34f, 1, 1, 1}, {0.37f, 1, 0, 1},
      {-1, 1, 1, 0}, {1, -0.9f, 0, 1}, {1, -0.95f, 1, 1}};
  // clang-format on
  glBegin(GL_TRIANGLES);
  for (const auto& [x, y, level, alpha] : kCorners) {
    glColor4f(level, level, level, alpha);
    glIndexf(level * 255);
    // Runs from -2 to 2 across the view, so the small texture repeats four times each way.
    glTexCoord2f(x * 2, y * 2);
    // With identity matrices the eye distance grows from 0 at the left edge to 1 at the right,
    // matching the fog's start and end. At x = 0.2 it is 0.6.
    glVertex3f(x, y, -(x + 1) / 2);
  }
  glEnd();
}

}  // namespace

void sweepKernels(Client& client) {
  constexpr int kTextureCount = std::size(kEnvironments) * std::size(kTextureFormats);
  Input& input = client.input;
  // A texture of -1 means none; otherwise the number holds an environment and a format. Of the 24
  // combinations, 13 gives 13 / 6 = 2, GL_MODULATE, and 13 % 6 = 1, GL_RGBA. The bits of variant
  // are smooth shading, dithering and the alpha test, so 5 is smooth and tested but not dithered.
  const int texture = input.below(kTextureCount + 1) - 1, variant = input.below(8), fog = input.below(3);
  // Called before the attributes are pushed, so its viewport and matrices outlast this function,
  // while the state set from here on is undone by the pop.
  makeVisible(client);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  for (const GLenum capability : kInTheWay) glDisable(capability);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glIndexMask(~0u);
  glShadeModel(variant & 1 ? GL_SMOOTH : GL_FLAT);
  (variant & 2 ? glEnable : glDisable)(GL_DITHER);
  if (variant & 4) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.25f);
  }
  if (fog > 0) {
    glEnable(GL_FOG);
    glFogfv(GL_FOG_COLOR, kWhite);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    glHint(GL_FOG_HINT, fog == 1 ? GL_FASTEST : GL_NICEST);
  }

  GLuint name = 0;
  if (texture >= 0) {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    loadTexture(client, kTextureFormats[texture % std::size(kTextureFormats)]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, kEnvironments[texture / std::size(kTextureFormats)]);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kWhite);
    glEnable(GL_TEXTURE_2D);
  }
  // Untextured drawing goes through all 23 tails, textured drawing only through the three that
  // call for different generators.
  const std::span<const Tail> tails = texture >= 0 ? std::span<const Tail>(kSomeTails) : kEveryTail;
  for (const Tail& tail : tails) {
    setTail(tail);
    drawExtremes();
    // An enabled colour logic operation takes precedence over blending, so one left on would mask
    // the blend tails that follow it.
    for (const GLenum capability : {GL_COLOR_LOGIC_OP, GL_INDEX_LOGIC_OP, GL_BLEND}) glDisable(capability);
  }
  // Name 0, which remains when no texture was made, is silently ignored. The pop then brings back
  // the earlier binding.
  glDeleteTextures(1, &name);
  glPopAttrib();
}
