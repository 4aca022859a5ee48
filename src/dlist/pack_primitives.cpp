// Finds the primitives of a definition that can be packed, and packs them.
#include <algorithm>
#include <cstring>

#include "core/command.h"
#include "core/memory.h"
#include "dlist/optimizer.h"
#include "dlist/packed_primitive.h"

namespace {

// The records that a packed primitive can stand for.
struct Attribute {
  GlOpcode opcode;
  // Names the attribute in the masks of scan and allocateArrays.
  GLuint bit;
  // Counts floats per vertex, not bytes.
  GLint size;
  GLfloat* GlPackedPrimitive::*array;
};

// The vertices must stay first: allocateArrays hands out its block in this order, and
// FreePackedPrim frees the whole block through the vertices pointer.
constexpr Attribute kAttributes[] = {
    {kOpVertex3fv, kArrayVertex, 3, &GlPackedPrimitive::vertices},
    {kOpColor3fv, kArrayColor, 3, &GlPackedPrimitive::colors},
    {kOpNormal3fv, kArrayNormal, 3, &GlPackedPrimitive::normals},
    {kOpTexCoord2fv, kArrayTexCoord, 2, &GlPackedPrimitive::texcoords},
};

const Attribute* attributeOf(const GlDlistRecord* record) {
  for (const Attribute& attribute : kAttributes) {
    // The null test lets callers walk off the end of the chain; the null result ends their loops.
    if (record && record->opcode == attribute.opcode) return &attribute;
  }
  return nullptr;
}

bool isBegin(const GlDlistRecord* record) {
  // The begin opcodes follow one another in the order of the modes, from GL_POINTS to GL_POLYGON,
  // so the offset from kOpBeginMode is the mode.
  return inEnumRange(record->opcode, kOpBeginMode, kOpBeginMode + GL_POLYGON);
}

struct Run {
  GLint vertexCount = 0;  // Zero when the run cannot be packed.
  GLuint attributes = 0;
  // The first record that is not an attribute; in a run that can be packed, this is its glEnd.
  GlDlistRecord* end = nullptr;
};

// Every vertex must come with one of each attribute that the first one has, and nothing may follow the last.
Run scan(GlDlistRecord* begin) {
  Run run;
  GLuint pending = 0;
  for (run.end = begin->next; const Attribute* attribute = attributeOf(run.end); run.end = run.end->next) {
    // A second colour before the same vertex, for example, rules the run out.
    if (pending & attribute->bit) return {};
    pending |= attribute->bit;
    if (attribute->bit != kArrayVertex) continue;

    if (run.vertexCount++ == 0) run.attributes = pending;
    // With colour, vertex, vertex, the first vertex sets the pattern to both bits and the second
    // brings only its own, so the run is left as recorded.
    if (pending != run.attributes) return {};
    pending = 0;
  }
  // Refuses a chain that stops early, any other command inside the primitive, and attributes after
  // the last vertex. An empty primitive passes with a count of 0, which the caller skips.
  return run.end && run.end->opcode == kOpEnd && pending == 0 ? run : Run{};
}

bool allocateArrays(GlContext* gc, GlPackedPrimitive* primitive, GLuint attributes) {
  GLint floatsPerVertex = 0;
  for (const Attribute& attribute : kAttributes)
    floatsPerVertex += attributes & attribute.bit ? attribute.size : 0;
  // One block serves all the arrays. Four vertices with colours and texture coordinates take 4 *
  // (3 + 3 + 2) = 32 floats, with the arrays at 0, 12 and 24.
  GLfloat* next = allocate<GLfloat>(gc, CheckedSize(primitive->vertexCount) * floatsPerVertex);
  if (!next) return false;

  for (const Attribute& attribute : kAttributes) {
    // An attribute that the run lacks keeps the null pointer from pack, which is how the drawing
    // code tells that it is absent.
    if (!(attributes & attribute.bit)) continue;
    primitive->*attribute.array = next;
    next += primitive->vertexCount * attribute.size;
  }
  return true;
}

void fillArrays(GlPackedPrimitive* primitive, GlDlistRecord* record) {
  for (GLint vertex = 0; const Attribute* attribute = attributeOf(record); record = record->next) {
    std::memcpy(primitive->*attribute->array + vertex * attribute->size, record->payload(), record->size);
    // Only a vertex moves the index on, so the attributes recorded before it land in its slot.
    vertex += attribute->bit == kArrayVertex;
  }
}

void computeBox(GlPackedPrimitive* primitive) {
  for (int axis = 0; axis < 3; ++axis) {
    // Starting from vertex 0 needs at least one vertex, which holds because empty runs are never
    // packed.
    GLfloat low = primitive->vertices[axis], high = low;
    for (GLint i = 1; i < primitive->vertexCount; ++i) {
      low = std::min(low, primitive->vertices[3 * i + axis]);
      high = std::max(high, primitive->vertices[3 * i + axis]);
    }
    primitive->boxMin[axis] = low;
    primitive->boxMax[axis] = high;
  }
}

void FreePackedPrim(GlContext* gc, const GLubyte* payload) {
  gc->imports.free(gc, reinterpret_cast<const GlPackedPrimitive*>(payload)->vertices);
}

// The record for a run, leading to what follows its glEnd. Null without memory.
GlDlistRecord* pack(GlContext* gc, GlDlistRecord* begin, const Run& run) {
  GlDlistRecord* record = __glDlistAllocOp2(gc, kOpPackedPrim, sizeof(GlPackedPrimitive));
  if (!record) return nullptr;
  auto* primitive = reinterpret_cast<GlPackedPrimitive*>(record->payload());
  *primitive = {};
  primitive->mode = begin->opcode - kOpBeginMode;
  primitive->vertexCount = run.vertexCount;
  if (!allocateArrays(gc, primitive, run.attributes)) return nullptr;

  fillArrays(primitive, begin->next);
  computeBox(primitive);
  // Set only once the arrays exist, since FreePackedPrim reads the vertices pointer from the
  // payload.
  record->freeProc = FreePackedPrim;
  record->next = run.end->next;
  return record;
}

}  // namespace

void __glDlistOptimizePrimitive(GlContext* gc, GlDlistCompile* compile) {
  if (!gc->modes.rgbMode || !(compile->flags & (kHoldsVertex | kHoldsBegin))) return;
  // Holding the link and not the record lets a replacement work at the head of the chain too. The
  // loop then goes on from what followed the glEnd.
  for (GlDlistRecord** link = &compile->first; *link; link = &(*link)->next) {
    const Run run = isBegin(*link) ? scan(*link) : Run{};
    if (run.vertexCount == 0) continue;
    GlDlistRecord* packed = pack(gc, *link, run);
    // Running out of memory ends the pass; primitives packed before this stay in the chain.
    if (!packed) return;
    *link = packed;
  }

  // Goes in front of everything, so that batchAnd is cleared before the list's first packed
  // primitive consults it.
  if (GlDlistRecord* init = __glDlistAllocOp2(gc, kOpDLOInit, 0)) {
    init->next = compile->first;
    compile->first = init;
  }
}
