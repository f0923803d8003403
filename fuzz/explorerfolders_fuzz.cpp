// Feeds arbitrary bytes, as "Folders.ini", to the folder table. Properties:
// no crash or hang; once every folder of the table has been looked up, each
// has a list file name of the tool's own form and no two share one; written
// and read again the table stays the same. A file that cannot be read
// (damaged UTF-8) is refused by the next save and stays byte for byte.
#include <QDateTime>
#include <QSet>
#include <QTemporaryDir>

#include "explorer/explorerfolderlist.h"
#include "explorer/explorerpath.h"
#include "fuzzcheck.h"
#include "persistence/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Folders.ini"));
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  SaveWholeFile(file, bytes);

  TExplorerFolderList folders;
  folders.SetFilename(file);
  if (!folders.LoadFromFile()) {
    CheckSaveRefusedAndFileKept([&] { folders.SaveToFile(); }, file, bytes);
    return 0;
  }
  const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5));
  for (int i = 0; i < folders.Count(); ++i) {
    const QString folder = folders.GetFolders(i)->FolderName();
    Check(folder.isEmpty() || NormalFolderPath(folder) == folder);
    TExplorerFolderItem* found = folders.FindOrAddFolder(folder, now);
    Check(folder.isEmpty() ? found == nullptr : found != nullptr);
  }
  // Entries that name the same folder twice: the first one is the folder's.
  QSet<QString> names, seen;
  for (int i = 0; i < folders.Count(); ++i) {
    const TExplorerFolderItem* item = folders.GetFolders(i);
    if (item->FolderName().isEmpty() || seen.contains(item->FolderName())) continue;
    seen.insert(item->FolderName());
    Check(IsEntryListFileName(item->FileName()) && !names.contains(item->FileName()));
    names.insert(item->FileName());
  }
  const QString text = folders.SerializeToText();
  folders.SaveToFile();
  TExplorerFolderList again;
  again.SetFilename(file);
  again.LoadFromFile();
  Check(again.SerializeToText() == text);
  return 0;
}
