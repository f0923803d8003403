/*
 * Puts text and pictures on the application's clipboard and reads them back through the
 * GetClipboard functions, which return whether they found something. The clipboard is shared by
 * the whole process, so it is cleared around each test.
 */
#include "persistence/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "persistence/bitmapex.h"

namespace {

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override { QGuiApplication::clipboard()->clear(); }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(Clipboard, TextBothWays) {
  QString text = QStringLiteral("unchanged");
  EXPECT_FALSE(GetClipboardText(text));
  // A failed read empties the caller's string. The picture functions differ: they leave the
  // argument as it was.
  EXPECT_EQ(text, QString());

  SetClipboardText(QStringLiteral("ずんだもん＞こんにちは\r\n二行目"));
  ASSERT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, QStringLiteral("ずんだもん＞こんにちは\r\n二行目"));

  // Text ends at the first null character, so what follows it is lost.
  SetClipboardText(QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after"));
  ASSERT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, QStringLiteral("before"));
}

TEST_F(Clipboard, PictureAndPngData) {
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(qRgba(10, 20, 30, 255));
  QImage received;
  EXPECT_FALSE(GetClipboardBitmap(received));
  EXPECT_FALSE(GetClipboardPng(received));
  EXPECT_TRUE(received.isNull());

  QGuiApplication::clipboard()->setImage(picture);
  ASSERT_TRUE(GetClipboardBitmap(received));
  // The result has a fixed format, whichever one the clipboard delivers.
  EXPECT_EQ(received.format(), QImage::Format_ARGB32);
  EXPECT_EQ(received.size(), QSize(3, 2));
  EXPECT_EQ(received.pixel(2, 1), qRgba(10, 20, 30, 255));

  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/png"), EncodePngRGBA(picture));
  // The clipboard takes ownership of the data object, so the test must not delete it.
  QGuiApplication::clipboard()->setMimeData(data);
  QImage png;
  ASSERT_TRUE(GetClipboardPng(png));
  EXPECT_EQ(png.pixel(0, 0), qRgba(10, 20, 30, 255));

  // Damaged PNG data is no PNG, so the caller can fall back to the picture.
  auto* damaged = new QMimeData;
  damaged->setData(QStringLiteral("image/png"), "\x89PNG broken");
  QGuiApplication::clipboard()->setMimeData(damaged);
  // Starts with a valid picture to show that a failed decode does not overwrite it.
  QImage kept = picture;
  EXPECT_FALSE(GetClipboardPng(kept));
  EXPECT_EQ(kept, picture);
}

}  // namespace
