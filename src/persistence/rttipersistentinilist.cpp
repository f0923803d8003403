#include "persistence/rttipersistentinilist.h"

#include <algorithm>

#include "persistence/exception.h"
#include "persistence/textfile.h"

TRTTIPersistentIniListBase::~TRTTIPersistentIniListBase() = default;

void TRTTIPersistentIniListBase::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index > Limit)
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

TRTTIPersistentIni* TRTTIPersistentIniListBase::ItemAt(int Index) const {
  CheckIndex(Index, Count() - 1);
  return FItems[size_t(Index)].get();
}

int TRTTIPersistentIniListBase::AppendItem(std::unique_ptr<TRTTIPersistentIni> Item) {
  FItems.push_back(std::move(Item));
  return Count() - 1;
}

void TRTTIPersistentIniListBase::InsertItem(int Index, std::unique_ptr<TRTTIPersistentIni> Item) {
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, std::move(Item));
}

int TRTTIPersistentIniListBase::IndexOfItem(const TRTTIPersistentIni* Item) const {
  if (!Item) return -1;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Item) return int(i);
  return -1;
}

std::unique_ptr<TRTTIPersistentIni> TRTTIPersistentIniListBase::ExtractAt(int Index) {
  CheckIndex(Index, Count() - 1);
  std::unique_ptr<TRTTIPersistentIni> item = std::move(FItems[size_t(Index)]);
  FItems.erase(FItems.begin() + Index);
  return item;
}

void TRTTIPersistentIniListBase::Clear() { FItems.clear(); }

void TRTTIPersistentIniListBase::Delete(int Index) { ExtractAt(Index); }

void TRTTIPersistentIniListBase::Move(int CurIndex, int NewIndex) {
  CheckIndex(NewIndex, Count() - 1);
  std::unique_ptr<TRTTIPersistentIni> item = ExtractAt(CurIndex);
  FItems.insert(FItems.begin() + NewIndex, std::move(item));
}

void TRTTIPersistentIniListBase::Exchange(int Index1, int Index2) {
  if (Index1 == Index2 || Index1 < 0 || Index2 < 0 || Index1 >= Count() || Index2 >= Count()) return;
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

void TRTTIPersistentIniListBase::SortItems(
    const std::function<int(const TRTTIPersistentIni*, const TRTTIPersistentIni*)>& Comparison) {
  // A stable sort stays within the list even when a caller's comparison is not
  // a strict ordering, which std::sort does not promise.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const auto& A, const auto& B) { return Comparison(A.get(), B.get()) < 0; });
}

bool TRTTIPersistentIniListBase::LoadFromFile() {
  QStringList lines;
  if (FFilename.isEmpty() || !LoadTextUtf8OrAnsi(lines, FFilename)) return false;
  LoadFromStrings(lines);
  return true;
}

void TRTTIPersistentIniListBase::SaveToFile() {
  if (FFilename.isEmpty()) return;
  QStringList lines;
  SaveToStrings(lines);
  SaveTextFileUtf8(FFilename, lines, TByteOrderMark::With);
}

QString TRTTIPersistentIniListBase::SerializeToText() const {
  QStringList lines;
  SaveToStrings(lines);
  return JoinTextLines(lines);
}

void TRTTIPersistentIniListBase::DeserializeFromText(const QString& Text) {
  LoadFromStrings(SplitTextLines(Text));
}

void TRTTIPersistentIniListBase::SaveToStrings(QStringList& Dest) const {
  Dest.clear();
  for (size_t i = 0; i < FItems.size(); ++i) {
    Dest.append(QStringLiteral("[%1]").arg(i));
    FItems[i]->SerializeToStrings(*FItems[i], Dest);
  }
}

void TRTTIPersistentIniListBase::LoadFromStrings(const QStringList& Src) {
  Clear();
  QStringList block;
  bool open = false;  // a block holding only empty lines still makes an item
  const auto flush = [&] {
    if (!open) return;
    TRTTIPersistentIni* item = AddNewItem();
    item->DeserializeFromStrings(*item, block);
    block.clear();
    open = false;
  };
  for (const QString& line : Src) {
    // Leading blanks go; trailing ones stay so that a value of one blank
    // reads back as it was written.
    QString content = TrimControlLeft(line);
    if (content.startsWith(u'[')) {
      flush();
      continue;
    }
    if (TrimControl(content).isEmpty()) content.clear();
    block.append(content);
    open = true;
  }
  flush();
}
