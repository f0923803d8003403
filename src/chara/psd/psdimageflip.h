#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class TPSDImage;
class TPsdFileTree;
class TPsdFileTrees;

// One node of the copy of the layer tree that mirror switching walks up.
class TPSDFlipTreeNode {
 public:
  TPsdFileTree* FSourceTree = nullptr;
  TPSDFlipTreeNode* FParent = nullptr;
  std::vector<std::unique_ptr<TPSDFlipTreeNode>> FChildren;
  // The source's visibility when the copy was made (right after the load).
  bool FBaseVisible = false;
};

// A copy of the layer tree's shape with a map from layer node to copy.
class TPSDFlipTree {
 public:
  void BuildFromPSD(const TPSDImage& Image);
  void Clear();
  TPSDFlipTreeNode* FindNode(const TPsdFileTree* Tree) const { return FNodeMap.value(Tree, nullptr); }
  // True when Tree and every node above it are visible now.
  bool IsShown(const TPsdFileTree* Tree) const;

  std::vector<std::unique_ptr<TPSDFlipTreeNode>> FRoots;
  QHash<const TPsdFileTree*, TPSDFlipTreeNode*> FNodeMap;
};

// The mirror variants of one layer: slot 0 the plain name, 1 ":flipx",
// 2 ":flipy", 3 ":flipxy".
class TPSDImageFlipLayerItem {
 public:
  // Flip outside 0..3 does nothing.
  void SetTree(int Flip, TPsdFileTree* Tree);
  // Nullptr outside 0..3 or for an empty slot.
  TPsdFileTree* GetTree(int Flip) const;
  // Slots filled.
  int Count() const;
  // Fills empty slots from the plain one (slot 3 from 1, else 2, else 0), so
  // an image that lacks a variant shows the nearest one.
  void Normalize();
  // Shows the variant Flip, hiding the others, when any variant is shown
  // now; an item without that variant stays as it is.
  void ApplyFlip(int Flip);

  QString FBaseName;
  std::array<TPsdFileTree*, 4> FTrees{};
  TPSDFlipTree* FFlipTree = nullptr;
};

// Every mirror item of an image, found from the ":flipx", ":flipy" and
// ":flipxy" endings of the layers' path texts.
class TPSDImageFlipLayer {
 public:
  void ParseFromPSD(const TPSDImage& Image);
  // Flip 0..3; any other value does nothing.
  void ApplyFlip(int Flip);
  void Clear();
  int Count() const { return int(FItems.size()); }
  TPSDImageFlipLayerItem* Items(int Index) const { return FItems[size_t(Index)].get(); }

  std::vector<std::unique_ptr<TPSDImageFlipLayerItem>> FItems;
  TPSDFlipTree FFlipTree;
};
