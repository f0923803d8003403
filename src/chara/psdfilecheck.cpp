#include "chara/psdfilecheck.h"

#include <QFileInfo>
#include <memory>

#include "chara/charaitem.h"
#include "chara/psd/filebytes.h"
#include "chara/psd/psdimageaviutl2.h"
#include "persistence/debugoutput.h"
#include "persistence/exception.h"
#include "persistence/usermessage.h"

QString PsdErrorText(const QString& FileName, const QString& Reason) {
  // A path written on Windows names its file after a backslash.
  return CannotReadFileMessage(CharaFileTitle(FileName), Reason);
}

QString PsdErrorText(const QString& FileName, const std::exception& E) {
  const auto* own = dynamic_cast<const Exception*>(&E);
  return PsdErrorText(FileName, own ? own->Message() : QString::fromLocal8Bit(E.what()));
}

void ClearPsdImage(TPSDImageAviUtl2& Image) {
  try {
    // Four bytes without the signature: an image with no canvas and no layers.
    Image.LoadFromBytes(std::make_shared<const TFileBytes>(QByteArrayLiteral("none")));
  } catch (const std::exception& e) {
    OutputDebugText(DescribeException(QStringLiteral("Clearing a character picture"), e));
  }
}

QString LoadPsdFile(TPSDImageAviUtl2& Image, const QString& FileName) {
  QString error;
  if (!QFileInfo(FileName).isFile()) {
    error = PsdErrorText(FileName, QStringLiteral("ファイルが見つかりません"));
  } else {
    try {
      Image.LoadFromFile(FileName);
      // Bytes without the PSD signature load as an image without a canvas.
      if (Image.Width() <= 0 || Image.Height() <= 0)
        error = PsdErrorText(FileName, QStringLiteral("PSDファイルではありません"));
    } catch (const std::exception& e) {
      error = PsdErrorText(FileName, e);
    }
  }
  if (!error.isEmpty()) ClearPsdImage(Image);
  return error;
}

QString CheckPsdFile(const QString& FileName) {
  TPSDImageAviUtl2 image;
  return LoadPsdFile(image, FileName);
}
