// The one table of GL commands, from which the entry procedures, the dispatch tables and the runtime's
// own gl* functions are generated. It depends on nothing else in the driver.
//
// A row is X(slot, name, listMode, Result, (parameter types)):
//   slot      the command's word in the dispatch table
//   name      the command without its "gl"
//   listMode  Compiled if a display list records it, Immediate if it always executes at once
#pragma once

// clang-format off

// OpenGL 1.1, in the order that the runtime expects.
#define ZEL_GL_CORE_COMMANDS(X) \
  X(1, NewList, Immediate, void, (GLuint, GLenum)) \
  X(2, EndList, Immediate, void, ()) \
  X(3, CallList, Compiled, void, (GLuint)) \
  X(4, CallLists, Compiled, void, (GLsizei, GLenum, const GLvoid*)) \
  X(5, DeleteLists, Immediate, void, (GLuint, GLsizei)) \
  X(6, GenLists, Immediate, GLuint, (GLsizei)) \
  X(7, ListBase, Compiled, void, (GLuint)) \
  X(8, Begin, Compiled, void, (GLenum)) \
  X(9, Bitmap, Compiled, void, (GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*)) \
  X(10, Color3b, Compiled, void, (GLbyte, GLbyte, GLbyte)) \
  X(11, Color3bv, Compiled, void, (const GLbyte*)) \
  X(12, Color3d, Compiled, void, (GLdouble, GLdouble, GLdouble)) \
  X(13, Color3dv, Compiled, void, (const GLdouble*)) \
  X(14, Color3f, Compiled, void, (GLfloat, GLfloat, GLfloat)) \
  X(15, Color3fv, Compiled, void, (const GLfloat*)) \
  X(16, Color3i, Compiled, void, (GLint, GLint, GLint)) \
  X(17, Color3iv, Compiled, void, (const GLint*)) \
  X(18, Color3s, Compiled, void, (GLshort, GLshort, GLshort)) \
  X(19, Color3sv, Compiled, void, (const GLshort*)) \
  X(20, Color3ub, Compiled, void, (GLubyte, GLubyte, GLubyte)) \
  X(21, Color3ubv, Compiled, void, (const GLubyte*)) \
  X(22, Color3ui, Compiled, void, (GLuint, GLuint, GLuint)) \
  X(23, Color3uiv, Compiled, void, (const GLuint*)) \
  X(24, Color3us, Compiled, void, (GLushort, GLushort, GLushort)) \
  X(25, Color3usv, Compiled, void, (const GLushort*)) \
  X(26, Color4b, Compiled, void, (GLbyte, GLbyte, GLbyte, GLbyte)) \
  X(27, Color4bv, Compiled, void, (const GLbyte*)) \
  X(28, Color4d, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(29, Color4dv, Compiled, void, (const GLdouble*)) \
  X(30, Color4f, Compiled, void, (GLfloat, GLfloat, GLfloat, GLfloat)) \
  X(31, Color4fv, Compiled, void, (const GLfloat*)) \
  X(32, Color4i, Compiled, void, (GLint, GLint, GLint, GLint)) \
  X(33, Color4iv, Compiled, void, (const GLint*)) \
  X(34, Color4s, Compiled, void, (GLshort, GLshort, GLshort, GLshort)) \
  X(35, Color4sv, Compiled, void, (const GLshort*)) \
  X(36, Color4ub, Compiled, void, (GLubyte, GLubyte, GLubyte, GLubyte)) \
  X(37, Color4ubv, Compiled, void, (const GLubyte*)) \
  X(38, Color4ui, Compiled, void, (GLuint, GLuint, GLuint, GLuint)) \
  X(39, Color4uiv, Compiled, void, (const GLuint*)) \
  X(40, Color4us, Compiled, void, (GLushort, GLushort, GLushort, GLushort)) \
  X(41, Color4usv, Compiled, void, (const GLushort*)) \
  X(42, EdgeFlag, Compiled, void, (GLboolean)) \
  X(43, EdgeFlagv, Compiled, void, (const GLboolean*)) \
  X(44, End, Compiled, void, ()) \
  X(45, Indexd, Compiled, void, (GLdouble)) \
  X(46, Indexdv, Compiled, void, (const GLdouble*)) \
  X(47, Indexf, Compiled, void, (GLfloat)) \
  X(48, Indexfv, Compiled, void, (const GLfloat*)) \
  X(49, Indexi, Compiled, void, (GLint)) \
  X(50, Indexiv, Compiled, void, (const GLint*)) \
  X(51, Indexs, Compiled, void, (GLshort)) \
  X(52, Indexsv, Compiled, void, (const GLshort*)) \
  X(53, Normal3b, Compiled, void, (GLbyte, GLbyte, GLbyte)) \
  X(54, Normal3bv, Compiled, void, (const GLbyte*)) \
  X(55, Normal3d, Compiled, void, (GLdouble, GLdouble, GLdouble)) \
  X(56, Normal3dv, Compiled, void, (const GLdouble*)) \
  X(57, Normal3f, Compiled, void, (GLfloat, GLfloat, GLfloat)) \
  X(58, Normal3fv, Compiled, void, (const GLfloat*)) \
  X(59, Normal3i, Compiled, void, (GLint, GLint, GLint)) \
  X(60, Normal3iv, Compiled, void, (const GLint*)) \
  X(61, Normal3s, Compiled, void, (GLshort, GLshort, GLshort)) \
  X(62, Normal3sv, Compiled, void, (const GLshort*)) \
  X(63, RasterPos2d, Compiled, void, (GLdouble, GLdouble)) \
  X(64, RasterPos2dv, Compiled, void, (const GLdouble*)) \
  X(65, RasterPos2f, Compiled, void, (GLfloat, GLfloat)) \
  X(66, RasterPos2fv, Compiled, void, (const GLfloat*)) \
  X(67, RasterPos2i, Compiled, void, (GLint, GLint)) \
  X(68, RasterPos2iv, Compiled, void, (const GLint*)) \
  X(69, RasterPos2s, Compiled, void, (GLshort, GLshort)) \
  X(70, RasterPos2sv, Compiled, void, (const GLshort*)) \
  X(71, RasterPos3d, Compiled, void, (GLdouble, GLdouble, GLdouble)) \
  X(72, RasterPos3dv, Compiled, void, (const GLdouble*)) \
  X(73, RasterPos3f, Compiled, void, (GLfloat, GLfloat, GLfloat)) \
  X(74, RasterPos3fv, Compiled, void, (const GLfloat*)) \
  X(75, RasterPos3i, Compiled, void, (GLint, GLint, GLint)) \
  X(76, RasterPos3iv, Compiled, void, (const GLint*)) \
  X(77, RasterPos3s, Compiled, void, (GLshort, GLshort, GLshort)) \
  X(78, RasterPos3sv, Compiled, void, (const GLshort*)) \
  X(79, RasterPos4d, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(80, RasterPos4dv, Compiled, void, (const GLdouble*)) \
  X(81, RasterPos4f, Compiled, void, (GLfloat, GLfloat, GLfloat, GLfloat)) \
  X(82, RasterPos4fv, Compiled, void, (const GLfloat*)) \
  X(83, RasterPos4i, Compiled, void, (GLint, GLint, GLint, GLint)) \
  X(84, RasterPos4iv, Compiled, void, (const GLint*)) \
  X(85, RasterPos4s, Compiled, void, (GLshort, GLshort, GLshort, GLshort)) \
  X(86, RasterPos4sv, Compiled, void, (const GLshort*)) \
  X(87, Rectd, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(88, Rectdv, Compiled, void, (const GLdouble*, const GLdouble*)) \
  X(89, Rectf, Compiled, void, (GLfloat, GLfloat, GLfloat, GLfloat)) \
  X(90, Rectfv, Compiled, void, (const GLfloat*, const GLfloat*)) \
  X(91, Recti, Compiled, void, (GLint, GLint, GLint, GLint)) \
  X(92, Rectiv, Compiled, void, (const GLint*, const GLint*)) \
  X(93, Rects, Compiled, void, (GLshort, GLshort, GLshort, GLshort)) \
  X(94, Rectsv, Compiled, void, (const GLshort*, const GLshort*)) \
  X(95, TexCoord1d, Compiled, void, (GLdouble)) \
  X(96, TexCoord1dv, Compiled, void, (const GLdouble*)) \
  X(97, TexCoord1f, Compiled, void, (GLfloat)) \
  X(98, TexCoord1fv, Compiled, void, (const GLfloat*)) \
  X(99, TexCoord1i, Compiled, void, (GLint)) \
  X(100, TexCoord1iv, Compiled, void, (const GLint*)) \
  X(101, TexCoord1s, Compiled, void, (GLshort)) \
  X(102, TexCoord1sv, Compiled, void, (const GLshort*)) \
  X(103, TexCoord2d, Compiled, void, (GLdouble, GLdouble)) \
  X(104, TexCoord2dv, Compiled, void, (const GLdouble*)) \
  X(105, TexCoord2f, Compiled, void, (GLfloat, GLfloat)) \
  X(106, TexCoord2fv, Compiled, void, (const GLfloat*)) \
  X(107, TexCoord2i, Compiled, void, (GLint, GLint)) \
  X(108, TexCoord2iv, Compiled, void, (const GLint*)) \
  X(109, TexCoord2s, Compiled, void, (GLshort, GLshort)) \
  X(110, TexCoord2sv, Compiled, void, (const GLshort*)) \
  X(111, TexCoord3d, Compiled, void, (GLdouble, GLdouble, GLdouble)) \
  X(112, TexCoord3dv, Compiled, void, (const GLdouble*)) \
  X(113, TexCoord3f, Compiled, void, (GLfloat, GLfloat, GLfloat)) \
  X(114, TexCoord3fv, Compiled, void, (const GLfloat*)) \
  X(115, TexCoord3i, Compiled, void, (GLint, GLint, GLint)) \
  X(116, TexCoord3iv, Compiled, void, (const GLint*)) \
  X(117, TexCoord3s, Compiled, void, (GLshort, GLshort, GLshort)) \
  X(118, TexCoord3sv, Compiled, void, (const GLshort*)) \
  X(119, TexCoord4d, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(120, TexCoord4dv, Compiled, void, (const GLdouble*)) \
  X(121, TexCoord4f, Compiled, void, (GLfloat, GLfloat, GLfloat, GLfloat)) \
  X(122, TexCoord4fv, Compiled, void, (const GLfloat*)) \
  X(123, TexCoord4i, Compiled, void, (GLint, GLint, GLint, GLint)) \
  X(124, TexCoord4iv, Compiled, void, (const GLint*)) \
  X(125, TexCoord4s, Compiled, void, (GLshort, GLshort, GLshort, GLshort)) \
  X(126, TexCoord4sv, Compiled, void, (const GLshort*)) \
  X(127, Vertex2d, Compiled, void, (GLdouble, GLdouble)) \
  X(128, Vertex2dv, Compiled, void, (const GLdouble*)) \
  X(129, Vertex2f, Compiled, void, (GLfloat, GLfloat)) \
  X(130, Vertex2fv, Compiled, void, (const GLfloat*)) \
  X(131, Vertex2i, Compiled, void, (GLint, GLint)) \
  X(132, Vertex2iv, Compiled, void, (const GLint*)) \
  X(133, Vertex2s, Compiled, void, (GLshort, GLshort)) \
  X(134, Vertex2sv, Compiled, void, (const GLshort*)) \
  X(135, Vertex3d, Compiled, void, (GLdouble, GLdouble, GLdouble)) \
  X(136, Vertex3dv, Compiled, void, (const GLdouble*)) \
  X(137, Vertex3f, Compiled, void, (GLfloat, GLfloat, GLfloat)) \
  X(138, Vertex3fv, Compiled, void, (const GLfloat*)) \
  X(139, Vertex3i, Compiled, void, (GLint, GLint, GLint)) \
  X(140, Vertex3iv, Compiled, void, (const GLint*)) \
  X(141, Vertex3s, Compiled, void, (GLshort, GLshort, GLshort)) \
  X(142, Vertex3sv, Compiled, void, (const GLshort*)) \
  X(143, Vertex4d, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(144, Vertex4dv, Compiled, void, (const GLdouble*)) \
  X(145, Vertex4f, Compiled, void, (GLfloat, GLfloat, GLfloat, GLfloat)) \
  X(146, Vertex4fv, Compiled, void, (const GLfloat*)) \
  X(147, Vertex4i, Compiled, void, (GLint, GLint, GLint, GLint)) \
  X(148, Vertex4iv, Compiled, void, (const GLint*)) \
  X(149, Vertex4s, Compiled, void, (GLshort, GLshort, GLshort, GLshort)) \
  X(150, Vertex4sv, Compiled, void, (const GLshort*)) \
  X(151, ClipPlane, Compiled, void, (GLenum, const GLdouble*)) \
  X(152, ColorMaterial, Compiled, void, (GLenum, GLenum)) \
  X(153, CullFace, Compiled, void, (GLenum)) \
  X(154, Fogf, Compiled, void, (GLenum, GLfloat)) \
  X(155, Fogfv, Compiled, void, (GLenum, const GLfloat*)) \
  X(156, Fogi, Compiled, void, (GLenum, GLint)) \
  X(157, Fogiv, Compiled, void, (GLenum, const GLint*)) \
  X(158, FrontFace, Compiled, void, (GLenum)) \
  X(159, Hint, Compiled, void, (GLenum, GLenum)) \
  X(160, Lightf, Compiled, void, (GLenum, GLenum, GLfloat)) \
  X(161, Lightfv, Compiled, void, (GLenum, GLenum, const GLfloat*)) \
  X(162, Lighti, Compiled, void, (GLenum, GLenum, GLint)) \
  X(163, Lightiv, Compiled, void, (GLenum, GLenum, const GLint*)) \
  X(164, LightModelf, Compiled, void, (GLenum, GLfloat)) \
  X(165, LightModelfv, Compiled, void, (GLenum, const GLfloat*)) \
  X(166, LightModeli, Compiled, void, (GLenum, GLint)) \
  X(167, LightModeliv, Compiled, void, (GLenum, const GLint*)) \
  X(168, LineStipple, Compiled, void, (GLint, GLushort)) \
  X(169, LineWidth, Compiled, void, (GLfloat)) \
  X(170, Materialf, Compiled, void, (GLenum, GLenum, GLfloat)) \
  X(171, Materialfv, Compiled, void, (GLenum, GLenum, const GLfloat*)) \
  X(172, Materiali, Compiled, void, (GLenum, GLenum, GLint)) \
  X(173, Materialiv, Compiled, void, (GLenum, GLenum, const GLint*)) \
  X(174, PointSize, Compiled, void, (GLfloat)) \
  X(175, PolygonMode, Compiled, void, (GLenum, GLenum)) \
  X(176, PolygonStipple, Compiled, void, (const GLubyte*)) \
  X(177, Scissor, Compiled, void, (GLint, GLint, GLsizei, GLsizei)) \
  X(178, ShadeModel, Compiled, void, (GLenum)) \
  X(179, TexParameterf, Compiled, void, (GLenum, GLenum, GLfloat)) \
  X(180, TexParameterfv, Compiled, void, (GLenum, GLenum, const GLfloat*)) \
  X(181, TexParameteri, Compiled, void, (GLenum, GLenum, GLint)) \
  X(182, TexParameteriv, Compiled, void, (GLenum, GLenum, const GLint*)) \
  X(183, TexImage1D, Compiled, void, (GLenum, GLint, GLint, GLsizei, GLint, GLenum, GLenum, const GLvoid*)) \
  X(184, TexImage2D, Compiled, void, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*)) \
  X(185, TexEnvf, Compiled, void, (GLenum, GLenum, GLfloat)) \
  X(186, TexEnvfv, Compiled, void, (GLenum, GLenum, const GLfloat*)) \
  X(187, TexEnvi, Compiled, void, (GLenum, GLenum, GLint)) \
  X(188, TexEnviv, Compiled, void, (GLenum, GLenum, const GLint*)) \
  X(189, TexGend, Compiled, void, (GLenum, GLenum, GLdouble)) \
  X(190, TexGendv, Compiled, void, (GLenum, GLenum, const GLdouble*)) \
  X(191, TexGenf, Compiled, void, (GLenum, GLenum, GLfloat)) \
  X(192, TexGenfv, Compiled, void, (GLenum, GLenum, const GLfloat*)) \
  X(193, TexGeni, Compiled, void, (GLenum, GLenum, GLint)) \
  X(194, TexGeniv, Compiled, void, (GLenum, GLenum, const GLint*)) \
  X(195, FeedbackBuffer, Immediate, void, (GLsizei, GLenum, GLfloat*)) \
  X(196, SelectBuffer, Immediate, void, (GLsizei, GLuint*)) \
  X(197, RenderMode, Immediate, GLint, (GLenum)) \
  X(198, InitNames, Compiled, void, ()) \
  X(199, LoadName, Compiled, void, (GLuint)) \
  X(200, PassThrough, Compiled, void, (GLfloat)) \
  X(201, PopName, Compiled, void, ()) \
  X(202, PushName, Compiled, void, (GLuint)) \
  X(203, DrawBuffer, Compiled, void, (GLenum)) \
  X(204, Clear, Compiled, void, (GLbitfield)) \
  X(205, ClearAccum, Compiled, void, (GLfloat, GLfloat, GLfloat, GLfloat)) \
  X(206, ClearIndex, Compiled, void, (GLfloat)) \
  X(207, ClearColor, Compiled, void, (GLclampf, GLclampf, GLclampf, GLclampf)) \
  X(208, ClearStencil, Compiled, void, (GLint)) \
  X(209, ClearDepth, Compiled, void, (GLclampd)) \
  X(210, StencilMask, Compiled, void, (GLuint)) \
  X(211, ColorMask, Compiled, void, (GLboolean, GLboolean, GLboolean, GLboolean)) \
  X(212, DepthMask, Compiled, void, (GLboolean)) \
  X(213, IndexMask, Compiled, void, (GLuint)) \
  X(214, Accum, Compiled, void, (GLenum, GLfloat)) \
  X(215, Disable, Compiled, void, (GLenum)) \
  X(216, Enable, Compiled, void, (GLenum)) \
  X(217, Finish, Immediate, void, ()) \
  X(218, Flush, Immediate, void, ()) \
  X(219, PopAttrib, Compiled, void, ()) \
  X(220, PushAttrib, Compiled, void, (GLbitfield)) \
  X(221, Map1d, Compiled, void, (GLenum, GLdouble, GLdouble, GLint, GLint, const GLdouble*)) \
  X(222, Map1f, Compiled, void, (GLenum, GLfloat, GLfloat, GLint, GLint, const GLfloat*)) \
  X(223, Map2d, Compiled, void, (GLenum, GLdouble, GLdouble, GLint, GLint, GLdouble, GLdouble, GLint, GLint, const GLdouble*)) \
  X(224, Map2f, Compiled, void, (GLenum, GLfloat, GLfloat, GLint, GLint, GLfloat, GLfloat, GLint, GLint, const GLfloat*)) \
  X(225, MapGrid1d, Compiled, void, (GLint, GLdouble, GLdouble)) \
  X(226, MapGrid1f, Compiled, void, (GLint, GLfloat, GLfloat)) \
  X(227, MapGrid2d, Compiled, void, (GLint, GLdouble, GLdouble, GLint, GLdouble, GLdouble)) \
  X(228, MapGrid2f, Compiled, void, (GLint, GLfloat, GLfloat, GLint, GLfloat, GLfloat)) \
  X(229, EvalCoord1d, Compiled, void, (GLdouble)) \
  X(230, EvalCoord1dv, Compiled, void, (const GLdouble*)) \
  X(231, EvalCoord1f, Compiled, void, (GLfloat)) \
  X(232, EvalCoord1fv, Compiled, void, (const GLfloat*)) \
  X(233, EvalCoord2d, Compiled, void, (GLdouble, GLdouble)) \
  X(234, EvalCoord2dv, Compiled, void, (const GLdouble*)) \
  X(235, EvalCoord2f, Compiled, void, (GLfloat, GLfloat)) \
  X(236, EvalCoord2fv, Compiled, void, (const GLfloat*)) \
  X(237, EvalMesh1, Compiled, void, (GLenum, GLint, GLint)) \
  X(238, EvalPoint1, Compiled, void, (GLint)) \
  X(239, EvalMesh2, Compiled, void, (GLenum, GLint, GLint, GLint, GLint)) \
  X(240, EvalPoint2, Compiled, void, (GLint, GLint)) \
  X(241, AlphaFunc, Compiled, void, (GLenum, GLclampf)) \
  X(242, BlendFunc, Compiled, void, (GLenum, GLenum)) \
  X(243, LogicOp, Compiled, void, (GLenum)) \
  X(244, StencilFunc, Compiled, void, (GLenum, GLint, GLuint)) \
  X(245, StencilOp, Compiled, void, (GLenum, GLenum, GLenum)) \
  X(246, DepthFunc, Compiled, void, (GLenum)) \
  X(247, PixelZoom, Compiled, void, (GLfloat, GLfloat)) \
  X(248, PixelTransferf, Compiled, void, (GLenum, GLfloat)) \
  X(249, PixelTransferi, Compiled, void, (GLenum, GLint)) \
  X(250, PixelStoref, Immediate, void, (GLenum, GLfloat)) \
  X(251, PixelStorei, Immediate, void, (GLenum, GLint)) \
  X(252, PixelMapfv, Compiled, void, (GLenum, GLsizei, const GLfloat*)) \
  X(253, PixelMapuiv, Compiled, void, (GLenum, GLsizei, const GLuint*)) \
  X(254, PixelMapusv, Compiled, void, (GLenum, GLsizei, const GLushort*)) \
  X(255, ReadBuffer, Compiled, void, (GLenum)) \
  X(256, CopyPixels, Compiled, void, (GLint, GLint, GLsizei, GLsizei, GLenum)) \
  X(257, ReadPixels, Immediate, void, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*)) \
  X(258, DrawPixels, Compiled, void, (GLsizei, GLsizei, GLenum, GLenum, const GLvoid*)) \
  X(259, GetBooleanv, Immediate, void, (GLenum, GLboolean*)) \
  X(260, GetClipPlane, Immediate, void, (GLenum, GLdouble*)) \
  X(261, GetDoublev, Immediate, void, (GLenum, GLdouble*)) \
  X(262, GetError, Immediate, GLenum, ()) \
  X(263, GetFloatv, Immediate, void, (GLenum, GLfloat*)) \
  X(264, GetIntegerv, Immediate, void, (GLenum, GLint*)) \
  X(265, GetLightfv, Immediate, void, (GLenum, GLenum, GLfloat*)) \
  X(266, GetLightiv, Immediate, void, (GLenum, GLenum, GLint*)) \
  X(267, GetMapdv, Immediate, void, (GLenum, GLenum, GLdouble*)) \
  X(268, GetMapfv, Immediate, void, (GLenum, GLenum, GLfloat*)) \
  X(269, GetMapiv, Immediate, void, (GLenum, GLenum, GLint*)) \
  X(270, GetMaterialfv, Immediate, void, (GLenum, GLenum, GLfloat*)) \
  X(271, GetMaterialiv, Immediate, void, (GLenum, GLenum, GLint*)) \
  X(272, GetPixelMapfv, Immediate, void, (GLenum, GLfloat*)) \
  X(273, GetPixelMapuiv, Immediate, void, (GLenum, GLuint*)) \
  X(274, GetPixelMapusv, Immediate, void, (GLenum, GLushort*)) \
  X(275, GetPolygonStipple, Immediate, void, (GLubyte*)) \
  X(276, GetString, Immediate, const GLubyte*, (GLenum)) \
  X(277, GetTexEnvfv, Immediate, void, (GLenum, GLenum, GLfloat*)) \
  X(278, GetTexEnviv, Immediate, void, (GLenum, GLenum, GLint*)) \
  X(279, GetTexGendv, Immediate, void, (GLenum, GLenum, GLdouble*)) \
  X(280, GetTexGenfv, Immediate, void, (GLenum, GLenum, GLfloat*)) \
  X(281, GetTexGeniv, Immediate, void, (GLenum, GLenum, GLint*)) \
  X(282, GetTexImage, Immediate, void, (GLenum, GLint, GLenum, GLenum, GLvoid*)) \
  X(283, GetTexParameterfv, Immediate, void, (GLenum, GLenum, GLfloat*)) \
  X(284, GetTexParameteriv, Immediate, void, (GLenum, GLenum, GLint*)) \
  X(285, GetTexLevelParameterfv, Immediate, void, (GLenum, GLint, GLenum, GLfloat*)) \
  X(286, GetTexLevelParameteriv, Immediate, void, (GLenum, GLint, GLenum, GLint*)) \
  X(287, IsEnabled, Immediate, GLboolean, (GLenum)) \
  X(288, IsList, Immediate, GLboolean, (GLuint)) \
  X(289, DepthRange, Compiled, void, (GLclampd, GLclampd)) \
  X(290, Frustum, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(291, LoadIdentity, Compiled, void, ()) \
  X(292, LoadMatrixf, Compiled, void, (const GLfloat*)) \
  X(293, LoadMatrixd, Compiled, void, (const GLdouble*)) \
  X(294, MatrixMode, Compiled, void, (GLenum)) \
  X(295, MultMatrixf, Compiled, void, (const GLfloat*)) \
  X(296, MultMatrixd, Compiled, void, (const GLdouble*)) \
  X(297, Ortho, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(298, PopMatrix, Compiled, void, ()) \
  X(299, PushMatrix, Compiled, void, ()) \
  X(300, Rotated, Compiled, void, (GLdouble, GLdouble, GLdouble, GLdouble)) \
  X(301, Rotatef, Compiled, void, (GLfloat, GLfloat, GLfloat, GLfloat)) \
  X(302, Scaled, Compiled, void, (GLdouble, GLdouble, GLdouble)) \
  X(303, Scalef, Compiled, void, (GLfloat, GLfloat, GLfloat)) \
  X(304, Translated, Compiled, void, (GLdouble, GLdouble, GLdouble)) \
  X(305, Translatef, Compiled, void, (GLfloat, GLfloat, GLfloat)) \
  X(306, Viewport, Compiled, void, (GLint, GLint, GLsizei, GLsizei)) \
  X(307, ArrayElement, Compiled, void, (GLint)) \
  X(308, BindTexture, Compiled, void, (GLenum, GLuint)) \
  X(309, ColorPointer, Immediate, void, (GLint, GLenum, GLsizei, const GLvoid*)) \
  X(310, DisableClientState, Immediate, void, (GLenum)) \
  X(311, DrawArrays, Compiled, void, (GLenum, GLint, GLsizei)) \
  X(312, DrawElements, Compiled, void, (GLenum, GLsizei, GLenum, const GLvoid*)) \
  X(313, EdgeFlagPointer, Immediate, void, (GLsizei, const GLvoid*)) \
  X(314, EnableClientState, Immediate, void, (GLenum)) \
  X(315, IndexPointer, Immediate, void, (GLenum, GLsizei, const GLvoid*)) \
  X(316, Indexub, Compiled, void, (GLubyte)) \
  X(317, Indexubv, Compiled, void, (const GLubyte*)) \
  X(318, InterleavedArrays, Immediate, void, (GLenum, GLsizei, const GLvoid*)) \
  X(319, NormalPointer, Immediate, void, (GLenum, GLsizei, const GLvoid*)) \
  X(320, PolygonOffset, Compiled, void, (GLfloat, GLfloat)) \
  X(321, TexCoordPointer, Immediate, void, (GLint, GLenum, GLsizei, const GLvoid*)) \
  X(322, VertexPointer, Immediate, void, (GLint, GLenum, GLsizei, const GLvoid*)) \
  X(323, AreTexturesResident, Immediate, GLboolean, (GLsizei, const GLuint*, GLboolean*)) \
  X(324, CopyTexImage1D, Compiled, void, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLint)) \
  X(325, CopyTexImage2D, Compiled, void, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint)) \
  X(326, CopyTexSubImage1D, Compiled, void, (GLenum, GLint, GLint, GLint, GLint, GLsizei)) \
  X(327, CopyTexSubImage2D, Compiled, void, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei)) \
  X(328, DeleteTextures, Immediate, void, (GLsizei, const GLuint*)) \
  X(329, GenTextures, Immediate, void, (GLsizei, GLuint*)) \
  X(330, GetPointerv, Immediate, void, (GLenum, GLvoid**)) \
  X(331, IsTexture, Immediate, GLboolean, (GLuint)) \
  X(332, PrioritizeTextures, Compiled, void, (GLsizei, const GLuint*, const GLclampf*)) \
  X(333, TexSubImage1D, Compiled, void, (GLenum, GLint, GLint, GLsizei, GLenum, GLenum, const GLvoid*)) \
  X(334, TexSubImage2D, Compiled, void, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*)) \
  X(335, PopClientAttrib, Immediate, void, ()) \
  X(336, PushClientAttrib, Immediate, void, (GLbitfield))

// The runtime knows nothing of these: applications reach them through wglGetProcAddress.
#define ZEL_GL_EXTENSION_COMMANDS(X) \
  X(337, ArrayElementEXT, Compiled, void, (GLint)) \
  X(338, ColorPointerEXT, Immediate, void, (GLint, GLenum, GLsizei, GLsizei, const GLvoid*)) \
  X(339, DrawArraysEXT, Compiled, void, (GLenum, GLint, GLsizei)) \
  X(340, EdgeFlagPointerEXT, Immediate, void, (GLsizei, GLsizei, const GLboolean*)) \
  X(341, GetPointervEXT, Immediate, void, (GLenum, GLvoid**)) \
  X(342, IndexPointerEXT, Immediate, void, (GLenum, GLsizei, GLsizei, const GLvoid*)) \
  X(343, NormalPointerEXT, Immediate, void, (GLenum, GLsizei, GLsizei, const GLvoid*)) \
  X(344, TexCoordPointerEXT, Immediate, void, (GLint, GLenum, GLsizei, GLsizei, const GLvoid*)) \
  X(345, VertexPointerEXT, Immediate, void, (GLint, GLenum, GLsizei, GLsizei, const GLvoid*)) \
  X(346, ColorSubTableEXT, Compiled, void, (GLenum, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*)) \
  X(347, ColorTableEXT, Compiled, void, (GLenum, GLenum, GLsizei, GLenum, GLenum, const GLvoid*)) \
  X(348, CopyColorTableEXT, Compiled, void, (GLenum, GLenum, GLint, GLint, GLsizei)) \
  X(349, GetColorTableEXT, Immediate, void, (GLenum, GLenum, GLenum, GLvoid*)) \
  X(350, GetColorTableParameterfvEXT, Immediate, void, (GLenum, GLenum, GLfloat*)) \
  X(351, GetColorTableParameterivEXT, Immediate, void, (GLenum, GLenum, GLint*)) \
  X(352, LockArraysEXT, Immediate, void, (GLint, GLsizei)) \
  X(353, UnlockArraysEXT, Immediate, void, ()) \
  X(354, CullParameterdvEXT, Immediate, void, (GLenum, GLdouble*)) \
  X(355, CullParameterfvEXT, Immediate, void, (GLenum, GLfloat*)) \
  X(356, AddSwapHintRectWIN, Immediate, void, (GLint, GLint, GLsizei, GLsizei))

// clang-format on

#define ZEL_GL_COMMANDS(X) ZEL_GL_CORE_COMMANDS(X) ZEL_GL_EXTENSION_COMMANDS(X)
