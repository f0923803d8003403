/*
 * Finds the elements and parts of a character in the marks its PSD layer paths carry, and answers
 * lookups on the result. ParseFromPSD flattens the layer tree into FStrings, then reads each path
 * text and files a part under an element. A part's position in FStrings becomes its
 * ElementPartIndex, the key IndexToElementPartName searches by, so a change to the walk order
 * renumbers the parts.
 */
#include "chara/psd/psdelementlist.h"

#include "chara/psd/psdimage.h"
#include "persistence/textfile.h"

namespace {

// Siblings go from last to first, each followed at once by its own subtree. A node without a layer
// still takes an entry, so positions count nodes, not layers.
void WalkPreOrder(const TPsdFileTrees& List, std::vector<std::pair<QString, const TPsdFileLayer*>>& Out) {
  for (int i = List.Count() - 1; i >= 0; --i) {
    const TPsdFileTree* node = List[i];
    Out.push_back({node->FLayer ? node->FLayer->FAnmText : QString(), node->FLayer});
    WalkPreOrder(node->FTrees, Out);
  }
}

// Before is exclusive: the component count searches them all, a part's index only those ahead of
// it.
int LastIndexContaining(const QStringList& Components, QChar Mark, int Before) {
  for (int i = Before - 1; i >= 0; --i)
    if (Components[i].contains(Mark)) return i;
  return -1;
}

}  // namespace

int TPSDElementParts::IndexOfName(const QString& AName) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Name().compare(AName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString PartRowCaption(const TListBoxRTTIList<TPSDElementPart>& Parts, int Index) {
  if (Index < 0 || Index >= Parts.Count()) return QString();
  const TPSDElementPart* part = Parts.Items(Index);
  const QString caption = part->Caption();
  bool shared = false;
  for (int i = 0; i < Parts.Count() && !shared; ++i)
    shared = i != Index && Parts.Items(i)->Caption() == caption;
  if (!shared) return caption;
  // The part's name ends with the component that holds the part's mark;
  // whatever the layer's path has below that component is the layer itself.
  const QStringList path = part->LayerName().split(u'/');
  const QString last = part->Name().split(u'/').constLast().trimmed();
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (path[i].trimmed().compare(last, Qt::CaseInsensitive) != 0) continue;
    const QString below = path.mid(i + 1).join(u'/');
    return below.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, below);
  }
  return caption;
}

bool TPSDElementItem::IsElementPartEnable() const {
  for (const TPSDElementPart* part : FParts)
    if (part->ElementPartIndex() == 0) return false;
  return true;
}

bool TPSDElementList::IsElementPartEnable() const {
  for (const TPSDElementItem* item : *this)
    if (!item->IsElementPartEnable()) return false;
  return true;
}

bool TPSDElementList::ParseFromPSD(const TPSDImage* Image) {
  if (!Image) return false;
  FStrings.clear();
  WalkPreOrder(Image->Trees(), FStrings);
  bool found = false;
  // Going backwards adds the entries inside a folder before the folder's own, while k stays the
  // pre-order position.
  for (int k = int(FStrings.size()) - 1; k >= 0; --k) {
    const QString text = TrimControl(FStrings[size_t(k)].first);
    const TPsdFileLayer* layer = FStrings[size_t(k)].second;
    if (text.isEmpty() || !layer || !text.contains(u'/')) continue;
    const QStringList components = text.split(u'/');
    const int part = LastIndexContaining(components, u'*', int(components.size()));
    // Covers both no "*" at all (-1) and a "*" in the first component, which has nothing before it
    // to be the element.
    if (part <= 0) continue;
    int element = LastIndexContaining(components, u'!', part);
    if (element < 0) element = part - 1;
    const QString elementName = components[element];
    if (elementName.isEmpty()) continue;
    QString partName;
    for (int i = element + 1; i <= part; ++i) {
      if (components[i].isEmpty()) continue;
      if (!partName.isEmpty()) partName += u'/';
      partName += components[i];
    }
    if (partName.isEmpty()) continue;
    TPSDElementItem* item = nullptr;
    for (TPSDElementItem* candidate : *this)
      if (candidate->Name().compare(elementName, Qt::CaseInsensitive) == 0) {
        item = candidate;
        break;
      }
    if (!item) {
      item = AddNew();
      item->SetName(elementName);
      item->SetCaption(elementName);
    }
    TPSDElementPart* entry = item->Parts().AddNew();
    entry->SetName(partName);
    entry->SetCaption(partName);
    entry->SetLayerName(text);
    entry->SetLayerIndex(layer->Index());
    entry->SetElementPartIndex(k);
    found = true;
  }
  return found;
}

// Element and Part are written only on a match.
bool TPSDElementList::IndexToElementPartName(int Index, QString& Element, QString& Part) const {
  for (const TPSDElementItem* item : *this)
    for (const TPSDElementPart* part : item->Parts())
      if (part->ElementPartIndex() == Index) {
        Element = item->Name();
        Part = part->Name();
        return true;
      }
  return false;
}
