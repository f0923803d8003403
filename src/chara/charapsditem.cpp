/*
 * Reads and writes costumes as nested section text. Saving works from the inside out: each
 * settings object becomes property lines, the costume gathers these into named sections, and the
 * list wraps each costume's text in a numbered one. Loading takes the levels apart in the opposite
 * order. The list reads into separate costumes and adds them only once the whole file has been
 * read. FReadFailed remembers a failed read and blocks saving until a load succeeds or the file
 * name changes.
 */
#include "chara/charapsditem.h"

#include <QFileInfo>

#include "persistence/exception.h"
#include "persistence/sectionfilemanager.h"
#include "persistence/storeditemlimit.h"
#include "persistence/textfile.h"

namespace {

// A costume takes some 6.5 KB while it is read, and a costume file holds a
// handful of sections per costume: 20,000 sections are thousands of
// costumes, and at most about 130 MB.
constexpr qsizetype kMaxCostumeFileItems = 20000;

// The costume file nests three section files: costumes in "[n]", the
// settings of one costume in "{name}", its animations in "<n>". A property
// line never starts with a bracket, so the levels cannot be mistaken.
const QString kCostumeLeft = QStringLiteral("[");
const QString kCostumeRight = QStringLiteral("]");
const QString kPartLeft = QStringLiteral("{");
const QString kPartRight = QStringLiteral("}");

QStringList PropertyLines(const TRTTIPersistentIni& Object) {
  QStringList lines;
  Object.SerializeToStrings(lines);
  return lines;
}

// Applies the section Name to Object when the text has it.
void ReadSection(const TSectionFileManager& Sections, const QString& Name, TRTTIPersistentIni& Object) {
  if (const std::optional<QStringList> lines = Sections.GetSection(Name))
    Object.DeserializeFromStrings(*lines);
}

}  // namespace

TCharaPSDItem::TCharaPSDItem(QObject* Parent) : ThumbnailScaleItem(Parent) {}

TCharaPSDItem::~TCharaPSDItem() = default;

void TCharaPSDItem::Assign(const TRTTIPersistent* Source) {
  ThumbnailScaleItem::Assign(Source);
  const auto* source = qobject_cast<const TCharaPSDItem*>(Source);
  // The cast gives null for a source of another class, which then contributes only what the base
  // class copied. Assigning a costume to itself also ends here, before the settings are touched.
  if (!source || source == this) return;
  FBase.Assign(&source->FBase);
  FEyeSyncBlink.Assign(&source->FEyeSyncBlink);
  FLipSyncTalk.Assign(&source->FLipSyncTalk);
  FLipSyncSong.Assign(&source->FLipSyncSong);
  FDress.Assign(&source->FDress);
  FAnimes.Assign(source->FAnimes);
}

namespace {

// The sections a costume's own file holds, in file order.
void AddSettingsSections(const TCharaPSDItem& Item, TSectionFileManager& Sections) {
  Sections.AddSection(QStringLiteral("Root"), PropertyLines(Item));
  Sections.AddSection(QStringLiteral("Base"), PropertyLines(Item.Base()));
  Sections.AddSection(QStringLiteral("EyeSyncBlink"), PropertyLines(Item.EyeSyncBlink()));
  Sections.AddSection(QStringLiteral("LipSyncTalk"), PropertyLines(Item.LipSyncTalk()));
  Sections.AddSection(QStringLiteral("LipSyncSong"), PropertyLines(Item.LipSyncSong()));
}

// The names have to match those in AddSettingsSections: ReadSection passes over a missing section
// without an error, so a name changed on one side only would silently leave that object unread.
void ReadSettingsSections(const TSectionFileManager& Sections, TCharaPSDItem& Item) {
  ReadSection(Sections, QStringLiteral("Root"), Item);
  ReadSection(Sections, QStringLiteral("Base"), Item.Base());
  ReadSection(Sections, QStringLiteral("EyeSyncBlink"), Item.EyeSyncBlink());
  ReadSection(Sections, QStringLiteral("LipSyncTalk"), Item.LipSyncTalk());
  ReadSection(Sections, QStringLiteral("LipSyncSong"), Item.LipSyncSong());
}

}  // namespace

void TCharaPSDItem::SaveToStrings(QStringList& ts) const {
  TSectionFileManager sections;
  sections.SetBrackets(kPartLeft, kPartRight);
  AddSettingsSections(*this, sections);
  sections.AddSection(QStringLiteral("Dress"), PropertyLines(FDress));
  // The animations become a text of their own first, so their "<0>", "<1>" headers travel as
  // ordinary lines inside "Anime".
  QStringList animes;
  FAnimes.SaveToStrings(animes);
  sections.AddSection(QStringLiteral("Anime"), animes);
  sections.SaveToStrings(ts);
}

void TCharaPSDItem::LoadFromStrings(const QStringList& ts) {
  TSectionFileManager sections;
  sections.SetBrackets(kPartLeft, kPartRight);
  sections.LoadFromStrings(ts);
  ReadSettingsSections(sections, *this);
  ReadSection(sections, QStringLiteral("Dress"), FDress);
  // Reading twice into one costume would double its animations; ReadCostumes avoids that by
  // starting each from a new object.
  if (const std::optional<QStringList> animes = sections.GetSection(QStringLiteral("Anime")))
    FAnimes.LoadFromStrings(*animes);
}

bool TCharaPSDItem::LoadFromFile() {
  if (Filename().isEmpty() || !QFileInfo::exists(Filename())) return false;
  // A named local, so that it lasts until the method returns and covers the reading below.
  const TStoredItemBudget budget(Filename(), kMaxCostumeFileItems);
  TSectionFileManager sections;
  sections.SetBrackets(kPartLeft, kPartRight);
  sections.LoadFromFile(Filename());
  ReadSettingsSections(sections, *this);
  return true;
}

bool TCharaPSDItem::SaveToFile() {
  TSectionFileManager sections;
  sections.SetBrackets(kPartLeft, kPartRight);
  AddSettingsSections(*this, sections);
  sections.SaveToFile(Filename());
  return true;
}

void TCharaPSDList::SetFileName(const QString& Value) {
  // The failure belongs to one file: setting the same name again keeps the block, another name
  // lifts it. The comparison has to come before SetFilename, after which the two names would be
  // equal.
  if (Value != Filename()) FReadFailed = false;
  SetFilename(Value);
}

namespace {

std::vector<std::unique_ptr<TCharaPSDItem>> ReadCostumes(const TSectionFileManager& Sections) {
  std::vector<std::unique_ptr<TCharaPSDItem>> items;
  // By number, not in file order, and past gaps: a save writes back every
  // costume it read.
  for (const TSectionFileManager::TNumbered& section : Sections.NumberedSections()) {
    items.push_back(std::make_unique<TCharaPSDItem>());
    items.back()->LoadFromStrings(*section.Lines);
  }
  return items;
}

}  // namespace

std::vector<std::unique_ptr<TCharaPSDItem>> TCharaPSDList::ReadSectionStrings(const QStringList& Lines) {
  TSectionFileManager sections;
  sections.SetBrackets(kCostumeLeft, kCostumeRight);
  sections.LoadFromStrings(Lines);
  return ReadCostumes(sections);
}

QStringList TCharaPSDList::SaveToSectionStrings() const {
  TSectionFileManager sections;
  sections.SetBrackets(kCostumeLeft, kCostumeRight);
  // Sections are numbered by position, so a file that held "[0]", "[2]" and "[5]" is written back
  // as "[0]", "[1]" and "[2]".
  for (int i = 0; i < Count(); ++i) {
    // A fresh list for each costume, because SaveToStrings appends; a shared one would repeat
    // costume 0 inside section 1.
    QStringList costume;
    Items(i)->SaveToStrings(costume);
    sections.AddSection(QString::number(i), costume);
  }
  QStringList lines;
  sections.SaveToStrings(lines);
  return lines;
}

bool TCharaPSDList::LoadFromFile() {
  // A missing file does not count as a failed read, and FReadFailed stays as it was.
  if (Filename().isEmpty() || !QFileInfo::exists(Filename())) return false;
  std::vector<std::unique_ptr<TCharaPSDItem>> items;
  try {
    const TStoredItemBudget budget(Filename(), kMaxCostumeFileItems);
    TSectionFileManager sections;
    sections.SetBrackets(kCostumeLeft, kCostumeRight);
    sections.LoadFromFile(Filename());
    items = ReadCostumes(sections);
  } catch (...) {
    // Whatever the exception, the flag is set and the error passed on, so the caller still learns
    // of it while the file is protected from a later SaveToFile.
    FReadFailed = true;
    throw;
  }
  FReadFailed = false;
  // The list takes over each costume. Those already in it stay in front, so a caller that wants
  // only the file's costumes clears the list first, as LoadCharaPSD does.
  for (auto& item : items) Add(std::move(item));
  return true;
}

void TCharaPSDList::SaveToFile() {
  // A list without a file name is skipped silently, before the check for a failed read.
  if (Filename().isEmpty()) return;
  if (FReadFailed)
    throw EFileError(QStringLiteral("立ち絵のファイル「%"
                                    "1」は読み込めなかったため、上書きせずそのままにしました。ファイルを直す"
                                    "か移してから開き直してください")
                         .arg(Filename()));
  SaveTextFileUtf8(Filename(), SaveToSectionStrings(), TByteOrderMark::With);
}
