/*
 * Loads a layered image and then derives from its tree the things the tool works with: "*" marks
 * where the file has none, the element and part list, and the mirror items. A load clears the
 * derived data, lets the base class read the file, and derives again only when that did not raise.
 * Parts are chosen by name: the index functions turn their numbers into an element and a part
 * name, and SetElementPart searches the tree for them. The result is a change of node visibility,
 * which a later render draws.
 */
#include "chara/psd/psdimageaviutl2.h"

#include <functional>

#include "persistence/textfile.h"

namespace {

QString TrimmedName(const TPsdFileTree* Node) { return TrimControl(Node->FLayer->Name()); }

void MarkLeaves(TPsdFileTrees& List) {
  int leaves = 0;
  for (const TPsdFileTree* node : List) leaves += node->IsChildren() ? 0 : 1;
  if (leaves > 1)
    for (TPsdFileTree* node : List) {
      // Skipping leaves already marked keeps a second run from adding another "*". Only leaves are
      // renamed, so no path text of a deeper node goes stale.
      if (node->IsChildren() || !node->IsMultiSelect()) continue;
      TPsdFileLayer* layer = node->FLayer;
      layer->SetName(u'*' + layer->Name());
      layer->FAnmText = layer->FAnmGroup2 + layer->Name();
    }
  for (TPsdFileTree* node : List) MarkLeaves(node->FTrees);
}

// Which nodes a search mode looks at (and descends into).
bool Considered(const TPsdFileTree* Node, int Mode) {
  // A node that fails here hides its whole subtree from the search, so in mode 0 a match has only
  // visible nodes above it.
  switch (Mode) {
    case 0:
      return Node->FVisible;
    case 1:
      return Node->FVisible || Node->IsMultiSelect();
    default:
      return true;
  }
}

// First node, depth first below Element, named Part (case ignored); it and
// the folders between it and Element are shown, innermost first.
bool ShowNamedPart(TPsdFileTree* Element, const QString& Part) {
  std::vector<TPsdFileTree*> path;
  std::function<bool(TPsdFileTree*)> find = [&](TPsdFileTree* Node) {
    for (TPsdFileTree* child : Node->FTrees) {
      path.push_back(child);
      // The path is left unpopped on success, so it then holds exactly the chain from Element's
      // child down to the match.
      if (TrimmedName(child).compare(Part, Qt::CaseInsensitive) == 0 || find(child)) return true;
      path.pop_back();
    }
    return false;
  };
  // A failed search returns before any visibility is touched, so the caller can go on to another
  // element.
  if (!find(Element)) return false;
  for (auto it = path.rbegin(); it != path.rend(); ++it) (*it)->SetVisible(true);
  return true;
}

// Part components matched level by level below Element; the last one shown.
bool ShowPartPath(TPsdFileTree* Element, const QString& Part) {
  TPsdFileTree* current = Element;
  for (const QString& component : Part.split(u'/')) {
    const QString wanted = TrimControl(component);
    TPsdFileTree* next = nullptr;
    // The first child that matches is final: for "a/b" with two folders "a" and "b" only in the
    // second, the result is false.
    for (TPsdFileTree* child : current->FTrees)
      if (TrimmedName(child).compare(wanted, Qt::CaseInsensitive) == 0) {
        next = child;
        break;
      }
    if (!next) return false;
    current = next;
  }
  current->SetVisible(true);
  return true;
}

// Depth-first search for an element that really holds the part: a node with the right name but no
// such part does not end it. Element names must match in case, part names need not.
bool SearchElement(const TPsdFileTrees& List, int Mode, const QString& Element, const QString& Part) {
  for (TPsdFileTree* node : List) {
    if (!Considered(node, Mode)) continue;
    if (TrimmedName(node) == Element) {
      const bool shown = Part.contains(u'/') ? ShowPartPath(node, Part) : ShowNamedPart(node, Part);
      if (shown) return true;
    }
    if (SearchElement(node->FTrees, Mode, Element, Part)) return true;
  }
  return false;
}

}  // namespace

TPSDImageAviUtl2::TPSDImageAviUtl2() = default;
TPSDImageAviUtl2::~TPSDImageAviUtl2() = default;

void TPSDImageAviUtl2::LoadFromFile(const QString& FileName) {
  ClearDerived();
  TPSDImageAviUtl2Filter::LoadFromFile(FileName);
  DeriveFromTree();
}

void TPSDImageAviUtl2::LoadFromBytes(std::shared_ptr<const TFileBytes> Bytes) {
  ClearDerived();
  TPSDImageAviUtl2Filter::LoadFromBytes(std::move(Bytes));
  DeriveFromTree();
}

void TPSDImageAviUtl2::ClearDerived() {
  // The mirror items point into the tree the load replaces; a load that
  // fails must not leave them behind.
  FFlip.Clear();
  FElements.Clear();
  FElements.FStrings.clear();
}

void TPSDImageAviUtl2::DeriveFromTree() {
  FRendered = false;
  // Marking comes first because it rewrites names and path texts, and the mirror items are grouped
  // by those path texts.
  if (!HasStarLayer()) ApplyVirtualStar();
  FElements.ParseFromPSD(this);
  FFlip.ParseFromPSD(*this);
}

bool TPSDImageAviUtl2::HasStarLayer() const {
  // One "*" anywhere turns the invented marks off for the whole image.
  for (int i = 0; i < FTreeLists.Count(); ++i)
    if (!FTreeLists.GetTrees(i)->IsMultiSelect()) return true;
  return false;
}

void TPSDImageAviUtl2::ApplyVirtualStar() { MarkLeaves(FTrees); }

void TPSDImageAviUtl2::ApplyFlip(int Flip) {
  FFlipMode = Flip;
  FFlip.ApplyFlip(Flip);
}

bool TPSDImageAviUtl2::SetElementPart(const QString& Element, const QString& Part) {
  const QString element = TrimControl(Element);
  const QString part = TrimControl(Part);
  if (part.isEmpty()) return false;
  // Visible nodes win over hidden ones: the whole tree is searched in mode 0 before mode 1 admits
  // more nodes and mode 2 all of them.
  for (int mode = 0; mode < 3; ++mode)
    if (SearchElement(FTrees, mode, element, part)) return true;
  return false;
}

bool TPSDImageAviUtl2::SetElementPartIndex(int Index) {
  QString element, part;
  if (!FElements.IndexToElementPartName(Index, element, part) || element.isEmpty() || part.isEmpty())
    return false;
  return SetElementPart(element, part);
}

bool TPSDImageAviUtl2::SetElementIndexPartIndex(int ElementIndex, int Part) {
  if (Part < 1 || ElementIndex < 0 || ElementIndex >= FElements.Count()) return false;
  const TPSDElementItem* item = FElements.Items(ElementIndex);
  if (Part > item->Parts().Count()) return false;
  // Part 1 is item 0. Only the names are passed on, so with equal names the search order decides
  // which node is shown.
  return SetElementPart(item->Name(), item->Parts().Items(Part - 1)->Name());
}
