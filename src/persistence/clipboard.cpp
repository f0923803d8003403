/*
 * Reads pictures, PNG data and text from the application's clipboard and puts text on it. The
 * reading functions first poll through WaitForClipboard, which can block the calling thread, then
 * check for their own format and convert what they find. The mime data belongs to the clipboard,
 * so its pointer is used at once and not kept.
 */
#include "persistence/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <algorithm>

#include "persistence/bitmapex.h"
#include "persistence/debugoutput.h"

namespace {

const QMimeData* ClipboardData() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

// The contents after OpenClipboardRetry(10, 50), or nullptr.
const QMimeData* WaitForClipboard() { return OpenClipboardRetry(10, 50) ? ClipboardData() : nullptr; }

}  // namespace

bool OpenClipboardRetry(int Count, int IntervalMs) {
  for (int i = 0; i < Count; ++i) {
    if (ClipboardData()) return true;
    // The sleep also follows the last failed try, so 10 tries at 50 ms take about 500 ms before
    // false. A negative interval counts as 0, since the unsigned cast would turn it into a huge
    // wait.
    QThread::msleep(ulong(std::max(IntervalMs, 0)));
  }
  return false;
}

bool GetClipboardBitmap(QImage& Bitmap) {
  const QMimeData* data = WaitForClipboard();
  if (!data || !data->hasImage()) return false;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return false;
  Bitmap = image.convertToFormat(QImage::Format_ARGB32);
  return true;
}

bool GetClipboardPng(QImage& Png) {
  const QMimeData* data = WaitForClipboard();
  if (!data) return false;
  const QByteArray bytes = data->data(QStringLiteral("image/png"));
  if (bytes.isEmpty()) return false;
  try {
    Png = DecodePicture(bytes, "png", QStringLiteral("clipboard PNG"));
    return true;
  } catch (const EPictureError& e) {
    OutputDebugText(e.Message());
    return false;
  }
}

bool GetClipboardText(QString& Text) {
  Text.clear();
  const QMimeData* data = WaitForClipboard();
  if (!data || !data->hasText()) return false;
  Text = data->text();
  const qsizetype zero = Text.indexOf(QChar(u'\0'));
  // "ab", a zero and "cd" give "ab"; a zero at index 0 leaves Text empty, yet the result is still
  // true.
  if (zero >= 0) Text.truncate(zero);
  return true;
}

void SetClipboardText(const QString& Text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Text);
}
