// The 2-3 tree behind a names array. Its leaves are disjoint ranges of names, in order, so its size follows
// the number of ranges and not the number of names.
#pragma once

#include <GL/gl.h>

struct GlContext;
struct GlNamesBranch;
struct GlNamesRecord;

struct GlNamesNode {
  GlNamesNode* parent;  // A branch. In a spare node, the next spare.
  GLuint last;          // The largest name in or below this node.
};

struct GlNamesLeaf : GlNamesNode {
  GLuint first;
  GlNamesRecord** slots;  // One for each name of a bound range; null for a range that is only reserved.

  GLuint size() const { return last - first + 1; }
  bool bound() const { return slots != nullptr; }
  bool contains(GLuint name) const { return first <= name && name <= last; }
  GlNamesRecord*& slot(GLuint name) const { return slots[name - first]; }
};

// Changes take their nodes from a stock that is filled beforehand, so that none can fail half-way.
class GlNamesTree {
 public:
  // Stocks enough nodes for two insertions. False when memory is exhausted.
  bool restock(GlContext* gc);

  // Frees the stock. The tree must be empty.
  void freeStock(GlContext* gc);

  // The leaf that holds the name, or else the first one above it, or null.
  GlNamesLeaf* atOrAfter(GLuint name) const;
  GlNamesLeaf* find(GLuint name) const;
  GlNamesLeaf* after(const GlNamesLeaf* leaf) const;

  // The range must not overlap any other.
  GlNamesLeaf* insert(GLuint first, GLuint last, GlNamesRecord** slots = nullptr);
  void setLast(GlNamesLeaf* leaf, GLuint last);

  // Frees the leaf and its slots, but does not touch the records in them.
  void erase(GlContext* gc, GlNamesLeaf* leaf);

 private:
  struct Stock {
    GlNamesNode* top;
    int count;

    bool fill(GlContext* gc, int wanted, unsigned nodeBytes);
    GlNamesNode* take();
  };

  GlNamesLeaf* descend(GLuint name) const;
  GlNamesBranch* newBranch(GlNamesNode* a, GlNamesNode* b);
  void attachBeside(GlNamesNode* sibling, GlNamesNode* node);
  void detach(GlContext* gc, GlNamesNode* node);

  GlNamesNode* root_ = nullptr;
  int depth_ = 0;  // Levels of branches above the leaves.
  Stock spareBranches_ = {};
  Stock spareLeaves_ = {};
};
