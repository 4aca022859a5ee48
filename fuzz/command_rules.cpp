// The rules, one row for each family of commands that needs one.
#include "command_rules.h"

#include "choices.h"
#include "preparations.h"

namespace {

// clang-format off
const Rule kRules[] = {
    {"NewList", {kNames, {{GL_COMPILE, GL_COMPILE_AND_EXECUTE}}}},
    {"CallList", {kNames}, limitNestedCalls},
    {"CallLists", {{1, {0, 6}}, {{GL_BYTE, GL_4_BYTES}}}, lendListNames},
    {"DeleteLists", {kNames}},
    {"ListBase", {{{0, 2}}}},
    {"Begin", {kPrimitives}},
    {"Rect", {}, lendValues<2>},
    {"EdgeFlag", {kFlags}},

    {"Enable", {kCapabilities}},
    {"Disable", {kCapabilities}},
    {"IsEnabled", {kCapabilities}},
    {"PushAttrib", {}, widenMask},
    {"Hint", {{{GL_PERSPECTIVE_CORRECTION_HINT, GL_FOG_HINT}}, {{GL_DONT_CARE, GL_NICEST}}}},
    {"GetBoolean", {kStateNames}, byParameterName},
    {"GetInteger", {kStateNames}, byParameterName},
    {"GetFloat", {kStateNames}, byParameterName},
    {"GetDouble", {kStateNames}, byParameterName},
    {"GetString", {{{GL_VENDOR, GL_EXTENSIONS}}}},
    {"GetPointer", {{{GL_VERTEX_ARRAY_POINTER, GL_EDGE_FLAG_ARRAY_POINTER}, GL_FEEDBACK_BUFFER_POINTER,
                     GL_SELECTION_BUFFER_POINTER}}},

    {"MatrixMode", {{{GL_MODELVIEW, GL_TEXTURE}}}},
    {"LoadMatrix", {}, lendValues<16>},
    {"MultMatrix", {}, lendValues<16>},
    {"Viewport", {{}, {}, kExtents, kExtents}},
    {"ClipPlane", {{{GL_CLIP_PLANE0, GL_CLIP_PLANE5}}}, lendValues<4>},
    {"CullParameter", {{{GL_CULL_VERTEX_EYE_POSITION_EXT, GL_CULL_VERTEX_OBJECT_POSITION_EXT}}}, lendValues<4>},

    {"ShadeModel", {{{GL_FLAT, GL_SMOOTH}}}},
    {"Light", {{{GL_LIGHT0, GL_LIGHT1}, {GL_LIGHT0, GL_LIGHT7}}, {{GL_AMBIENT, GL_QUADRATIC_ATTENUATION}}}, byParameterName},
    {"LightModel", {{{GL_LIGHT_MODEL_LOCAL_VIEWER, GL_LIGHT_MODEL_AMBIENT}}}, byParameterName},
    {"Material", {kFaces, kMaterialNames}, byParameterName},
    {"ColorMaterial", {kFaces, kMaterialNames}},
    {"Fog", {{{GL_FOG_INDEX, GL_FOG_COLOR}}}, byParameterName},

    {"CullFace", {kFaces}},
    {"FrontFace", {{GL_CW, GL_CCW}}},
    {"PolygonMode", {kFaces, {{GL_POINT, GL_FILL}}}},
    {"PolygonStipple", {}, lendStipple<&Client::unpack>},
    {"GetPolygonStipple", {}, lendStipple<&Client::pack>},
    {"LineStipple", {{}, {{0, 0xFFFF}}}},

    {"Scissor", {{}, {}, kExtents, kExtents}},
    {"AlphaFunc", {kComparisons}},
    {"DepthFunc", {kComparisons}},
    {"StencilFunc", {kComparisons}},
    {"StencilOp", {kStencilOperations, kStencilOperations, kStencilOperations}},
    {"BlendFunc", {kBlendFactors, kBlendFactors}},
    {"LogicOp", {{{GL_CLEAR, GL_SET}}}},
    {"DrawBuffer", {kBuffers}},
    {"ReadBuffer", {kBuffers}},
    {"Clear", {{GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT, GL_ACCUM_BUFFER_BIT, kAllBuffers}}},
    {"Accum", {{{GL_ACCUM, GL_ADD}}}},

    {"RenderMode", {{GL_RENDER, {GL_RENDER, GL_SELECT}}}},
    {"FeedbackBuffer", {{{0, 300}}, {{GL_2D, GL_4D_COLOR_TEXTURE}}}, keepResultBuffer},
    {"SelectBuffer", {}, keepResultBuffer},

    {"Map1", {kCurves, {}, {}, kMapStrides, kMapOrders}, lendCurve},
    {"Map2", {kSurfaces, {}, {}, kMapStrides, kMapOrders, {}, {}, kMapStrides, kMapOrders}, lendSurface},
    {"GetMap", {{kCurves.front(), kSurfaces.front()}, {{GL_COEFF, GL_DOMAIN}}}, lendMapAnswer},
    {"EvalMesh1", {{GL_POINT, GL_LINE}}, limitMesh},
    {"EvalMesh2", {{{GL_POINT, GL_FILL}}}, limitMesh},

    {"PixelStore", {{{GL_UNPACK_SWAP_BYTES, GL_UNPACK_ALIGNMENT}, {GL_PACK_SWAP_BYTES, GL_PACK_ALIGNMENT}}}},
    {"PixelTransfer", {{{GL_MAP_COLOR, GL_INDEX_OFFSET}, {GL_MAP_COLOR, GL_DEPTH_BIAS}}}},
    {"PixelMap", {kPixelMaps, kPowersOfTwo}, lendCounted<1>},
    {"GetPixelMap", {kPixelMaps}, lendPixelMapAnswer},
    {"Bitmap", {kExtents, kExtents}, lendBitmap},
    {"DrawPixels", {kExtents, kExtents, kFormats, kPixelTypes}, lendImage<2>},
    {"ReadPixels", {{}, {}, kExtents, kExtents, kFormats, kPixelTypes}, lendImage<2, &Client::pack>},
    {"CopyPixels", {{}, {}, kExtents, kExtents, {GL_COLOR, {GL_COLOR, GL_STENCIL}}}},

    {"BindTexture", {kTextures, {0, kNames.front()}}},
    {"GenTextures", {}, lendCounted<0>},
    {"DeleteTextures", {}, lendCounted<0>},
    {"PrioritizeTextures", {}, lendCounted<0>},
    {"AreTexturesResident", {}, lendCounted<0>},
    {"TexEnv", {{GL_TEXTURE_ENV}, {GL_TEXTURE_ENV_MODE, GL_TEXTURE_ENV_COLOR}}, byParameterName},
    {"TexGen", {{{GL_S, GL_Q}}, {{GL_TEXTURE_GEN_MODE, GL_EYE_PLANE}}}, byParameterName},
    {"TexParameter", {kTextures, kTextureNames}, byParameterName},
    {"GetTexLevelParameter", {kTexturesAndProxies, kLevels, kLevelNames}},
    {"TexImage1D", {{GL_TEXTURE_1D, GL_PROXY_TEXTURE_1D}, kLevels, kInternalFormats, kPowersOfTwo, kBorders, kFormats, kPixelTypes}, lendTexture<1>},
    {"TexImage2D", {{GL_TEXTURE_2D, GL_PROXY_TEXTURE_2D}, kLevels, kInternalFormats, kPowersOfTwo, kPowersOfTwo, kBorders, kFormats, kPixelTypes}, lendTexture<2>},
    {"TexSubImage1D", {{GL_TEXTURE_1D}, kLevels, {}, kPatches, kFormats, kPixelTypes}, lendImage<1>},
    {"TexSubImage2D", {{GL_TEXTURE_2D}, kLevels, {}, {}, kPatches, kPatches, kFormats, kPixelTypes}, lendImage<2>},
    {"CopyTexImage1D", {{GL_TEXTURE_1D}, kLevels, kInternalFormats, {}, {}, kPowersOfTwo, kBorders}, sizeCopiedTexture<1>},
    {"CopyTexImage2D", {{GL_TEXTURE_2D}, kLevels, kInternalFormats, {}, {}, kPowersOfTwo, kPowersOfTwo, kBorders}, sizeCopiedTexture<2>},
    {"CopyTexSubImage1D", {{GL_TEXTURE_1D}, kLevels, {}, {}, {}, kPatches}},
    {"CopyTexSubImage2D", {{GL_TEXTURE_2D}, kLevels, {}, {}, {}, {}, kPatches, kPatches}},
    {"GetTexImage", {kTextures, kLevels, kFormats, kPixelTypes}, lendTextureAnswer},

    {"ColorTable", {kTexturesAndProxies, kInternalFormats, kPowersOfTwo, kFormats, kPixelTypes}, lendImage<1>},
    {"ColorSubTable", {kTextures, {}, kPatches, kFormats, kPixelTypes}, lendImage<1>},
    {"CopyColorTable", {kTextures, kInternalFormats, {}, {}, kPowersOfTwo}},
    {"GetColorTable", {kTextures, kFormats, kPixelTypes}, lendPaletteAnswer},
    {"GetColorTableParameter", {kTexturesAndProxies, {{GL_COLOR_TABLE_FORMAT_EXT, GL_COLOR_TABLE_INTENSITY_SIZE_EXT}}}},

    {"EnableClientState", {kArrays}},
    {"DisableClientState", {kArrays}},
    {"VertexPointer", {{{2, 4}}, kArrayTypes, kStrides}, keepSizedArray},
    {"ColorPointer", {{{3, 4}}, kArrayTypes, kStrides}, keepSizedArray},
    {"TexCoordPointer", {{{1, 4}}, kArrayTypes, kStrides}, keepSizedArray},
    {"NormalPointer", {kArrayTypes, kStrides}, keepTypedArray<3>},
    {"IndexPointer", {kArrayTypes, kStrides}, keepTypedArray<1>},
    {"EdgeFlagPointer", {kStrides}, keepEdgeFlags},
    {"InterleavedArrays", {{{GL_V2F, GL_T4F_C4F_N3F_V4F}}, kStrides}, keepInterleavedArrays},
    {"ArrayElement", {}, fitElement},
    {"DrawArrays", {kPrimitives, {}, kCounts}, fitRange},
    {"LockArrays", {{}, kCounts}, fitRange},
    {"DrawElements", {kPrimitives, kCounts, {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT}}, lendIndices},
};
// clang-format on

bool belongsTo(std::string_view command, std::string_view family) {
  // Tells whether a command is a form of a family: the name must begin with the family, and what
  // is left may hold nothing but type letters. Names come without their "gl". Testing the prefix
  // first also guarantees that the search below starts inside the name or right at its end.
  if (!command.starts_with(family)) return false;
  // Extension commands thus share the row of their core form: "TexSubImage2DEXT" becomes
  // "TexSubImage2D", which leaves nothing after the family. This must come before the letter test,
  // which would stop at the "E". Just the local view shrinks; the caller's name stays whole.
  if (command.ends_with("EXT")) command.remove_suffix(3);
  // An empty rest passes, since a search from the very end finds nothing. "Lightfv" leaves "fv"
  // after "Light" and belongs; "LightModelfv" leaves "Modelfv", stops at the "M" and does not.
  // Digits are not in the set either, so a family whose name has a digit must spell it out, as
  // "Map1" and "TexImage2D" do.
  return command.find_first_not_of("dfisuv", family.size()) == std::string_view::npos;
}

}  // namespace

// The longest family wins, since one may look like another with a type letter ("CallLists", "CallList").
// A query without a row of its own takes the arguments of the command whose state it reads.
const Rule& ruleFor(std::string_view command) {
  // Stands for commands without a row: no argument lists and no preparation. The caller then draws
  // unrestricted numbers and takes the element count from the name. It is static because a
  // reference to it is returned and kept.
  static const Rule kPlain;
  // Null means that no row has matched yet. Once set it points into kRules, whose rows last as
  // long as the program, so callers may hold on to the result.
  const Rule* rule = nullptr;
  // The whole table is searched, so the order of its rows does not matter. The cost is paid once
  // for each command, since the caller stores the reference in its own row.
  for (const Rule& row : kRules) {
    // Every match is a prefix of the same name, so two matches of equal length would be the same
    // family, and the earlier row would stay. For "CallLists" the row "CallList" matches with 8
    // characters and a rest of "s", then "CallLists" replaces it with 9. For "CallList" the longer
    // row is no prefix.
    if (belongsTo(command, row.family) && (!rule || row.family.size() > rule->family.size())) rule = &row;
  }
  // A query's own row has to win before its "Get" is dropped. "GetPixelMapfv" needs this: the
  // PixelMap row sizes its memory by the argument at index 1, a count in glPixelMap but the
  // pointer itself in the query.
  if (rule) return *rule;
  // "GetLightfv" has no row, so the search starts again with "Lightfv" and finds Light, whose
  // light and parameter name stand at the same positions in the query. "GetError" becomes "Error",
  // matches nothing and ends at kPlain. Such borrowing works as long as the leading arguments of
  // both commands agree; a query that differs needs a row in the table.
  return command.starts_with("Get") ? ruleFor(command.substr(3)) : kPlain;
}

// The plain rule is not among them. The rows own vectors and are built during static
// initialization, so neither this nor ruleFor() may be relied on from an initializer that could
// run earlier.
std::span<const Rule> allRules() { return kRules; }
