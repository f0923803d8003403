// Feeds arbitrary bytes, as "ExplorerHist.Ini", to the folder history.
// Properties: no crash or hang; what is read holds at most ten folders, each
// in normal form and none twice; written and read again it stays the same.
// A file that cannot be read (damaged UTF-8) is refused by the next save and
// stays byte for byte.
#include <QSet>
#include <QTemporaryDir>

#include "explorer/explorerhistlist.h"
#include "explorer/explorerpath.h"
#include "fuzzcheck.h"
#include "persistence/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("ExplorerHist.Ini"));
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  SaveWholeFile(file, bytes);

  TExplorerHistList hist;
  hist.SetFilename(file);
  if (!hist.LoadFromFile()) {
    CheckSaveRefusedAndFileKept([&] { hist.SaveToFile(); }, file, bytes);
    return 0;
  }
  Check(hist.Count() <= TExplorerHistList::kMaxCount);
  QSet<QString> seen;
  for (int i = 0; i < hist.Count(); ++i) {
    const QString folder = hist.GetHists(i)->FolderName();
    Check(!folder.isEmpty() && NormalFolderPath(folder) == folder && !seen.contains(folder));
    Check(hist.IndexOfFolderName(folder) == i);
    seen.insert(folder);
  }
  const QString text = hist.SerializeToText();
  hist.SaveToFile();
  TExplorerHistList again;
  again.SetFilename(file);
  again.LoadFromFile();
  Check(again.SerializeToText() == text);
  hist.DeleteHist(-1);
  hist.DeleteHist(hist.Count());
  Check(hist.SerializeToText() == text);
  return 0;
}
