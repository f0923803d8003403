#include "chara/psd/psdfiletree.h"

#include <QStringList>

#include "chara/psd/psderror.h"
#include "chara/psd/psdfilelayer.h"

namespace {

bool NameBeginsWith(const TPsdFileLayer* Layer, QChar Mark) {
  return Layer && Layer->Name().startsWith(Mark);
}

}  // namespace

int TPsdFileTrees::IndexOfLayer(const TPsdFileLayer* Layer) const {
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i]->FLayer == Layer) return i;
  return -1;
}

bool TPsdFileTree::IsAlways() const { return NameBeginsWith(FLayer, u'!'); }

bool TPsdFileTree::IsMultiSelect() const { return !NameBeginsWith(FLayer, u'*'); }

void TPsdFileTree::SetVisible(bool Value) {
  if (IsMultiSelect()) {
    if (!Value && IsAlways()) return;
    FVisible = Value;
    // A layer directly in a top-level folder leaves that folder as it is.
    if (FOwners.size() >= 2) FOwners.back()->SetVisible(true);
    return;
  }
  if (FOwners.empty()) {
    FVisible = Value;
    return;
  }
  TPsdFileTree* folder = FOwners.back();
  for (TPsdFileTree* sibling : folder->FTrees)
    if (sibling != this && sibling->FVisible && sibling->FLevel >= 0 && !sibling->IsAlways() &&
        !sibling->IsMultiSelect())
      sibling->FVisible = false;
  // A shown "*" layer is turned off only by showing another of its group.
  if (Value) FVisible = true;
  folder->SetVisible(true);
}

bool TPsdFileLayer::TreeVisible() const { return FTree && FTree->Visible(); }

void TPsdFileLayer::SetTreeVisible(bool Value) {
  if (FTree) FTree->SetVisible(Value);
}

void ComputeLayerPaths(TPsdFileLayers& Layers) {
  QStringList folders;
  for (int i = Layers.Count() - 1; i >= 0; --i) {
    TPsdFileLayer* layer = Layers[i];
    const int type = layer->FLayerType;
    if (type == 0 || type == 1 || type == 2) {
      QString group;
      for (const QString& name : folders)
        if (!name.isEmpty()) group += name + u'/';
      const QString name = layer->Name();
      layer->FAnmGroup2 = group;
      layer->FAnmText = group + name;
      layer->FAnmGroup = folders.isEmpty() ? name : folders.last();
      if (type != 0) folders.append(name);
    } else if (type == 3 && !folders.isEmpty()) {
      folders.removeLast();
    }
  }
}

std::vector<int> MatchFolderEnds(const TPsdFileLayers& Layers) {
  // Scanning down from a folder, inner folders take the end records below
  // them first: the usual bracket matching, done in one pass from the bottom.
  std::vector<int> match(size_t(Layers.Count()), -1);
  std::vector<int> openEnds;
  for (int i = 0; i < Layers.Count(); ++i) {
    const int type = Layers[i]->FLayerType;
    if (type == 3) {
      openEnds.push_back(i);
    } else if ((type == 1 || type == 2) && !openEnds.empty()) {
      match[size_t(i)] = openEnds.back();
      openEnds.pop_back();
    }
  }
  return match;
}

void BuildLayerTree(TPsdFileLayers& Layers, TPsdFileTree& Root) {
  const std::vector<int> match = MatchFolderEnds(Layers);
  // The folder whose children are being filled; the root's children first.
  std::vector<TPsdFileTree*> folders{&Root};
  std::vector<TPsdFileTree*> owners;
  for (int i = Layers.Count() - 1; i >= 0; --i) {
    TPsdFileLayer* layer = Layers[i];
    const int type = layer->FLayerType;
    if (type == 3) {
      // The current folder is complete. At the top level this ends the
      // building: the records below get no node.
      if (folders.size() == 1) break;
      folders.pop_back();
      owners.pop_back();
      continue;
    }
    if (type != 0 && type != 1 && type != 2) continue;
    TPsdFileTree* node = folders.back()->FTrees.Add();
    node->FLevel = int(folders.size()) - 1;
    node->FLayer = layer;
    node->FVisible = layer->Visible();
    node->FOwners = owners;
    layer->FTree = node;
    if (type != 0 && match[size_t(i)] >= 0) {
      if (int(folders.size()) > kMaxFolderDepth)
        throw EPsdError(
            QStringLiteral(
                "読めない PSD です：レイヤーフォルダーの入れ子が %1 段より深くなっています（レイヤー %2）")
                .arg(kMaxFolderDepth)
                .arg(i));
      folders.push_back(node);
      owners.push_back(node);
    }
  }
}
