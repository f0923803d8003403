/*
 * Names a costume after the layers switched on against the PSD file's own setting. CostumeAutoName
 * walks the root trees, CollectWords gathers words down each one, and CostumeNameWord trims each
 * layer name.
 */
#include "chara/costumename.h"

#include <QStringList>

#include "chara/psd/psdfilelayer.h"
#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdimage.h"

namespace {

bool IsMark(QChar C) {
  switch (C.unicode()) {
    case u'*':
    case u'!':
    case u'#':
    case u'@':
    case u'+':
    case u'-':
    case u' ':
      return true;
    default:
      return false;
  }
}

void CollectWords(const TPsdFileTree& Node, QStringList& Words) {
  const TPsdFileLayer* layer = Node.Layer();
  // A node without a layer gives no word, but its children are still visited.
  if (layer && !layer->Visible() && Node.Visible()) {
    const QString word = CostumeNameWord(layer->Name());
    if (!word.isEmpty()) Words.append(word);
  }
  for (const TPsdFileTree* child : Node.Trees()) CollectWords(*child, Words);
}

}  // namespace

QString CostumeNameWord(const QString& LayerName) {
  // "*! Hat+" gives "Hat+", as marks go only from the front; "*-" leaves first equal to last, so
  // the word is empty.
  qsizetype first = 0, last = LayerName.size();
  while (first < last && IsMark(LayerName[first])) ++first;
  while (first < last && LayerName[first].unicode() <= 0x20) ++first;
  while (last > first && LayerName[last - 1].unicode() <= 0x20) --last;
  return LayerName.mid(first, last - first);
}

QString CostumeAutoName(const TPSDImage& Image) {
  QStringList words;
  for (const TPsdFileTree* root : Image.Trees()) CollectWords(*root, words);
  return words.join(u' ');
}
