// Trees whose nodes carry their first face numbers, and the one such tree that the kernel keeps between calls.
//
// On a fresh tree faces are numbered through the whole solid. On the saved tree every operand starts at 2, as the keys
// in the labels of a branch form do. A solid is served the saved tree for as long as its `UpToDate` bit is clear.
#pragma once

#include "history/logical.h"
#include "history/trees/node.h"

namespace yelt {

/// Turns face counts into first face numbers, from 1 at the root. Fails with 530 past 32767.
YELT_ROUTINE int sojarb(HistoryNodeRecord* tree, int& error);
/// Numbers each child of the root on its own, starting at 2.
YELT_ROUTINE int sojar0(HistoryNodeRecord* tree, int& error);

/// `sogarb`, with the face counts of the primitives cleared outside the solids that are up to date.
YELT_ROUTINE int souarb(const Element& element, const void* base, const void* sameBase, WorkArrayDescriptor& tree,
                        const LevelSet& hiddenLevels, const int& unused, const int& unusedToo,
                        const LogicalByte& renumber, const LogicalByte& allParents, const int& selection,
                        const LogicalByte& expandMacros, int& error);

// The next two overwrite the descriptor with a new array (see nodesOf and ScopedTree), which the caller releases.
// A failure leaves no array.

/// The numbered tree of a solid's operands: its part of the saved tree if that applies, else a fresh one.
YELT_ROUTINE int sovarb(const Element& solid, const void* base, const void* sameBase, WorkArrayDescriptor& tree,
                        int& error);

namespace TreeMode {
inline constexpr int Fresh = 1;  ///< of all the parents, with macros expanded
inline constexpr int Saved = 2;  ///< as `sovarb` gives it
}  // namespace TreeMode

/// The numbered tree that paths are followed in.
YELT_ROUTINE int sogpth(const int& mode, const Element& solid, const void* base, const void* sameBase,
                        WorkArrayDescriptor& tree, int& error);

/// The branch form of a leaf (above 0) or of minus a triple number; 0 when there is none, or it has no pieces.
YELT_ROUTINE void soupfd(const Element& solid, const int& branch, Element& form, int& error);

/// Finds a branch's form and, when there is one, saves the solid's tree and clears its `UpToDate` bit. The tree saved
/// before must have been released. Returns 0 also on failure.
YELT_ROUTINE int soloso(const Element& solid, const int& branch, Element& form, int& error);

namespace SavedTreeAccess {
inline constexpr int Fetch = 1;
inline constexpr int Store = 2;
}  // namespace SavedTreeAccess

/// Copies the descriptor of the saved tree, an array of `data`, out or in.
YELT_ROUTINE int soqarb(const int& access, WorkArrayDescriptor& tree);

/// Sets the solid's `UpToDate` bit again. Returns 0 also on failure.
YELT_ROUTINE int solocl(const Element& solid, const int& unused, int& error);

/// Releases the saved tree, if there is one.
inline void releaseSavedTree() {
  WorkArrayDescriptor tree;
  soqarb(SavedTreeAccess::Fetch, tree);
  if (tree.handle == 0) return;
  platform::detes64(tree.handle);
  tree = {0, 0, 0, 0, 0};
  soqarb(SavedTreeAccess::Store, tree);
}

/// The span of one local resolution: from `soloso` to the release of the saved tree and `solocl`.
class SavedTreeScope {
 public:
  /// The form is 0 when the branch has none; the error word is that of `soloso`.
  SavedTreeScope(Element solid, int branch, int& error) : solid_(solid) { soloso(solid, branch, form_, error); }
  SavedTreeScope(const SavedTreeScope&) = delete;
  SavedTreeScope& operator=(const SavedTreeScope&) = delete;
  ~SavedTreeScope() { close(); }

  Element form() const { return form_; }

  /// Ends the scope early, and gives the error word of `solocl`.
  int close() {
    int error = 0;
    if (solid_ == 0) return error;
    releaseSavedTree();
    solocl(std::exchange(solid_, 0), 0, error);
    return error;
  }

 private:
  Element solid_;
  Element form_ = 0;
};

}  // namespace yelt
