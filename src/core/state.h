// All the GL state that an application sets. Each attribute group is a plain sub-record without
// pointers to outside, so glPushAttrib saves one by assignment.
#pragma once

#include <GL/gl.h>

#include "core/limits.h"
#include "geometry/vertex.h"
#include "pixel/pixel_state.h"
#include "texture/texture_state.h"

struct GlCurrentState {
  GlVertex rasterPos;  // Its colour pointer aims into itself: mend that after a copy.
  bool rasterPosValid;
  GLuint edgeFlag;  // kEdgeFlag or 0.
  GlColor color;    // As the application gave it.
  GLfloat index;
  GlColor scaledColor;  // What vertices take: clamped and scaled to 255, or the index.
  GlCoord normal;
  GlCoord texture;
};

// A point's size or a line's width.
struct GlRasterSize {
  GLfloat requested;
  GLfloat smooth;  // Within the range and granularity of antialiasing.
  GLint aliased;   // Rounded, at least 1.
};

struct GlPointState {
  GlRasterSize size;
};

struct GlLineState {
  GlRasterSize width;
  GLushort stipplePattern;
  GLushort stippleRepeat;
};

struct GlPolygonState {
  GLenum frontMode, backMode;
  GLenum cullFace;
  GLenum frontFace;
  GLfloat offsetFactor, offsetUnits;
};

struct GlPolygonStippleState {
  GLubyte bytes[32 * 4];  // Rows from the bottom, leftmost pixel in the top bit.
};

struct GlMaterial {
  GlColor ambient, diffuse, specular;  // Unscaled, so that a product with a light's colour is scaled.
  GlColor emission;                    // Scaled to 255.
  GLfloat shininess;
  GLfloat ambientIndex, specularIndex, diffuseIndex;
};

struct GlLight {
  GlColor ambient, diffuse, specular;  // Scaled to 255.
  GlCoord position;                    // As given.
  GlCoord eyePosition;
  GlCoord spotDirection;  // Eye coordinates.
  GLfloat spotExponent, spotCutoff;
  GLfloat constantAttenuation, linearAttenuation, quadraticAttenuation;
};

struct GlLightModel {
  GlColor ambient;  // Scaled to 255.
  bool localViewer;
  bool twoSided;
};

struct GlLightingState {
  GLenum colorMaterialFace, colorMaterialParam;
  GLenum shadeModel;
  GlLightModel model;
  GlMaterial materials[2];  // Indexed by GlFace.
  GlLight lights[kMaxLights];
};

struct GlFogState {
  GLenum mode;
  GlColor color;  // Scaled to 255.
  GLfloat density, start, end;
  GLfloat inverseRange;  // 1 / (end - start), or 0.
  GLfloat index;
  GlColor bufferColor;  // Colour-buffer units.
  GLubyte redByte, greenByte, blueByte, indexByte;
};

struct GlDepthState {
  GLenum func;
  GLboolean writeMask;
  GLdouble clear;
};

struct GlAccumState {
  GlColor clear;
};

struct GlStencilState {
  GLenum func;
  GLushort clear, reference, valueMask, writeMask;
  GLenum failOp, depthFailOp, depthPassOp;
};

struct GlViewportState {
  GLint x, y;
  GLsizei width, height;
  GLdouble zNear, zFar;

  // Biased window coordinate = scale * normalized device coordinate + centre.
  GLfloat xScale, xCenter;
  GLfloat yScale, yCenter;
  GLfloat zScale, zCenter;
};

struct GlTransformState {
  GLenum matrixMode;
  GlCoord clipPlanes[kMaxClipPlanes];  // Eye coordinates.
};

struct GlCullVertexState {
  GlCoord eyePosition, objectPosition;
  bool givenInObjectSpace;
};

enum GlGeneralEnables : GLuint {
  kEnableAlphaTest = 1u << 0,
  kEnableBlend = 1u << 1,
  kEnableIndexLogicOp = 1u << 2,
  kEnableDither = 1u << 3,
  kEnableDepthTest = 1u << 4,
  kEnableFog = 1u << 5,
  kEnableLighting = 1u << 6,
  kEnableColorMaterial = 1u << 7,
  kEnableLineStipple = 1u << 8,
  kEnableLineSmooth = 1u << 9,
  kEnablePointSmooth = 1u << 10,
  kEnablePolygonSmooth = 1u << 11,
  kEnableCullFace = 1u << 12,
  kEnablePolygonStipple = 1u << 13,
  kEnableScissorTest = 1u << 14,
  kEnableStencilTest = 1u << 15,
  kEnableNormalize = 1u << 16,
  kEnableAutoNormal = 1u << 17,
  kEnableOffsetPoint = 1u << 18,
  kEnableOffsetLine = 1u << 19,
  kEnableOffsetFill = 1u << 20,
  kEnableColorLogicOp = 1u << 21,
  kEnableCullVertex = 1u << 22,
};

enum GlTextureEnables : GLuint {
  kEnableTexture1D = 1u << 0,
  kEnableTexture2D = 1u << 1,
  kEnableTexGenS = 1u << 2,
  kEnableTexGenT = 1u << 3,
  kEnableTexGenR = 1u << 4,
  kEnableTexGenQ = 1u << 5,
};

struct GlEnableState {
  GLuint general;  // GlGeneralEnables
  GLuint texture;  // GlTextureEnables

  // One bit for each, in the order of their enumerants.
  GLuint lights;
  GLuint clipPlanes;
  GLuint map1, map2;
};

struct GlColorBufferState {
  GLenum alphaFunc;
  GLfloat alphaReference;
  GLenum blendSource, blendDest;
  GLenum logicOp;
  GlColor clearColor;  // 0 to 1.
  GLfloat clearIndex;
  GLuint indexMask;
  GLboolean redMask, greenMask, blueMask, alphaMask;
  GLenum drawBuffer;  // GL_NONE, GL_FRONT, GL_BACK or GL_FRONT_AND_BACK.
  GLenum requestedDrawBuffer;
};

struct GlHintState {
  GLenum perspectiveCorrection, pointSmooth, lineSmooth, polygonSmooth, fog;
};

struct GlEvaluatorGrid {
  GLfloat start, end;
  GLint steps;
};

struct GlEvaluatorState {
  GlEvaluatorGrid grid1, grid2U, grid2V;
};

struct GlListState {
  GLuint base;
};

struct GlScissorState {
  GLint x, y;
  GLsizei width, height;
};

struct GlState {
  GlCurrentState current;
  GlPointState point;
  GlLineState line;
  GlPolygonState polygon;
  GlPolygonStippleState polygonStipple;
  GlPixelState pixel;
  GlLightingState lighting;
  GlFogState fog;
  GlDepthState depth;
  GlAccumState accum;
  GlStencilState stencil;
  GlViewportState viewport;
  GlTransformState transform;
  GlCullVertexState cullVertex;
  GlEnableState enables;
  GlColorBufferState colorBuffer;
  GlHintState hints;
  GlEvaluatorState evaluator;
  GlListState list;
  GlTextureState texture;
  GlScissorState scissor;
};
