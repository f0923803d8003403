// Feeds arbitrary bytes, as UTF-16 text (lone surrogates included), to the
// ruby markup and the line analysis. Properties: no crash, no hang; every
// character is one whole code point (a surrogate pair is never split); each
// group covers exactly its own characters' sync slots; segment positions
// stay within the text and never go back.
#include <cstring>

#include "fuzzcheck.h"
#include "music/musiclyrictelopitem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  QString text(qsizetype(Size / 2), Qt::Uninitialized);
  std::memcpy(text.data(), Data, Size / 2 * 2);

  TMusicLyricTelopItem line;
  line.SetLyric(text);
  line.AnalyzeLyricLine();

  const int points = int(SplitCodePoints(text).size());
  const TMusicLyricTelopSourceList& segments = line.Sources();
  Check(segments.Count() == line.Groups().Count());
  int lastPos = 0;
  for (int s = 0; s < segments.Count(); ++s) {
    const TMusicLyricTelopSourceItem& segment = segments.GetItem(s);
    Check(segment.StartPos >= lastPos && segment.StartPos >= 1 && segment.StartPos <= points + 1);
    lastPos = segment.StartPos;
  }

  int slot = 0;
  for (int g = 0; g < line.Groups().Count(); ++g) {
    const TMusicLyricTelopGroupItem& group = *line.Groups().GetGroups(g);
    for (const TMusicLyricTelopWordList* words : {&group.Lyrics(), &group.Rubis()})
      for (const TMusicLyricTelopWordItem* word : *words) Check(SplitCodePoints(word->Text()).size() == 1);
    const int count = group.Lyrics().Count();
    Check(group.LyricGroupIndex() == g);
    Check(count == 0 ? group.StartSyncIndex() == -1 && group.EndSyncIndex() == -1
                     : group.StartSyncIndex() == slot && group.EndSyncIndex() == slot + count - 1);
    for (int i = 0; i < count; ++i, ++slot) {
      Check(line.Syncs().GetWords(slot)->GroupIndex() == g);
      Check(line.Syncs().GetWords(slot)->IndexInGroup() == i);
    }
  }
  Check(slot == line.Syncs().Count());
  return 0;
}
