// Feeds arbitrary bytes, as the text of a dialogue project's "Scene.ini", to
// the scene file reader (nested form, and the old "[n]" form when "Root" is
// missing). Properties: no crash, no hang; a text the reader cannot take
// whole is refused with EFileError and leaves the list as it was; what we
// write is never refused, reads back to the same scenes and lines, and
// writing that again gives the same text.

#include "fuzzcheck.h"
#include "persistence/exception.h"
#include "persistence/textencoding.h"
#include "persistence/textfile.h"
#include "serif/serifsceneitem.h"

namespace {

QStringList Describe(const TSerifSceneList& Scenes) {
  QStringList lines;
  for (int i = 0; i < Scenes.Count(); ++i) {
    const TSerifSceneItem* scene = Scenes.GetScenes(i);
    lines << QStringLiteral("scene ") + scene->Name();
    for (const TSerifSceneMsgItem* msg : scene->Msgs()) msg->SerializeToStrings(lines);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  // The reader refuses anything but UTF-8 before it parses a line.
  QString text;
  try {
    text = DecodeStrictUtf8(bytes, QStringLiteral("Scene.ini"));
  } catch (const EEncodingError&) {
    bool high = false;
    Check(!IsValidUTF8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes, high));
    return 0;
  }

  TSerifSceneList read;
  read.AddNew()->SetName(QStringLiteral("before"));
  try {
    read.LoadFromSceneLines(SplitTextLines(text));
  } catch (const EFileError&) {
    Check(read.Count() == 1 && read.GetScenes(0)->Name() == QStringLiteral("before"));
    return 0;
  }
  const QStringList written = read.SaveToSceneLines();

  TSerifSceneList again;
  again.LoadFromSceneLines(written);
  Check(again.Version() == 1);
  Check(Describe(again) == Describe(read));
  const QStringList rewritten = again.SaveToSceneLines();

  TSerifSceneList third;
  third.LoadFromSceneLines(rewritten);
  Check(third.SaveToSceneLines() == rewritten);
  return 0;
}
