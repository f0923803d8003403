/*
 * Follows objects with declared properties from their values to Key=value lines, to one escaped
 * text or a file, and back again, and ends with assignment between objects. Reading works line by
 * line: unknown keys are passed over and a bad value affects only its own property. Loading and
 * saving are linked: an object that failed to decode a file refuses to save over it until a later
 * load succeeds. The fixture adds only a temporary folder.
 */
#include "persistence/rttipersistent.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "persistence/exception.h"
#include "persistence/textencoding.h"
#include "sampleobjects.h"
#include "support/debugcapture.h"

namespace {

// If the file cannot be opened, the failure is recorded and an empty array comes back, so the
// caller's comparison fails as well.
QByteArray ReadBytes(const QString& Path) {
  QFile f(Path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// WriteOnly empties an existing file first. The bytes are flushed when the QFile goes out of
// scope, so a load after this call sees them all.
void WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

class StoredObject : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString PathOf(const char* Name) const { return Dir.filePath(QLatin1String(Name)); }
};

TEST_F(StoredObject, KeyOrderIsOwnPropertiesFirstThenParents) {
  TSampleSettings settings;
  settings.SetCaption(QStringLiteral("a=b"));
  settings.SetCreatedAt(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
  settings.Child()->SetName(QStringLiteral("x,y"));
  QStringList lines;
  settings.SerializeToStrings(lines);
  // The child's name is escaped twice. "x,y" becomes x&cy in the child's own line; then the
  // child's lines are joined and escaped as one value, turning & into &&, = into &e and each line
  // end into &n&a, which gives Name&ex&&cy&n&a.
  const QStringList expected = {
      QStringLiteral("Width=320"),
      QStringLiteral("Color=16761024"),
      QStringLiteral("Scale=1.5"),
      QStringLiteral("Visible=True"),
      QStringLiteral("Shape=cgsLinear"),
      QStringLiteral("CreatedAt=2025-01-02T03:04:05.006"),
      // Nested object: its own escaped lines, escaped again as one value.
      QStringLiteral("Child=Volume&e1&n&aName&ex&&cy&n&a"),
      QStringLiteral("Monitor=0"),
      QStringLiteral("Caption=a&eb"),
  };
  EXPECT_EQ(lines, expected);  // the 64-bit Big is never written
}

TEST_F(StoredObject, FileIsUtf8WithMarkAndCrLfAndReadsBack) {
  TSampleSettings settings;
  settings.SetFilename(PathOf("Sample.ini"));
  settings.SetWidth(-7);
  settings.SetCaption(QStringLiteral("表情 \\\\server\\x"));
  settings.SetShape(TSampleKinds::cgsEaseOut);
  settings.SetScale(1.0 / 3.0);
  settings.SetVisible(false);
  settings.Child()->SetVolume(0.25);
  ASSERT_TRUE(settings.SaveToFile());

  // An unset date is written as a key with nothing after the equals sign. The caption contains a
  // double backslash, so each of its backslashes is doubled, the single one before x included.
  const QByteArray expected =
      QByteArrayLiteral("\xEF\xBB\xBF") +
      QStringLiteral(
          "Width=-7\r\nColor=16761024\r\nScale=0.333333333333333\r\nVisible=False\r\n"
          "Shape=cgsEaseOut\r\nCreatedAt=\r\nChild=Volume&e0.25&n&aName&e&n&a\r\nMonitor=0\r\n"
          "Caption=表情 \\\\\\\\server\\\\x\r\n")
          .toUtf8();
  EXPECT_EQ(ReadBytes(settings.Filename()), expected);

  TSampleSettings loaded;
  loaded.SetFilename(settings.Filename());
  ASSERT_TRUE(loaded.LoadFromFile());
  EXPECT_EQ(loaded.Width(), -7);
  EXPECT_EQ(loaded.Caption(), settings.Caption());
  EXPECT_EQ(loaded.Shape(), TSampleKinds::cgsEaseOut);
  // Not 1.0 / 3.0: only fifteen digits were stored, so the value read back is the double nearest
  // to that text.
  EXPECT_EQ(loaded.Scale(), 0.333333333333333);
  EXPECT_FALSE(loaded.Visible());
  EXPECT_EQ(loaded.Child()->Volume(), 0.25);
}

TEST_F(StoredObject, SerializeToTextIsOneEscapedLine) {
  TSampleAB ab;
  ab.SetA(1);
  ab.SetB(QStringLiteral("x"));
  // Each line end is kept as &n&a, the last one included. This is the same form a nested object
  // takes inside its parent's value.
  EXPECT_EQ(ab.SerializeToText(), QStringLiteral("A&e1&n&aB&ex&n&a"));
  TSampleAB back;
  back.DeserializeFromText(ab.SerializeToText());
  EXPECT_EQ(back.A(), 1);
  EXPECT_EQ(back.B(), QStringLiteral("x"));
}

TEST_F(StoredObject, ReaderRules) {
  TSampleSettings s;
  s.SetFilename(QStringLiteral("kept.ini"));
  s.SetScale(2.5);
  s.SetShape(TSampleKinds::cgsEaseIn);
  // Bad values are treated by type: a real or an enum identifier that cannot be read leaves the
  // property alone, whereas an integer turns into 0, as the table further down shows.
  s.DeserializeFromStrings(QStringList{
      QStringLiteral("   Width  =  42"),          // key trimmed, number after blanks
      QStringLiteral("Scale=abc"),                // unparsable real: unchanged
      QStringLiteral("visible=false"),            // key and truth value without case
      QStringLiteral("Shape=nonsense"),           // unknown identifier: unchanged
      QStringLiteral("no equals sign"),           // skipped
      QStringLiteral("Unknown=1"),                // skipped
      QStringLiteral("Filename=/tmp/elsewhere"),  // never read from content
      QStringLiteral("Caption= "),                // a single blank survives
      QStringLiteral("Big=99"),                   // 64-bit values are read
      QStringLiteral("Color=4294967295"),         // full unsigned range
      QStringLiteral("Monitor=1"),
      QStringLiteral("Monitor=3"),  // later lines win
  });
  EXPECT_EQ(s.Width(), 42);
  EXPECT_EQ(s.Scale(), 2.5);
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(s.Shape(), TSampleKinds::cgsEaseIn);
  EXPECT_EQ(s.Filename(), QStringLiteral("kept.ini"));
  EXPECT_EQ(s.Caption(), QStringLiteral(" "));
  EXPECT_EQ(s.Big(), 99);
  // 4294967295 is 2^32 - 1 and would not survive a detour through a signed 32-bit integer.
  EXPECT_EQ(s.Color(), 4294967295u);
  EXPECT_EQ(s.Monitor(), 3);

  struct {
    const char* Line;
    int Width;
  } integers[] = {{"Width=12abc", 0},
                  {"Width=99999999999", 0},
                  {"Width=", 0},
                  {"Width=-2147483648", INT_MIN},
                  {"Width=$10", 16}};
  for (const auto& c : integers) {
    // Starting from 5 tells the outcomes apart: 0 afterwards means that the bad number overwrote
    // the property and was not skipped.
    s.SetWidth(5);
    s.DeserializeFromStrings(QStringList{QLatin1String(c.Line)});
    EXPECT_EQ(s.Width(), c.Width) << c.Line;
  }
  // The lone ampersand at the end begins an escape that has no second character and is dropped.
  s.DeserializeFromStrings(QStringList{QStringLiteral("Caption=ends in &")});
  EXPECT_EQ(s.Caption(), QStringLiteral("ends in "));
  s.DeserializeFromStrings(QStringList{QStringLiteral("shape=CGSEASEOUT")});
  EXPECT_EQ(s.Shape(), TSampleKinds::cgsEaseOut);
}

TEST_F(StoredObject, MissingFileKeepsValues) {
  TSampleSettings s;
  s.SetFilename(PathOf("missing.ini"));
  s.SetWidth(9);
  EXPECT_FALSE(s.LoadFromFile());
  EXPECT_EQ(s.Width(), 9);
}

TEST_F(StoredObject, ShiftJisFileLoadsThroughTheAnsiFallback) {
  const QString path = PathOf("sjis.ini");
  // The circled digit is in the Windows code page 932 but not in the basic Shift-JIS set, so it
  // shows that the fallback decodes the Windows variant. The single backslash must come through
  // unchanged.
  WriteBytes(path, EncodeAnsi(QStringLiteral("Caption=立ち絵①\\x\r\nWidth=5\r\n")));
  TSampleSettings s;
  s.SetFilename(path);
  TDebugOutputCapture capture;
  ASSERT_TRUE(s.LoadFromFile());
  EXPECT_EQ(s.Caption(), QStringLiteral("立ち絵①\\x"));
  EXPECT_EQ(s.Width(), 5);
  // Two messages, one for the failed UTF-8 attempt and one for the successful second reading. The
  // capture has to exist before the load to receive them.
  ASSERT_EQ(capture.Texts().size(), 2);
  EXPECT_TRUE(capture.Texts()[0].startsWith(QStringLiteral("UTF-8 読み込み失敗: ")));
  EXPECT_EQ(capture.Texts()[1], QStringLiteral("Shift-JIS で再読み込み成功"));
}

TEST_F(StoredObject, Utf8WithAndWithoutMarkLoadsSilently) {
  for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray()}) {
    const QString path = PathOf("utf8.ini");
    // Plain LF and a last line without a line end are both accepted, though saving writes CR LF
    // after every line.
    WriteBytes(path, mark + QStringLiteral("Caption=セリフ\nWidth=8").toUtf8());
    TSampleSettings s;
    s.SetFilename(path);
    TDebugOutputCapture capture;
    ASSERT_TRUE(s.LoadFromFile());
    EXPECT_EQ(s.Caption(), QStringLiteral("セリフ"));
    EXPECT_EQ(s.Width(), 8);
    EXPECT_TRUE(capture.Texts().isEmpty());
  }
}

TEST_F(StoredObject, DamagedUtf8IsNeitherReadNorSavedOver) {
  const QString path = PathOf("damaged.ini");
  // A byte-order mark and one bad byte inside "太郎".
  const QByteArray damaged = "\xEF\xBB\xBF" + QStringLiteral("Caption=太").toUtf8() + "\xFF" +
                             QStringLiteral("郎\r\nWidth=5\r\n").toUtf8();
  WriteBytes(path, damaged);
  TSampleSettings s;
  s.SetFilename(path);
  s.SetWidth(9);
  TDebugOutputCapture capture;
  // True does not mean that values were read: the file exists but could not be decoded, and Width
  // keeps its 9. A file that does not exist gives false.
  EXPECT_TRUE(s.LoadFromFile());
  EXPECT_EQ(s.Width(), 9);
  // Only one message, so no Shift-JIS attempt followed: the byte-order mark already settles that
  // the file is UTF-8.
  ASSERT_EQ(capture.Texts().size(), 1);
  // The position counts from zero and includes the mark: 3 bytes of mark, 8 of "Caption=" and 3 of
  // the first character make 14.
  EXPECT_EQ(capture.Texts()[0],
            QStringLiteral(
                "UTF-8 読み込み失敗: 「%1」は壊れたバイトを含む UTF-8 です（最初の壊れたバイトの位置 14）")
                .arg(path));
  try {
    s.SaveToFile();
    ADD_FAILURE() << "saved over a file it could not read";
  } catch (const EFileError& e) {
    // arg replaces both occurrences of %1 with the path. Only the start is compared, because the
    // message goes on after it.
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("「%1」は読み込めなかったため（「%1」は壊れたバイトを含む UTF-8 です").arg(path)))
        << e.Message().toStdString();
  }
  EXPECT_EQ(ReadBytes(path), damaged);
  // Another file is saved as usual; once the file reads, so is this one.
  s.SetFilename(PathOf("other.ini"));
  EXPECT_TRUE(s.SaveToFile());
  WriteBytes(path, "Width=7\r\n");
  // The refusal belongs to the file that failed, not to the object for good. A successful load of
  // the repaired file lifts it, and the save goes through.
  s.SetFilename(path);
  ASSERT_TRUE(s.LoadFromFile());
  EXPECT_TRUE(s.SaveToFile());
  EXPECT_EQ(s.Width(), 7);
}

TEST_F(StoredObject, OddBytesNeverCrash) {
  const QString path = PathOf("odd.ini");
  // QByteArrayLiteral takes its length from the literal, so the zero byte and what follows it are
  // kept; a plain C string would end there.
  QByteArray bytes = QByteArrayLiteral("Caption=a\0b\r\n\xFF\xFE=\x80\r\n");
  bytes += "Width=" + QByteArray(100000, '9') + "\r\n";
  bytes += QByteArray(200000, 'k');
  WriteBytes(path, bytes);
  TSampleSettings s;
  s.SetFilename(path);
  EXPECT_TRUE(s.LoadFromFile());
  // A hundred thousand digits overflow and give 0 like any other bad integer. The caption is three
  // characters long: a, the zero character and b.
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Caption().size(), 3);
}

TEST_F(StoredObject, FailedSaveNamesTheFileAndLeavesNothingBehind) {
  TSampleSettings s;
  s.SetFilename(PathOf("no-such-folder/x.ini"));
  try {
    s.SaveToFile();
    FAIL() << "saving into a missing folder must fail";
  } catch (const EFileError& e) {
    EXPECT_TRUE(e.Message().contains(s.Filename())) << e.Message().toStdString();
  }
  // The target names a folder: the folder stays a folder.
  s.SetFilename(Dir.path());
  // The path is an existing folder, so the save must fail without removing or replacing it.
  EXPECT_THROW(s.SaveToFile(), EFileError);
  EXPECT_TRUE(QFileInfo(Dir.path()).isDir());
}

TEST_F(StoredObject, AssignCopiesStoredValuesAndSubObjectsInPlace) {
  TSampleSettings source;
  source.SetWidth(11);
  source.SetCaption(QStringLiteral("c"));
  source.SetShape(TSampleKinds::cgsEaseOut);
  source.Child()->SetName(QStringLiteral("child"));
  TSampleSettings target;
  target.SetFilename(QStringLiteral("mine.ini"));
  // The pointer is kept to show that Assign copies into the existing child. Pointers to a
  // sub-object held elsewhere stay valid.
  TSampleChild* ownChild = target.Child();
  target.Assign(&source);
  EXPECT_EQ(target.Width(), 11);
  EXPECT_EQ(target.Caption(), QStringLiteral("c"));
  EXPECT_EQ(target.Shape(), TSampleKinds::cgsEaseOut);
  EXPECT_EQ(target.Child(), ownChild);
  EXPECT_EQ(target.Child()->Name(), QStringLiteral("child"));
  EXPECT_EQ(target.Filename(), QStringLiteral("mine.ini"));

  // A derived source gives the target's own properties.
  TSampleBase base;
  // The source may be of the target's class or derived from it; the properties that only the
  // derived class has are ignored.
  base.Assign(&source);
  EXPECT_EQ(base.Caption(), QStringLiteral("c"));

  TSampleOther unrelated;
  EXPECT_THROW(base.Assign(&unrelated), EConvertError);
  // The opposite direction is refused, since a base object lacks properties the target has. An
  // unrelated class and a null source raise the same exception.
  EXPECT_THROW(source.Assign(&base), EConvertError);
  EXPECT_THROW(base.Assign(nullptr), EConvertError);
}

}  // namespace
