// Fast materials: a run of glMaterial calls as one record, which changes both faces and validates once.
#include "core/context.h"
#include "dlist/optimizer.h"
#include "dlist/parameter_counts.h"
#include "dlist/payload.h"
#include "geometry/color.h"

namespace {

// Folds each run of neighbouring material records into one record with the net values for both
// faces. The optimizer scans the chain, mergeRun builds the new record and accumulate applies the
// old ones in order, so a later value replaces an earlier one. A bit mask for each face tells
// which values count, both while merging and at replay. Shininess tables are made once, when the
// list is defined, and are released through the record's free procedure.
struct FaceChange {
  GLuint changes;     // GlMaterialChange: which of the values count.
  GlMaterial values;  // Emission is not scaled yet.
  GlSpecLUT* table;   // For the shininess; the record holds a reference.
};

// The payload itself, copied byte for byte into the list. The references to the tables move along
// with the copy.
struct GlFastMaterial {
  FaceChange faces[2];  // Indexed by GlFace.
};

bool isMaterial(const GlDlistRecord* record) {
  // Covers glMaterialf and glMateriali too, which record under the opcodes of their vector forms.
  return record && (record->opcode == kOpMaterialfv || record->opcode == kOpMaterialiv);
}

GLuint changeOf(GLenum pname) {
  switch (pname) {
    case GL_AMBIENT: return kMaterialAmbient;
    case GL_DIFFUSE: return kMaterialDiffuse;
    case GL_AMBIENT_AND_DIFFUSE: return kMaterialAmbient | kMaterialDiffuse;
    case GL_SPECULAR: return kMaterialSpecular;
    case GL_EMISSION: return kMaterialEmission;
    case GL_SHININESS: return kMaterialShininess;
    // Bad names were turned into error records by compileMaterial, so this is GL_COLOR_INDEXES.
    default: return kMaterialColorIndexes;
  }
}

void ApplyMatChange(GlMaterial* to, const GlMaterial& from, GLuint changes) {
  if (changes & kMaterialAmbient) to->ambient = from.ambient;
  if (changes & kMaterialDiffuse) to->diffuse = from.diffuse;
  if (changes & kMaterialSpecular) to->specular = from.specular;
  if (changes & kMaterialEmission) to->emission = from.emission;
  if (changes & kMaterialShininess) to->shininess = from.shininess;
  if (changes & kMaterialColorIndexes) {
    to->ambientIndex = from.ambientIndex;
    to->diffuseIndex = from.diffuseIndex;
    to->specularIndex = from.specularIndex;
  }
}

void accumulate(GlFastMaterial* merged, GlDlistRecord* record) {
  // Both kinds of value are four bytes wide, so they are read as integers here, and those of
  // kOpMaterialfv are turned back into floats by their bits.
  const ArrayPayload<GLint, GLenum, GLenum> payload(record->payload());
  const auto [face, pname] = payload.scalars;
  const GLint count = __glMaterialfv_size(pname);

  GLfloat v[4] = {};
  for (GLint i = 0; i < count; ++i) {
    const double integer = payload.elements[i];
    // Four values mean a color, whose integers are spread over -1 to 1: 2147483647 gives
    // 4294967295 / 4294967295 = 1, and -2147483648 gives -1. Shininess and color indexes keep
    // their plain value.
    const double converted = count == 4 ? (2 * integer + 1) / UINT32_MAX : integer;
    v[i] = record->opcode == kOpMaterialfv ? floatFromBits(payload.elements[i])
                                           : static_cast<GLfloat>(converted);
  }

  // The values in every place that they could be meant for.
  const GlColor color = {v[0], v[1], v[2], v[3]};
  const GlMaterial given = {color, color, color, color, v[0], v[0], v[2], v[1]};
  for (GlFace side : {kFrontFace, kBackFace}) {
    // A side is skipped when the call names just the other one, so GL_FRONT_AND_BACK changes both.
    if (face == (side == kFrontFace ? GL_BACK : GL_FRONT)) continue;
    ApplyMatChange(&merged->faces[side].values, given, changeOf(pname));
    merged->faces[side].changes |= changeOf(pname);
  }
}

void FreeFastMaterial(GlContext* gc, const GLubyte* payload) {
  for (const FaceChange& face : reinterpret_cast<const GlFastMaterial*>(payload)->faces) {
    __glFreeSpecLUT(gc, face.table);
  }
}

// The record for the run that starts at `first`, leading to what follows the run. Null without memory.
GlDlistRecord* mergeRun(GlContext* gc, GlDlistRecord* first) {
  // The record is put in the chain by the caller and not through __glDlistAppendOp, which under
  // GL_COMPILE_AND_EXECUTE would run the materials a second time.
  GlDlistRecord* record = __glDlistAllocOp2(gc, kOpFastMaterial, sizeof(GlFastMaterial));
  if (!record) return nullptr;
  auto* merged = reinterpret_cast<GlFastMaterial*>(record->payload());
  *merged = {};
  // The new record's own next pointer walks the run, so it ends up at the first record after it,
  // or null at the end of the chain.
  for (record->next = first; isMaterial(record->next); record->next = record->next->next) {
    accumulate(merged, record->next);
  }

  for (FaceChange& face : merged->faces) {
    // By now the shininess is the final one of the run, so values that were overwritten cost no
    // table.
    if (!(face.changes & kMaterialShininess)) continue;
    record->freeProc = FreeFastMaterial;
    face.table = __glCreateSpecLUT(gc, face.values.shininess);
    if (face.table) continue;
    // The unfinished record does not reach the chain, so a table already made for the front face
    // has to be released here.
    FreeFastMaterial(gc, record->payload());
    return nullptr;
  }
  return record;
}

}  // namespace

void __glDlistOptimizeMaterial(GlContext* gc, GlDlistCompile* compile) {
  if (!(compile->flags & kHoldsMaterial)) return;
  // Holding the address of the link lets the first record be replaced like any other. A chain of
  // two materials, a normal and a material becomes a fast material, the normal and another fast
  // material.
  for (GlDlistRecord** link = &compile->first; *link; link = &(*link)->next) {
    if (!isMaterial(*link)) continue;
    GlDlistRecord* merged = mergeRun(gc, *link);
    // The run stays as it was, and its records can still be replayed one by one.
    if (!merged) return;
    *link = merged;
  }
}

const GLubyte* ZEL_FASTCALL __glle_FastMaterial(GlContext* gc, const GLubyte* payload) {
  const auto& faces = reinterpret_cast<const GlFastMaterial*>(payload)->faces;
  if (gc->beginMode == kInsideBegin && gc->needs.smoothExtra) gc->procs.matValidate(gc);

  for (GlFace side : {kFrontFace, kBackFace}) {
    const FaceChange& face = faces[side];
    GlMaterial& material = gc->state.lighting.materials[side];
    ApplyMatChange(&material, face.values, face.changes);
    // Only an emission that was just copied is scaled. Doing it to one that this record leaves
    // alone would scale it twice.
    if (face.changes & kMaterialEmission) __glScaleColorf(&material.emission, material.emission.data());
    if (face.table) {
      // The context gets a reference of its own, and the record keeps its own for the next run of
      // the list.
      __glRetainSpecLUT(face.table);
      __glSetPowerTable(gc, &gc->light.material[side].specularPower, face.table);
    }
  }
  // Both faces must have their new values by now, as this one call covers them together.
  __glValidateMaterial(gc, faces[kFrontFace].changes, faces[kBackFace].changes);
  // With GL_COLOR_MATERIAL on, the parameters that track the current color must follow it again,
  // whatever the record put there.
  if (gc->enabled(kEnableColorMaterial)) gc->procs.applyColor(gc);
  return payload + sizeof(GlFastMaterial);
}
