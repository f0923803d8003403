#pragma once

#include <QString>
#include <vector>

#include "chara/psd/psdownedlist.h"

class TPsdFileLayer;
class TPsdFileLayers;
class TPsdFileTree;

// Child nodes in display order (top-most layer first); owns them.
class TPsdFileTrees : public TPsdOwnedList<TPsdFileTree> {
 public:
  // Index of the node of Layer, -1 when none.
  int IndexOfLayer(const TPsdFileLayer* Layer) const;
};

// One node of the layer tree: a layer or folder record, or the root that
// stands for the whole image.
class TPsdFileTree {
 public:
  // -1 for the root, 0 for the image's top-level layers, +1 per folder.
  int Level() const { return FLevel; }
  TPsdFileLayer* Layer() const { return FLayer; }
  TPsdFileTrees& Trees() { return FTrees; }
  const TPsdFileTrees& Trees() const { return FTrees; }
  // The folder nodes above this one, outermost first, the root not included.
  const std::vector<TPsdFileTree*>& Owners() const { return FOwners; }
  bool Visible() const { return FVisible; }
  // Applies the name rules: a "!" layer cannot be hidden; showing a "*"
  // layer hides the other "*" layers of its folder; a shown node inside
  // folders makes its folder visible too.
  void SetVisible(bool Value);
  // The layer's name begins with "!".
  bool IsAlways() const;
  // The layer's name does not begin with "*".
  bool IsMultiSelect() const;
  bool IsChildren() const { return FTrees.Count() > 0; }

  int FLevel = 0;
  TPsdFileLayer* FLayer = nullptr;
  TPsdFileTrees FTrees;
  // The item that shows this node in a layer tree view; not owned.
  void* FNode = nullptr;
  bool FVisible = false;
  int FImageIndex = 0;
  std::vector<TPsdFileTree*> FOwners;
};

// Folders nested deeper than this are refused when the tree is built, so
// no walk over the tree can run out of stack.
constexpr int kMaxFolderDepth = 100;

// Path texts of every record (AnmText, AnmGroup, AnmGroup2), walking the
// records from the top-most with a stack of folder names.
void ComputeLayerPaths(TPsdFileLayers& Layers);
// Builds Root's children from the records: a folder record with a matching
// end record below it becomes a folder node, other folders leaves; records
// of unknown type get no node. EPsdError for folders nested deeper than
// kMaxFolderDepth.
void BuildLayerTree(TPsdFileLayers& Layers, TPsdFileTree& Root);
// For each folder record, the index of its matching end record (-1 when it
// has none); -1 for other records.
std::vector<int> MatchFolderEnds(const TPsdFileLayers& Layers);
