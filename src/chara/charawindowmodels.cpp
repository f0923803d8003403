#include "chara/charawindowmodels.h"

#include <QFileInfo>
#include <memory>

#include "chara/psd/filebytes.h"
#include "persistence/debugoutput.h"
#include "persistence/exception.h"

namespace {

QString ErrorText(const std::exception& E) {
  const auto* own = dynamic_cast<const Exception*>(&E);
  return own ? own->Message() : QString::fromLocal8Bit(E.what());
}

}  // namespace

TCharaWindowModels::TCharaWindowModels() {
  Charas.SetFilename(CharaListFileName());
  Charas.LoadFromFile();
}

void TCharaWindowModels::ClearPicture() {
  try {
    // Bytes without the signature: an image with no canvas and no layers.
    PsdImage.LoadFromBytes(std::make_shared<const TFileBytes>(QByteArrayLiteral("none")));
  } catch (const std::exception& e) {
    OutputDebugText(DescribeException(QStringLiteral("Character window: clearing the picture"), e));
  }
}

QStringList TCharaWindowModels::Load(const TCharaItem& Chara) {
  QStringList errors;
  FPictureLoaded = false;
  if (QFileInfo(Chara.FileName()).isFile()) {
    try {
      PsdImage.LoadFromFile(Chara.FileName());
      FPictureLoaded = PsdImage.Width() > 0 && PsdImage.Height() > 0;
    } catch (const std::exception& e) {
      // The list views report the file themselves, once.
      OutputDebugText(DescribeException(QStringLiteral("Character window: loading the PSD"), e));
    }
  }
  if (!FPictureLoaded) ClearPicture();
  PsdImage.Invalidate();

  const auto guarded = [&errors](const std::function<void()>& Proc) {
    try {
      Proc();
    } catch (const std::exception& e) {
      errors << ErrorText(e);
    }
  };
  guarded([&] { Chara.LoadCharaPSD(CharaPSDs); });
  guarded([&] { Chara.LoadCharaFace(Faces); });
  if (FPictureLoaded) {
    guarded([&] { Chara.LoadCharaElements(Elements, PsdImage); });
  } else {
    Elements.Clear();
    Elements.SetFileName(QString());
  }
  return errors;
}
