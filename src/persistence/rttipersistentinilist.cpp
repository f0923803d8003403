#include "persistence/rttipersistentinilist.h"

#include <QFileInfo>
#include <algorithm>

#include "persistence/exception.h"
#include "persistence/storeditemlimit.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

// Gathers the "[n]" list text into blocks and makes one item per block. Every
// line whose trimmed text starts with "[" ends a block; the number is not read.
class TListBlockReader {
 public:
  explicit TListBlockReader(std::function<TRTTIPersistentIni*()> AddNew) : FAddNew(std::move(AddNew)) {}

  void Line(QStringView Line) {
    // Leading blanks go; trailing ones stay so that a value of one blank
    // reads back as it was written. A line of blanks is an empty line.
    qsizetype begin = 0;
    while (begin < Line.size() && Line[begin].unicode() <= 0x20) ++begin;
    if (begin < Line.size() && Line[begin] == u'[') {
      Finish();
      return;
    }
    FBlock.append(Line.sliced(begin).toString());
    FOpen = true;
  }

  // Makes the item of the block read so far; a block of empty lines still
  // makes one, with its constructor's defaults.
  void Finish() {
    if (!FOpen) return;
    CountStoredItems(1, ++FItems);
    TRTTIPersistentIni* item = FAddNew();
    item->DeserializeFromStrings(*item, FBlock);
    FBlock.clear();
    FOpen = false;
  }

 private:
  std::function<TRTTIPersistentIni*()> FAddNew;
  QStringList FBlock;
  bool FOpen = false;
  qsizetype FItems = 0;
};

}  // namespace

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
  ++FChangeCount;
  return Count() - 1;
}

void TRTTIPersistentIniListBase::InsertItem(int Index, std::unique_ptr<TRTTIPersistentIni> Item) {
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, std::move(Item));
  ++FChangeCount;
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
  ++FChangeCount;
  return item;
}

void TRTTIPersistentIniListBase::KeepItems(const std::function<bool(TRTTIPersistentIni*)>& Keep) {
  size_t kept = 0;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (!Keep(FItems[i].get())) continue;
    if (kept != i) FItems[kept] = std::move(FItems[i]);  // frees a refused item standing there
    ++kept;
  }
  FItems.resize(kept);
  ++FChangeCount;
}

void TRTTIPersistentIniListBase::Clear() {
  FItems.clear();
  ++FChangeCount;
}

void TRTTIPersistentIniListBase::Delete(int Index) { ExtractAt(Index); }

void TRTTIPersistentIniListBase::Move(int CurIndex, int NewIndex) {
  CheckIndex(NewIndex, Count() - 1);
  std::unique_ptr<TRTTIPersistentIni> item = ExtractAt(CurIndex);
  FItems.insert(FItems.begin() + NewIndex, std::move(item));
  ++FChangeCount;
}

void TRTTIPersistentIniListBase::Exchange(int Index1, int Index2) {
  if (Index1 == Index2 || Index1 < 0 || Index2 < 0 || Index1 >= Count() || Index2 >= Count()) return;
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
  ++FChangeCount;
}

void TRTTIPersistentIniListBase::SortItems(
    const std::function<int(const TRTTIPersistentIni*, const TRTTIPersistentIni*)>& Comparison) {
  // A stable sort stays within the list even when a caller's comparison is not
  // a strict ordering, which std::sort does not promise.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const auto& A, const auto& B) { return Comparison(A.get(), B.get()) < 0; });
  ++FChangeCount;
}

bool TRTTIPersistentIniListBase::LoadFromFile() {
  if (FFilename.isEmpty() || !QFileInfo::exists(FFilename)) return false;
  // Decoded whole and read line by line in place: a list of every line of a
  // large file first costs more than reading the items.
  try {
    const TStoredItemBudget budget(FFilename);
    const QString text = DecodeStoredText(ReadWholeFile(FFilename), FFilename);
    CheckStoredText(text);  // refused before the list changes
    ReadText(text);
  } catch (const Exception& e) {
    FUnread.Failed(FFilename, e.Message());
    return false;
  }
  FUnread.Read();
  return true;
}

void TRTTIPersistentIniListBase::SaveToFile() {
  if (FFilename.isEmpty()) return;
  FUnread.CheckSave(FFilename);
  SaveWholeFile(FFilename, FileBytes());
}

QByteArray TRTTIPersistentIniListBase::FileBytes() const {
  QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF");
  bytes.reserve(EstimatedTextSize() * 3 / 2);  // mostly ASCII; UTF-8 grows Japanese text by half
  ForEachListLine([&](const QString& Line) {
    bytes += Line.toUtf8();
    bytes += "\r\n";
  });
  return bytes;
}

QString TRTTIPersistentIniListBase::SerializeToText() const {
  QString text;
  text.reserve(EstimatedTextSize());
  ForEachListLine([&](const QString& Line) {
    text += Line;
    text += QLatin1String("\r\n");
  });
  return text;
}

// Large lists are written item by item into one buffer reserved up front: a
// list of every line first, or a buffer grown step by step, costs as much
// again in copies and fresh pages as the writing itself.
void TRTTIPersistentIniListBase::ForEachListLine(const std::function<void(const QString&)>& Sink) const {
  QStringList lines;
  for (size_t i = 0; i < FItems.size(); ++i) {
    lines.clear();
    FItems[i]->SerializeToStrings(*FItems[i], lines);
    Sink(u'[' + QString::number(i) + u']');
    for (const QString& line : lines) Sink(line);
  }
}

qsizetype TRTTIPersistentIniListBase::EstimatedTextSize() const {
  if (FItems.empty()) return 0;
  QStringList lines;
  FItems.front()->SerializeToStrings(*FItems.front(), lines);
  qsizetype first = 8;
  for (const QString& line : lines) first += line.size() + 2;
  return first * qsizetype(FItems.size()) * 9 / 8;
}

void TRTTIPersistentIniListBase::DeserializeFromText(const QString& Text) { ReadText(Text); }

void TRTTIPersistentIniListBase::SaveToStrings(QStringList& Dest) const {
  Dest.clear();
  ForEachListLine([&](const QString& Line) { Dest.append(Line); });
}

void TRTTIPersistentIniListBase::LoadFromStrings(const QStringList& Src) {
  TListBlockReader reader([this] { return AddNewItem(); });
  Clear();
  for (const QString& line : Src) reader.Line(line);
  reader.Finish();
}

void TRTTIPersistentIniListBase::ReadText(QStringView Text) {
  // Line by line over the text: a list of every line of a large file first
  // costs more than reading the items.
  TListBlockReader reader([this] { return AddNewItem(); });
  Clear();
  qsizetype start = 0;
  const qsizetype n = Text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text[i];
    if (c != u'\r' && c != u'\n') continue;
    reader.Line(Text.sliced(start, i - start));
    if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) reader.Line(Text.sliced(start));
  reader.Finish();
}
