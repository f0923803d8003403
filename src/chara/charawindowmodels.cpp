/*
 * Reads one character's PSD and list files into the models the window shares. Load takes the
 * picture first, since the elements are read against it, and notes the file's time and size, which
 * PictureChanged later compares with the disk.
 */
#include "chara/charawindowmodels.h"

#include <QFileInfo>

#include "chara/psd/psdfeatures.h"
#include "chara/psdfilecheck.h"
#include "persistence/exception.h"
#include "persistence/usermessage.h"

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

QStringList TCharaWindowModels::Load(const TCharaItem& Chara) {
  QStringList errors;
  // Looked at before the read: a save that lands during it is then taken
  // for a change and read again, never missed.
  const QFileInfo file(Chara.FileName());
  FLoadedFile = Chara.FileName();
  FLoadedStamp = file.isFile() ? file.lastModified() : QDateTime();
  FLoadedSize = file.isFile() ? file.size() : -1;
  FPictureError = LoadPsdFile(PsdImage, Chara.FileName());
  FPictureLoaded = FPictureError.isEmpty();
  FPictureFeatures = FPictureLoaded ? PsdUnusedFeatures(PsdImage) : 0;
  PsdImage.Invalidate();

  // Each list is read under its own catch, so a file that fails adds one message and the next is
  // still read.
  const auto guarded = [&errors](const QString& FileName, const std::function<void()>& Proc) {
    try {
      Proc();
    } catch (const std::exception& e) {
      errors << CannotReadFileMessage(FileName, ErrorText(e));
    }
  };
  guarded(Chara.CharaFileName(), [&] { Chara.LoadCharaPSD(CharaPSDs); });
  guarded(Chara.FaceFileName(), [&] { Chara.LoadCharaFace(Faces); });
  if (FPictureLoaded) {
    guarded(Chara.ElementFileName(), [&] { Chara.LoadCharaElements(Elements, PsdImage); });
  } else {
    // The file name goes too, so the emptied list no longer points at the previous character's
    // element file.
    Elements.Clear();
    Elements.SetFileName(QString());
  }
  return errors;
}

bool TCharaWindowModels::PictureChanged() const {
  if (FLoadedFile.isEmpty()) return false;
  const QFileInfo file(FLoadedFile);
  // Missing at Load and still missing is no change; only a file that was there then has a valid
  // stamp.
  if (!file.isFile()) return FLoadedStamp.isValid();
  return file.lastModified() != FLoadedStamp || file.size() != FLoadedSize;
}
