/*
 * Finds layers that are mirror variants of one another and switches between them. Parsing copies
 * the tree's shape with parent links, then groups the nodes by path text without its mirror
 * ending. Switching asks the copy whether a variant is shown, reading the live visibility of the
 * source nodes, and then changes those nodes. The copy and the items hold plain pointers into the
 * image's tree, so they must be cleared or parsed again when that tree is replaced.
 */
#include "chara/psd/psdimageflip.h"

#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdimage.h"

namespace {

void CopyTree(const TPsdFileTrees& Source, TPSDFlipTreeNode* Parent,
              std::vector<std::unique_ptr<TPSDFlipTreeNode>>& Into, TPSDFlipTree& Tree) {
  for (TPsdFileTree* node : Source) {
    auto copy = std::make_unique<TPSDFlipTreeNode>();
    copy->FSourceTree = node;
    copy->FParent = Parent;
    copy->FBaseVisible = node->FVisible;
    // The map and the children's FParent keep this raw address; moving the unique_ptr into the
    // list below does not change it.
    Tree.FNodeMap.insert(node, copy.get());
    CopyTree(node->FTrees, copy.get(), copy->FChildren, Tree);
    Into.push_back(std::move(copy));
  }
}

struct TFlipEnding {
  const char16_t* Text;
  int Mode;
};
// Longest first: ":flipxy" also ends in "xy", not in ":flipx".
constexpr TFlipEnding kEndings[] = {{u":flipxy", 3}, {u":flipy", 2}, {u":flipx", 1}};

// Lists parents before their children, in tree order; ParseFromPSD relies on this order when two
// nodes want the same slot.
void Classify(const TPsdFileTrees& List, std::vector<TPsdFileTree*>& Out) {
  for (TPsdFileTree* node : List) {
    if (node->FLayer) Out.push_back(node);
    Classify(node->FTrees, Out);
  }
}

}  // namespace

void TPSDFlipTree::BuildFromPSD(const TPSDImage& Image) {
  Clear();
  CopyTree(Image.Trees(), nullptr, FRoots, *this);
}

void TPSDFlipTree::Clear() {
  FNodeMap.clear();
  FRoots.clear();
}

bool TPSDFlipTree::IsShown(const TPsdFileTree* Tree) const {
  const TPSDFlipTreeNode* node = FindNode(Tree);
  if (!node) return false;
  // A visible layer inside a hidden folder counts as not shown, hence the walk up to the root.
  for (; node; node = node->FParent)
    if (!node->FSourceTree->FVisible) return false;
  return true;
}

void TPSDImageFlipLayerItem::SetTree(int Flip, TPsdFileTree* Tree) {
  if (Flip >= 0 && Flip < 4) FTrees[size_t(Flip)] = Tree;
}

TPsdFileTree* TPSDImageFlipLayerItem::GetTree(int Flip) const {
  return Flip >= 0 && Flip < 4 ? FTrees[size_t(Flip)] : nullptr;
}

int TPSDImageFlipLayerItem::Count() const {
  int count = 0;
  for (TPsdFileTree* tree : FTrees) count += tree ? 1 : 0;
  return count;
}

void TPSDImageFlipLayerItem::Normalize() {
  // Afterwards one node can fill several slots, so Count no longer tells how many variants exist.
  // With "hand" and "hand:flipx", slot 2 becomes the plain node and slot 3 the ":flipx" one.
  if (!FTrees[1]) FTrees[1] = FTrees[0];
  if (!FTrees[2]) FTrees[2] = FTrees[0];
  if (!FTrees[3]) FTrees[3] = FTrees[1] ? FTrees[1] : FTrees[2] ? FTrees[2] : FTrees[0];
}

void TPSDImageFlipLayerItem::ApplyFlip(int Flip) {
  // Without the variant asked for (":flipx" and ":flipy" layers but no
  // plain one) the item keeps the variant it shows rather than vanishing.
  if (Flip < 0 || Flip > 3 || !FTrees[size_t(Flip)]) return;
  bool shown = false;
  // Visibility is read for all slots before any is changed, so an item that is switched off stays
  // off.
  for (TPsdFileTree* tree : FTrees)
    if (tree && FFlipTree && FFlipTree->IsShown(tree)) shown = true;
  if (!shown) return;
  TPsdFileTree* chosen = FTrees[size_t(Flip)];
  for (TPsdFileTree* tree : FTrees) {
    if (!tree) continue;
    tree->SetVisible(false);
    // The rules keep a "!" layer (and a shown "*" one) visible; a variant
    // that is not chosen goes all the same, or both mirror images show.
    if (tree != chosen) tree->FVisible = false;
  }
  chosen->SetVisible(true);
}

void TPSDImageFlipLayer::Clear() {
  FItems.clear();
  FFlipTree.Clear();
}

void TPSDImageFlipLayer::ParseFromPSD(const TPSDImage& Image) {
  Clear();
  FFlipTree.BuildFromPSD(Image);
  std::vector<TPsdFileTree*> nodes;
  Classify(Image.Trees(), nodes);
  QHash<QString, TPSDImageFlipLayerItem*> byBase;
  for (TPsdFileTree* node : nodes) {
    QString base = node->FLayer->FAnmText;
    int mode = 0;
    for (const TFlipEnding& ending : kEndings) {
      const QString text = QString::fromUtf16(ending.Text);
      // The ending must match in case, while the rest of the path is case-folded for the key:
      // "Hand" and "hand:flipx" share one item.
      if (base.endsWith(text)) {
        base.chop(text.size());
        mode = ending.Mode;
        break;
      }
    }
    const QString key = base.toCaseFolded();
    // A new key starts as nullptr, and the reference writes the created item back into the map.
    TPSDImageFlipLayerItem*& item = byBase[key];
    if (!item) {
      FItems.push_back(std::make_unique<TPSDImageFlipLayerItem>());
      item = FItems.back().get();
      item->FBaseName = base;
    }
    // Of two nodes with the same path and ending, the later one takes the slot.
    item->SetTree(mode, node);
  }
  // Must run before Normalize, which would fill the slots of a layer without variants and make it
  // look like a mirror item.
  std::erase_if(FItems,
                [](const std::unique_ptr<TPSDImageFlipLayerItem>& Item) { return Item->Count() < 2; });
  for (const auto& item : FItems) {
    item->Normalize();
    item->FFlipTree = &FFlipTree;
  }
}

void TPSDImageFlipLayer::ApplyFlip(int Flip) {
  if (Flip < 0 || Flip > 3) return;
  // Items run in the order their first node appears in the tree, and each sees the visibility the
  // earlier ones left.
  for (const auto& item : FItems) item->ApplyFlip(Flip);
}
