// Loads arbitrary bytes as a PSD and decodes every layer. Properties: no
// crash, hang or undefined behaviour; memory stays within what the input can
// justify (the fuzzer's memory limit catches a runaway allocation); every
// decoded channel holds exactly its rectangle's samples or none.
#include <cstdlib>

#include "chara/psd/psdimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TPSDImage image;
  const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  try {
    image.LoadFromMapping(std::make_shared<const TFileMapping>(bytes, QStringLiteral("fuzz.psd")));
  } catch (const Exception&) {
    return 0;
  }
  for (TPsdFileLayer* layer : image.Layers()) {
    try {
      layer->LoadImage();
    } catch (const Exception&) {
      continue;
    }
    for (const TPsdFileChannel* channel : layer->Channels())
      if (!channel->Image().empty() &&
          channel->Image().size() != size_t(channel->Width()) * size_t(channel->Height()))
        std::abort();
  }
  return 0;
}
