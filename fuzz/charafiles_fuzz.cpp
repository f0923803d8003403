// Feeds arbitrary bytes, as a file's text, to the two section files of a
// character: the costume file (three nested bracket pairs) and the element
// file (plain root lines beside stored part lines). Properties: no crash, no
// hang, and our own output reads back to the same output (read -> write ->
// read -> write).

#include "chara/charapsditem.h"
#include "chara/psd/psdelementlist.h"
#include "fuzzcheck.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

QStringList CostumeText(const QStringList& Lines) {
  TCharaPSDList list;
  for (auto& item : TCharaPSDList::ReadSectionStrings(Lines)) list.Add(std::move(item));
  return list.SaveToSectionStrings();
}

QStringList ElementText(const QStringList& Lines) {
  TPSDElementList list;
  list.LoadFromSectionStrings(Lines);
  return list.SaveToSectionStrings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  bool high = false;
  if (!IsValidUTF8(bytes, high)) return 0;  // both files are read as strict UTF-8 only
  const QStringList lines = SplitTextLines(QString::fromUtf8(bytes));

  const QStringList costumes = CostumeText(lines);
  Check(CostumeText(costumes) == costumes);
  const QStringList elements = ElementText(lines);
  Check(ElementText(elements) == elements);
  return 0;
}
