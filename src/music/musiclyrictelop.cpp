#include "music/musiclyrictelop.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "persistence/exception.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

TMusicLyricTelop::TMusicLyricTelop(QObject* Parent) : TRTTIPersistentIni(Parent) {}

TMusicLyricTelop::~TMusicLyricTelop() = default;

double TMusicLyricTelop::MaxSec() const {
  double last = 0;
  for (const TMusicLyricTelopItem* line : FLines)
    for (const TMusicLyricTelopGroupItem* group : line->Groups()) last = std::max(last, group->EndSec());
  if (FRows.Count() > 0) last += FRows.First()->EndOffset();
  return last + 1;
}

void TMusicLyricTelop::Clear() {
  FRows.Clear();
  FLines.Clear();
  FSyncs.Clear();
  FLyricWorks.Clear();
  FStyles.Clear();
}

bool TMusicLyricTelop::LoadFromFile() {
  Clear();
  FUnreadReason.clear();
  if (Filename().isEmpty() || !QFileInfo::exists(Filename())) return false;
  const QByteArray bytes = ReadWholeFile(Filename());
  try {
    const TStoredItemBudget budget(Filename());  // every level of the file together
    // A UTF-16 mark is read by its mark; anything else is a stored file of
    // ours, where one damaged byte must not turn the rest into code page 932.
    const QString text = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
                             ? DecodeTextDetectEncoding(bytes)
                             : DecodeStoredText(bytes, Filename());
    CheckStoredText(text);
    LoadFromStrings(SplitTextLines(text));
  } catch (const Exception& e) {  // damaged UTF-8, or far too many sections
    Unread().Failed(Filename(), e.Message());
    FUnreadReason = e.Message();
    Clear();
    return true;
  }
  Unread().Read();
  return true;
}

bool TMusicLyricTelop::SaveToFile() {
  Unread().CheckSave(Filename());
  QStringList lines;
  SaveToStrings(lines);
  SaveTextFileUtf8(Filename(), lines, TByteOrderMark::With);
  return true;
}

void TMusicLyricTelop::SaveToStrings(QStringList& Lines) const {
  Lines.append(QStringLiteral("[Base]"));
  FBase.SerializeToStrings(FBase, Lines);
  for (int i = 0; i < FLines.Count(); ++i) {
    Lines.append(u'[' + QString::number(i) + u']');
    FLines.GetLines(i)->SaveToStrings(Lines);
  }
  for (int i = 0; i < FStyles.Count(); ++i) {
    Lines.append(QStringLiteral("[Style_") + QString::number(i) + u']');
    FStyles[i]->SerializeToStrings(*FStyles[i], Lines);
  }
  for (int i = 0; i < FRows.Count(); ++i) {
    Lines.append(QStringLiteral("[Row_") + QString::number(i) + u']');
    FRows[i]->SerializeToStrings(*FRows[i], Lines);
  }
}

void TMusicLyricTelop::LoadFromStrings(const QStringList& Lines) {
  Clear();
  TSectionFileManager sections;
  sections.LoadFromStrings(Lines);
  if (const auto base = sections.GetSection(QStringLiteral("Base")))
    FBase.DeserializeFromStrings(FBase, *base);
  // Every list reads all its numbered sections, past gaps, so that the next
  // save writes back everything that was read.
  for (const TSectionFileManager::TNumbered& line : sections.NumberedSections())
    FLines.AddNew()->LoadFromStrings(*line.Lines);
  for (const TSectionFileManager::TNumbered& style : sections.NumberedSections(QStringLiteral("Style_"))) {
    TMusicLyricTelopConfigStyle* item = FStyles.AddNew();
    item->DeserializeFromStrings(*item, *style.Lines);
  }
  for (const TSectionFileManager::TNumbered& row : sections.NumberedSections(QStringLiteral("Row_"))) {
    TMusicLyricTelopConfigRow* item = FRows.AddNew();
    item->DeserializeFromStrings(*item, *row.Lines);
  }
  if (FStyles.Count() == 0) FStyles.AddNew();
  if (FRows.Count() == 0) FRows.AddNew();
}

void TMusicLyricTelop::UpdateFromLyrics(const QStringList& Lyrics) {
  FLyricWorks.SetLyrics(Lyrics);
  FLines.BuildLyricOccur();
  FLyricWorks.BuildLyricOccur();
  // Each text and occurrence names at most one line, so the merge comes down
  // to: every new line takes the old line of its text and occurrence, or is
  // new; old lines nobody takes are dropped.
  std::vector<std::unique_ptr<TMusicLyricTelopItem>> old = FLines.TakeAll();
  QHash<QString, QHash<int, size_t>> byText;
  for (size_t i = 0; i < old.size(); ++i) byText[old[i]->Lyric()].insert(old[i]->Occur(), i);
  for (const TMusicLyricTelopItem* work : FLyricWorks) {
    std::unique_ptr<TMusicLyricTelopItem> line;
    const auto text = byText.constFind(work->Lyric());
    if (text != byText.cend()) {
      const auto occur = text->constFind(work->Occur());
      if (occur != text->cend()) line = std::move(old[*occur]);
    }
    if (line) {
      line->SetLyricUpdate(false);
    } else {
      line = std::make_unique<TMusicLyricTelopItem>();
      line->SetLyric(work->Lyric());
      line->SetOccur(work->Occur());
      line->SetLyricUpdate(true);
    }
    FLines.Add(std::move(line));
  }
  FLyricWorks.Clear();
  for (TMusicLyricTelopItem* line : FLines)
    if (line->LyricUpdate() || line->Groups().Count() == 0) line->AnalyzeLyricLine();
  RebuildSyncs();
}

void TMusicLyricTelop::RebuildSyncs() {
  FSyncs.Clear();
  for (TMusicLyricTelopItem* line : FLines)
    for (TMusicLyricTelopGroupItem* group : line->Groups()) FSyncs.Add(group);
}

void TMusicLyricTelop::UpdateTime() {
  for (TMusicLyricTelopGroupItem* group : FSyncs) group->UpdateTime();
}

void TMusicLyricTelop::ResetLyricBitmap() {
  for (TMusicLyricTelopItem* line : FLines) line->SetMakedBitmap(false);
}
