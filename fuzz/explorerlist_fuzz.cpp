// Feeds arbitrary bytes, as a folder's entry list file, to the picture and
// sound lists. Properties: no crash or hang; a file read by the picture list,
// written, read and written by the sound list and read by the picture list
// again keeps every picture value and every line of keys neither kind has
// (no kind loses another's settings), and a second such turn changes nothing
// more; a merge leaves only listed paths. A file that cannot be read
// (damaged UTF-8) is refused by the next save and stays byte for byte.
#include <QSet>
#include <QTemporaryDir>

#include "explorer/explorerfilelist.h"
#include "fuzzcheck.h"
#include "persistence/propertytext.h"
#include "persistence/textfile.h"

namespace {

template <class TList>
QString Text(TList& List) {
  return List.SerializeToText();
}

// The items' own keys only.
template <class TList>
QStringList OwnLines(TList& List) {
  QStringList lines;
  for (int i = 0; i < List.Count(); ++i) {
    lines << QStringLiteral("[%1]").arg(i);
    WritePropertyLines(*List[i], lines);
  }
  return lines;
}

QString KeyOf(const QString& Line) { return TrimControl(Line.left(Line.indexOf(u'='))).toLower(); }

// Reads File as pictures, then as sounds, writing after each; the pictures
// as read at the end.
void SoundTurn(const QString& File, TExplorerFilePictureList& Result) {
  TExplorerFileSoundList sounds;
  sounds.SetFilename(File);
  sounds.LoadFile();
  sounds.SaveToFile();
  Result.SetFilename(File);
  Result.LoadFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("20250101000000000.Ini"));
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  SaveWholeFile(file, bytes);

  TExplorerFilePictureList pictures;
  pictures.SetFilename(file);
  if (!pictures.LoadFile()) {
    CheckSaveRefusedAndFileKept([&] { pictures.SaveToFile(); }, file, bytes);
    return 0;
  }
  pictures.SaveToFile();

  TExplorerFilePictureList again;
  SoundTurn(file, again);
  Check(again.Count() == pictures.Count());
  Check(OwnLines(again) == OwnLines(pictures));
  QSet<QString> soundKeys;
  for (const QMetaProperty& property : StoredProperties(TExplorerFileSoundItem::staticMetaObject))
    soundKeys.insert(QString::fromLatin1(property.name()).toLower());
  for (int i = 0; i < pictures.Count(); ++i)
    for (const QString& line : pictures[i]->ForeignLines())
      Check(soundKeys.contains(KeyOf(line)) || again[i]->ForeignLines().contains(line));
  // A file written by another kind is written once more in this kind's order.
  again.SaveIfChanged();
  Check(!again.SaveIfChanged());
  const QString settled = Text(again);
  again.SaveToFile();
  TExplorerFilePictureList twice;
  SoundTurn(file, twice);
  Check(Text(twice) == settled);

  // Every second path stays listed, in reverse, plus one new path.
  QStringList listing;
  for (int i = again.Count() - 1; i >= 0; i -= 2) listing << again[i]->FileName();
  listing << QStringLiteral("/fuzz/new entry.png");
  QSet<QString> unique(listing.cbegin(), listing.cend());
  const int stored = again.Count();
  again.AddFiles(listing);
  Check(again.Count() <= stored + 1);
  for (int i = 0; i < again.Count(); ++i) Check(unique.contains(again[i]->FileName()));
  Check(again.IndexOfFileName(QStringLiteral("/fuzz/new entry.png")) >= 0);
  return 0;
}
