// Searching and rebalancing the tree of name ranges. All leaves lie at one depth, and between operations
// every branch has two or three children.
#include "core/name_tree.h"

#include "core/context.h"

// Each node carries the largest name below it, so a search goes down by comparing with those
// maxima, and every change to a branch's children is carried up to the root. Insertion finds a
// neighbouring leaf, hangs the new one beside it and splits overfull branches upward. Erasing
// repairs a branch left with one child by borrowing from a neighbour or merging into it, which may
// repeat one level up. New nodes come from stocks chained through their parent fields, and restock
// must succeed before insert, since taking from a stock does not check for an empty one.
struct GlNamesBranch : GlNamesNode {
  static constexpr int kMostChildren = 3;

  int childCount;
  GlNamesNode* children[kMostChildren + 1];  // One too many just before a split.
};

namespace {

constexpr int kSpareBranches = 16;
constexpr int kSpareLeaves = 3;

GlNamesBranch* parentOf(const GlNamesNode* node) { return static_cast<GlNamesBranch*>(node->parent); }

GlNamesNode* lastChild(const GlNamesBranch* branch) { return branch->children[branch->childCount - 1]; }

void propagateLast(GlNamesBranch* branch) {
  for (; branch; branch = parentOf(branch)) branch->last = lastChild(branch)->last;
}

void addChild(GlNamesBranch* branch, GlNamesNode* child) {
  int place = branch->childCount++;
  for (; place > 0 && branch->children[place - 1]->last > child->last; --place) {
    branch->children[place] = branch->children[place - 1];
  }
  branch->children[place] = child;
  child->parent = branch;
  propagateLast(branch);
}

// At least one other child must remain, because propagateLast reads the last one.
void removeChild(GlNamesBranch* branch, const GlNamesNode* child) {
  int kept = 0;
  for (int i = 0; i < branch->childCount; ++i) {
    if (branch->children[i] != child) branch->children[kept++] = branch->children[i];
  }
  branch->childCount = kept;
  propagateLast(branch);
}

}  // namespace

// On failure the nodes already obtained stay in the stock, and the next call continues from there.
bool GlNamesTree::Stock::fill(GlContext* gc, int wanted, unsigned nodeBytes) {
  for (; count < wanted; ++count) {
    auto* node = static_cast<GlNamesNode*>(gc->imports.malloc(gc, nodeBytes));
    if (!node) return false;
    node->parent = top;
    top = node;
  }
  return true;
}

GlNamesNode* GlNamesTree::Stock::take() {
  GlNamesNode* node = top;
  top = node->parent;
  --count;
  node->parent = nullptr;
  return node;
}

bool GlNamesTree::restock(GlContext* gc) {
  // An insertion can split a branch on every level and then add a level.
  const int branches = 2 * (depth_ + 2);
  // The fixed minimum suffices up to depth 6, where 2 * (6 + 2) = 16; depth 7 needs 18.
  return spareBranches_.fill(gc, branches > kSpareBranches ? branches : kSpareBranches,
                             sizeof(GlNamesBranch)) &&
         spareLeaves_.fill(gc, kSpareLeaves, sizeof(GlNamesLeaf));
}

void GlNamesTree::freeStock(GlContext* gc) {
  while (spareBranches_.top) gc->imports.free(gc, spareBranches_.take());
  while (spareLeaves_.top) gc->imports.free(gc, spareLeaves_.take());
}

// Like atOrAfter, but a name above all others leads to the last leaf.
GlNamesLeaf* GlNamesTree::descend(GLuint name) const {
  GlNamesNode* node = root_;
  for (int level = 0; level < depth_; ++level) {
    const auto* branch = static_cast<GlNamesBranch*>(node);
    // With children ending at 10, 20 and 30, name 15 passes the first and enters the second.
    int i = 0;
    while (i < branch->childCount - 1 && branch->children[i]->last < name) ++i;
    node = branch->children[i];
  }
  return static_cast<GlNamesLeaf*>(node);
}

GlNamesLeaf* GlNamesTree::atOrAfter(GLuint name) const {
  return root_ && name <= root_->last ? descend(name) : nullptr;
}

GlNamesLeaf* GlNamesTree::find(GLuint name) const {
  GlNamesLeaf* leaf = atOrAfter(name);
  return leaf && leaf->contains(name) ? leaf : nullptr;
}

GlNamesLeaf* GlNamesTree::after(const GlNamesLeaf* leaf) const {
  // The comparison also keeps last + 1 from wrapping to zero, as no leaf can end above the largest
  // GLuint.
  return leaf->last < root_->last ? descend(leaf->last + 1) : nullptr;
}

GlNamesLeaf* GlNamesTree::insert(GLuint first, GLuint last, GlNamesRecord** slots) {
  auto* leaf = static_cast<GlNamesLeaf*>(spareLeaves_.take());
  leaf->first = first;
  leaf->last = last;
  leaf->slots = slots;
  if (root_) {
    attachBeside(descend(last), leaf);
  } else {
    root_ = leaf;
  }
  return leaf;
}

// The leaf is not moved among its siblings, so the new end must stay below the next leaf.
void GlNamesTree::setLast(GlNamesLeaf* leaf, GLuint last) {
  leaf->last = last;
  propagateLast(parentOf(leaf));
}

void GlNamesTree::erase(GlContext* gc, GlNamesLeaf* leaf) {
  detach(gc, leaf);
  gc->imports.free(gc, leaf->slots);
  gc->imports.free(gc, leaf);
}

GlNamesBranch* GlNamesTree::newBranch(GlNamesNode* a, GlNamesNode* b) {
  auto* branch = static_cast<GlNamesBranch*>(spareBranches_.take());
  addChild(branch, a);
  addChild(branch, b);
  return branch;
}

void GlNamesTree::attachBeside(GlNamesNode* sibling, GlNamesNode* node) {
  GlNamesBranch* parent = parentOf(sibling);
  if (!parent) {
    root_ = newBranch(sibling, node);
    ++depth_;
    return;
  }
  addChild(parent, node);
  if (parent->childCount <= GlNamesBranch::kMostChildren) return;

  // Children ending at 10, 20, 30 and 40 become two pairs. The old branch must now report 20, or a
  // search for 25 would still enter it.
  parent->childCount = 2;
  propagateLast(parent);
  attachBeside(parent, newBranch(parent->children[2], parent->children[3]));
}

void GlNamesTree::detach(GlContext* gc, GlNamesNode* node) {
  GlNamesBranch* parent = parentOf(node);
  if (!parent) {
    root_ = nullptr;
    return;
  }
  removeChild(parent, node);
  if (parent->childCount > 1) return;

  GlNamesNode* orphan = parent->children[0];
  if (GlNamesBranch* grandparent = parentOf(parent)) {
    GlNamesNode* const* branches = grandparent->children;
    // Picks an adjacent branch: index 0 for a parent at 1, otherwise index 1.
    auto* neighbour = static_cast<GlNamesBranch*>(branches[1] == parent ? branches[0] : branches[1]);
    if (neighbour->childCount == GlNamesBranch::kMostChildren) {
      GlNamesNode* nearest = neighbour->last < orphan->last ? lastChild(neighbour) : neighbour->children[0];
      removeChild(neighbour, nearest);
      addChild(parent, nearest);
      return;
    }
    // This may restructure the levels above and even make the neighbour the root. Adding the
    // orphan afterwards carries its maximum up through whatever ancestors the neighbour then has.
    detach(gc, parent);
    addChild(neighbour, orphan);
  } else {
    root_ = orphan;
    // A null parent marks the root, and the old one is freed below.
    orphan->parent = nullptr;
    --depth_;
  }
  gc->imports.free(gc, parent);
}
