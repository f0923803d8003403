#pragma once

#include <QString>
#include <vector>

class TPsdFileTree;
class TPsdFileTrees;

// Every node of a layer tree in one list (not owning), in the order the
// visibility string numbers them: for each list of siblings, from its last
// node to its first, the node's children (the same way) and then the node,
// so the root comes last. For a well-formed PSD that is the record order
// without the end-of-folder records, then the root.
class TPsdFileTreeExs {
 public:
  // Refills the list from the tree whose root list is Roots.
  void Build(const TPsdFileTrees& Roots);
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  TPsdFileTree* GetTrees(int Index) const { return FItems[size_t(Index)]; }

  // The visibility as text over kVisibleStringAlphabet: mirror mode, the
  // node count in three 6-bit groups (low first), then six nodes per
  // character, the first node in the highest bit. Empty for no nodes.
  QString VisibleString() const;
  // Applies a text made by VisibleString, also one made for an image with up
  // to twice as many nodes: sets the mirror mode, then the nodes it covers
  // (plain writes, no name rules). A text of four characters or fewer, or
  // with a character outside the alphabet, changes nothing; a count of 0 or
  // above twice the node count changes only the mirror mode.
  void SetVisibleString(const QString& Text);

  int FFlipMode = 0;

 private:
  std::vector<TPsdFileTree*> FItems;
};

inline constexpr char16_t kVisibleStringAlphabet[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
