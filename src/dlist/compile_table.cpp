// Gives every command that lists record its compile and execute procedures. A command whose arguments
// are all scalars needs no line here: the command table is enough.
#include <utility>

#include "core/lighting.h"
#include "dlist/command_forms.h"
#include "dlist/execute_tables.h"
#include "dlist/irregular_commands.h"
#include "dlist/optimizer.h"
#include "dlist/parameter_counts.h"
#include "texture/texture_commands.h"

namespace {

// Builds three constant tables at compile time: the compile procedures by dispatch slot, and the
// execute procedures for command opcodes and for generic opcodes. The constructor of Tables first
// walks the command table, then runs further passes whose entries replace the earlier ones. A
// recorded command that takes a pointer stays marked as missing until a pass gives it a form, and
// a static_assert stops the build if a mark is left. The small procedures ahead of the class cover
// commands whose recording depends on the arguments.
void APIENTRY __gllc_Begin(GLenum mode) {
  if (mode > GL_POLYGON) return __gllc_Error(currentContext(), GL_INVALID_ENUM);
  // The mode becomes part of the opcode, so the record has no payload. GL_TRIANGLES, which is 4,
  // is recorded as kOpBeginMode + 4. The range check above keeps the sum within the begin opcodes.
  recordScalars(currentContext(), static_cast<GlOpcode>(kOpBeginMode + mode), kHoldsBegin);
}

template <GLenum kMode>
const GLubyte* ZEL_FASTCALL __glle_Begin(GlContext* gc, const GLubyte* payload) {
  gc->dispatch.Begin(kMode);
  return payload;
}

// Raises an error that was found while recording. It happens each time the list runs, and the
// record has no payload to step over.
template <GLenum kError>
const GLubyte* ZEL_FASTCALL __glle_Error(GlContext*, const GLubyte* payload) {
  __glSetError(kError);
  return payload;
}

// The arrays are client state, which lists never hold.
template <GlOpcode kOpcode, auto kSetClientState>
void APIENTRY compileEnable(GLenum capability) {
  // Such a call takes effect at once and leaves no record, even under GL_COMPILE. Any other
  // capability is recorded, and a bad one is reported at replay.
  if (inEnumRange(capability, GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY)) return kSetClientState(capability);
  FixedForm<kOpcode>::compile(capability);
}

// The kHoldsMaterial flag must stay: __glDlistOptimizeMaterial skips a definition without it.
template <GlOpcode kOpcode>
using MaterialForm = VectorForm<kOpcode, __glMaterialfv_size, GL_INVALID_ENUM, kHoldsMaterial>;

// Checked now, because the optimizer's material records are not checked when they run.
template <GlOpcode kOpcode, class T>
void APIENTRY compileMaterial(GLenum face, GLenum pname, const T* values) {
  // The value is passed on just for GL_SHININESS, the one material parameter whose value GL
  // limits, to 0 through 128.
  const GLenum error = __glErrorCheckMaterial(face, pname, pname == GL_SHININESS ? GLfloat(values[0]) : 0);
  error ? __gllc_Error(currentContext(), error) : MaterialForm<kOpcode>::compile(face, pname, values);
}

// A pixel map's length is its size argument itself, so a negative size comes out as a negative
// count and is recorded as GL_INVALID_VALUE.
constexpr GLint pixelMapSize(GLsizei size) { return size; }

// Only the type of the procedure matters, so callers pass a null one. For glVertex3f it gives 3,
// the length of the vector that glVertex3fv takes.
template <class... Arguments>
constexpr GLint arity(void(APIENTRY*)(Arguments...)) {
  return sizeof...(Arguments);
}

class Tables {
 public:
  constexpr Tables();

  GlDispatchTable compile = emptyTable();
  GlListExecTable execute{};
  // Set for a recorded command that has no form yet, and cleared by add.
  bool missing[kCommandOpcodeEnd]{};

 private:
  static constexpr GlDispatchTable emptyTable() {
    GlDispatchTable table{};
    table.entryCount = kCoreCommandCount;
    return table;
  }

  // Later calls for the same opcode win. Without an executeProc the execute entry is null, so
  // compileProc must then not make records under this opcode.
  template <GlOpcode kOpcode>
  constexpr void add(ProcOf<kOpcode> compileProc, GlExecuteProc executeProc = nullptr) {
    compile.*kSlotOf<kOpcode> = compileProc;
    execute[kOpcode] = executeProc;
    missing[kOpcode] = false;
  }

  template <GlOpcode kOpcode, class Form>
  constexpr void add() {
    add<kOpcode>(Form::compile, Form::execute);
  }

  // The constructor picks this or addCompiled by pasting the command table's list mode onto "add".
  // These commands run directly even while a list is open.
  template <GlOpcode kOpcode>
  constexpr void addImmediate(ProcOf<kOpcode> immediate) {
    add<kOpcode>(immediate);
  }

  // The mark goes up first and comes down again if all arguments are scalars. glTranslatef is
  // finished here, while glLightfv stays missing until addParameters.
  template <GlOpcode kOpcode>
  constexpr void addCompiled(ProcOf<kOpcode>) {
    missing[kOpcode] = true;
    if constexpr (FixedForm<kOpcode>::kApplies) add<kOpcode, FixedForm<kOpcode>>();
  }

  // In the dispatch table each scalar command comes right before its vector form.
  static constexpr GlOpcode vectorOf(GlOpcode scalar) { return static_cast<GlOpcode>(scalar + 1); }

  // Every pair from one scalar command to another.
  template <GlOpcode kFirst, GlOpcode kLast, GlListContent kContent>
  constexpr void addAttributes() {
    using Form = VectorForm<vectorOf(kFirst), arity(ProcOf<kFirst>{}), GL_NO_ERROR, kContent>;
    // The scalar command records under the opcode of its vector form, so it needs no execute
    // procedure of its own.
    add<kFirst>(Form::compileSpread);
    add<vectorOf(kFirst), Form>();
    // Steps over the vector form to the next scalar command. The recursion ends on equality alone,
    // so kLast must be a scalar command an even distance after kFirst.
    if constexpr (kFirst != kLast) addAttributes<static_cast<GlOpcode>(kFirst + 2), kLast, kContent>();
  }

  template <GlOpcode kScalar, class T>
  constexpr void addRect() {
    add<kScalar>(RectForm<vectorOf(kScalar), T>::compileSpread);
    add<vectorOf(kScalar), RectForm<vectorOf(kScalar), T>>();
  }

  constexpr void addAttributes() {
    addAttributes<kOpVertex2d, kOpVertex4s, kHoldsVertex>();
    addAttributes<kOpNormal3b, kOpNormal3s, kHoldsNormal>();
    addAttributes<kOpColor3b, kOpColor4us, kHoldsColor>();
    addAttributes<kOpTexCoord1d, kOpTexCoord4s, kHoldsTexCoord>();
    addAttributes<kOpIndexd, kOpIndexs, kHoldsIndex>();
    addAttributes<kOpIndexub, kOpIndexub, kHoldsOther>();
    addAttributes<kOpEdgeFlag, kOpEdgeFlag, kHoldsOther>();
    addAttributes<kOpRasterPos2d, kOpRasterPos4s, kHoldsRasterPos>();
    addAttributes<kOpEvalCoord1d, kOpEvalCoord2f, kHoldsOther>();
    addRect<kOpRectd, GLdouble>();
    addRect<kOpRectf, GLfloat>();
    addRect<kOpRecti, GLint>();
    addRect<kOpRects, GLshort>();
  }

  // kCount gets the parameter name, the last scalar of these commands. The scalar commands reject
  // a parameter with several values: glLightf with GL_AMBIENT records GL_INVALID_ENUM.
  template <auto kCount, GlOpcode... kScalars>
  constexpr void addParameters() {
    (add<kScalars>(VectorForm<vectorOf(kScalars), kCount>::template compileSingle<>), ...);
    (add<vectorOf(kScalars), VectorForm<vectorOf(kScalars), kCount>>(), ...);
  }

  template <GlOpcode kScalar, class T>
  constexpr void addMaterial() {
    using Form = MaterialForm<vectorOf(kScalar)>;
    // The scalar command goes through compileMaterial as well. With the default argument of
    // compileSingle it would skip the check of face, name and shininess.
    add<kScalar>(Form::template compileSingle<compileMaterial<vectorOf(kScalar), T>>);
    add<vectorOf(kScalar)>(compileMaterial<vectorOf(kScalar), T>, Form::execute);
  }

  constexpr void addParameters() {
    addParameters<__glLightfv_size, kOpLightf, kOpLighti>();
    addParameters<__glLightModelfv_size, kOpLightModelf, kOpLightModeli>();
    addParameters<__glTexParameterfv_size, kOpTexParameterf, kOpTexParameteri>();
    addParameters<__glTexEnvfv_size, kOpTexEnvf, kOpTexEnvi>();
    addParameters<__glTexGenfv_size, kOpTexGend, kOpTexGenf, kOpTexGeni>();
    addMaterial<kOpMaterialf, GLfloat>();
    addMaterial<kOpMateriali, GLint>();
  }

  template <auto kCount, GLenum kError, GlOpcode... kOpcodes>
  constexpr void addVectors() {
    (add<kOpcodes, VectorForm<kOpcodes, kCount, kError>>(), ...);
  }

  constexpr void addVectors() {
    addVectors<__glFogfv_size, GL_INVALID_ENUM, kOpFogfv, kOpFogiv>();
    addVectors<pixelMapSize, GL_INVALID_VALUE, kOpPixelMapfv, kOpPixelMapuiv, kOpPixelMapusv>();
    // A constant length cannot be negative, so the error given here is not used.
    addVectors<16, GL_NO_ERROR, kOpLoadMatrixf, kOpLoadMatrixd, kOpMultMatrixf, kOpMultMatrixd>();
    addVectors<4, GL_NO_ERROR, kOpClipPlane>();
  }

  // Commands that are recorded as something else, or not always.
  constexpr void addExpanded() {
    // No execute procedure is given, because each mode has its own generic opcode.
    add<kOpBegin>(__gllc_Begin);
    add<kOpEnable>(compileEnable<kOpEnable, __glim_EnableClientState>, FixedForm<kOpEnable>::execute);
    add<kOpDisable>(compileEnable<kOpDisable, __glim_DisableClientState>, FixedForm<kOpDisable>::execute);
    // The double maps are converted and recorded as kOpMap1f and kOpMap2f, whose execute
    // procedures replay them.
    add<kOpMap1d>(__gllc_Map1d);
    add<kOpMap2d>(__gllc_Map2d);
    add<kOpArrayElement>(__gllc_ArrayElement);
    add<kOpArrayElementEXT>(__gllc_ArrayElementEXT);
    add<kOpDrawArrays>(__gllc_DrawArrays);
    add<kOpDrawArraysEXT>(__gllc_DrawArraysEXT);
    add<kOpDrawElements>(__gllc_DrawElements);
  }
};

// The command table has to come first. Run later, addCompiled would mark finished commands as
// missing again, and would put plain fixed forms over the special procedures of glBegin, glEnable
// and glDisable.
constexpr Tables::Tables() {
#define X(slot, name, listMode, ...) add##listMode<kOp##name>(__glim_##name);
  ZEL_GL_COMMANDS(X)
#undef X
#define X(name) add<kOp##name>(__gllc_##name, __glle_##name);
  ZEL_IRREGULAR_COMMANDS(X)
#undef X
  addAttributes();
  addParameters();
  addVectors();
  addExpanded();
}

constexpr Tables kTables;

constexpr int firstMissingOpcode() {
  for (int opcode = 0; opcode < kCommandOpcodeEnd; ++opcode) {
    if (kTables.missing[opcode]) return opcode;
  }
  return 0;
}

static_assert(firstMissingOpcode() == 0, "a command that takes a pointer needs a form");

// The order must match the generic opcodes, since executeProcOf indexes this table by the distance
// from kFirstGenericOpcode. The begin procedures come first, by rising mode.
template <size_t... kModes>
constexpr GlGenericOpTable genericOps(std::index_sequence<kModes...>) {
  return {__glle_Begin<kModes>...,
          __glle_Error<GL_INVALID_VALUE>,
          __glle_Error<GL_INVALID_ENUM>,
          __glle_Error<GL_INVALID_OPERATION>,
          __glle_Error<GL_TABLE_TOO_LARGE_EXT>,
          __glle_FastMaterial,
          __glle_PackedPrim,
          __glle_DLOInit};
}

}  // namespace

// The values are constants, so the tables are ready before any dynamic initializer runs.
constinit const GlDispatchTable __glListCompState = kTables.compile;
constinit const GlListExecTable __glListExecTable = kTables.execute;
constinit const GlGenericOpTable __gl_GenericDlOps =
    genericOps(std::make_index_sequence<kPrimitiveModeCount>());
