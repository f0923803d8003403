/*
 * Checks that file types, icons and icon pictures are found for paths in a temporary folder,
 * shared between paths of the same type, and drawn centred into a rectangle. The fixture creates
 * one folder and four empty files before each test. A path leads to a type name, the type to an
 * icon, and the icon with a size to a picture.
 */
#include "controls/shellicons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The theme is optional on a machine, so the test that needs its icons is skipped without it.
bool AdwaitaInstalled() {
  return !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                 QStringLiteral("icons/Adwaita/index.theme"))
              .isEmpty();
}

class DesktopIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Clips"))));
    // The files stay empty, so their types can come only from their names.
    for (const char* name : {"notes.txt", "readme.TXT", "take.object", "voice.wav"}) {
      QFile file(Path(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  QString Path(const QString& Name) const { return Folder.filePath(Name); }
  QTemporaryDir Folder;
};

}  // namespace

TEST_F(DesktopIcons, TypesComeFromTheNameAndFoldersFromTheDisk) {
  // The upper-case extension counts like the lower-case one, and missing.png gets its type without
  // existing. A folder has to exist to be recognised.
  const struct {
    const char* Name;
    const char* Type;
  } cases[] = {
      {"Clips", "inode/directory"},
      {"notes.txt", "text/plain"},
      {"readme.TXT", "text/plain"},
      {"voice.wav", "audio/x-wav"},
      {"take.object", "application/octet-stream"},
      {"missing.png", "image/png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TShellIcons::TypeNameOf(Path(QString::fromLatin1(c.Name))).toStdString(), c.Type) << c.Name;
}

// Without a desktop session Qt names no theme and searches no system
// folder; the installed theme must be found all the same.
TEST_F(DesktopIcons, TheInstalledThemeGivesFolderTextAndUnknownFilesTheirOwnIcons) {
  if (!AdwaitaInstalled()) GTEST_SKIP() << "no Adwaita icon theme (scripts/install-deps installs it)";
  TShellIcons icons;
  EXPECT_TRUE(EnsureIconTheme());
  EXPECT_EQ(icons.IconOf(Path(QStringLiteral("Clips"))).name(), QStringLiteral("folder"));
  EXPECT_EQ(icons.IconOf(Path(QStringLiteral("notes.txt"))).name(), QStringLiteral("text-x-generic"));
  EXPECT_EQ(icons.IconOf(Path(QStringLiteral("take.object"))).name(),
            QStringLiteral("application-x-generic"));
  EXPECT_EQ(icons.IconOf(Path(QStringLiteral("voice.wav"))).name(), QStringLiteral("audio-x-generic"));

  const QImage folder = icons.ImageOf(Path(QStringLiteral("Clips")), 24);
  const QImage text = icons.ImageOf(Path(QStringLiteral("notes.txt")), 24);
  const QImage unknown = icons.ImageOf(Path(QStringLiteral("take.object")), 24);
  EXPECT_EQ(folder.size(), QSize(24, 24));
  // Different names could still end in the same fallback picture, so the pixels are compared too.
  EXPECT_NE(folder, text);
  EXPECT_NE(folder, unknown);
  EXPECT_NE(text, unknown);
}

TEST_F(DesktopIcons, IconsAndPicturesAreMadeOncePerType) {
  TShellIcons icons;
  const QIcon first = icons.IconOf(Path(QStringLiteral("notes.txt")));
  const QImage firstImage = icons.ImageOf(Path(QStringLiteral("notes.txt")), 32);
  // Copies of an icon or image share their cache key, while one made anew gets another, so equal
  // keys show that the stored object was returned.
  EXPECT_EQ(icons.IconOf(Path(QStringLiteral("readme.TXT"))).cacheKey(), first.cacheKey());
  EXPECT_EQ(icons.ImageOf(Path(QStringLiteral("readme.TXT")), 32).cacheKey(), firstImage.cacheKey());
  EXPECT_EQ(icons.TypeCount(), 1);
  icons.IconOf(Path(QStringLiteral("Clips")));
  icons.IconOf(Path(QStringLiteral("Other")));  // no such folder: a file without extension
  // Text, folder and unknown file: the two text names count once.
  EXPECT_EQ(icons.TypeCount(), 3);
  // Every type gets an icon, the theme's or the style's.
  EXPECT_FALSE(icons.IconOfType(QStringLiteral("no/such-type")).isNull());
}

TEST_F(DesktopIcons, DrawnFittedAndCentredIntoTheTarget) {
  QImage canvas(40, 30, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    DrawShellIcon(painter, QRect(0, 0, 40, 30), Path(QStringLiteral("Clips")));
  }
  const QImage icon = ShellIcons().ImageOf(Path(QStringLiteral("Clips")), 30);
  QImage expected(40, 30, QImage::Format_ARGB32);
  expected.fill(Qt::transparent);
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The largest square in 40x30 has side 30, leaving (40 - 30) / 2 = 5 pixels on each side.
    // Column 2, tested below, lies in that margin.
    painter.drawImage(QRectF(5, 0, 30, 30), icon);
  }
  EXPECT_EQ(canvas, expected);
  // Nothing outside the centred square.
  for (int y = 0; y < 30; ++y) EXPECT_EQ(qAlpha(canvas.pixel(2, y)), 0) << y;
}
