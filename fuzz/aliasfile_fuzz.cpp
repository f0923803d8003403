// Feeds arbitrary bytes, decoded as a user's alias file is, to the alias
// file reader. Properties: no crash, no hang, a refusal only as the reader's
// own error, and our own output reads back to the same output (read -> write
// -> read -> write), also through each object's stored form.

#include "fuzzcheck.h"
#include "music/aliaslist.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"

namespace {

QStringList Written(const TALiasList& List) {
  QStringList lines;
  List.SaveToStrings(lines);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  TALiasList list;
  try {
    list.LoadFromAliasText(DecodeTextDetectEncoding(bytes));
  } catch (const EAliasFileError&) {
    Check(list.Count() == 0);
    return 0;
  }
  const QStringList first = Written(list);
  TALiasList again;
  again.LoadFromAliasText(JoinTextLines(first));
  Check(Written(again) == first);

  QStringList stored, viaStored, direct;
  for (int i = 0; i < list.Count(); ++i) {
    QStringList keys;
    list.GetAlias(i)->SerializeToStrings(keys);
    TALiasItem copy;
    copy.DeserializeFromStrings(keys);
    copy.AppendAliasLines(viaStored, i);
    list.GetAlias(i)->AppendAliasLines(direct, i);
  }
  Check(viaStored == direct);
  return 0;
}
