/*
 * Checks how PSD bytes are read in sequence and by range, and which error each kind of overrun
 * raises. Most tests lay a stream over a small byte array, read forward and compare values and
 * positions; failures are compared by their message text. Positions are offsets in the whole file,
 * also inside a window cut from another stream. The last test uses a real file of which just the
 * first bytes are held, so a read can be inside the file and yet outside the memory. There a range
 * reader fetches what the stream cannot.
 */
#include "chara/psd/filestreambuf.h"

#include <gtest/gtest.h>

#include <functional>

#include "psdtestfiles.h"

namespace {

TFileStreamBuf Over(const QByteArray& Bytes) {
  return TFileStreamBuf(std::make_shared<const TFileBytes>(Bytes));
}

TEST(FileStreamBuf, NumbersAreBigEndianAndTwoByteValuesStayUnsigned) {
  // The lines are read in turn and add up to 13 bytes, which is why nothing remains after the last
  // read. Two bytes FFFF stay 65535, while FFFFFFFE becomes -2 through the cast to a signed type.
  TFileStreamBuf s =
      Over(QByteArray::fromHex("FFFF"
                               "FFFFFFFE"
                               "0102"
                               "0102030405"));
  EXPECT_EQ(s.ReadBin(2), 65535u);
  EXPECT_EQ(qint32(s.ReadBin(4)), -2);
  // ReadInt takes the lowest byte first, so 01 02 gives 0x0201 where ReadBin would give 0x0102.
  EXPECT_EQ(s.ReadInt(2), 0x0201u);
  // Five bytes keep the low 32 bits.
  EXPECT_EQ(s.ReadBin(5), 0x02030405u);
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_EQ(ErrorOf([&] { s.ReadByte(); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
}

TEST(FileStreamBuf, BoundsErrorsNameTheOperation) {
  TFileStreamBuf s = Over("abcdef");
  s.Seek(6);  // the end itself is a valid position
  EXPECT_EQ(ErrorOf([&] { s.Seek(7); }), "位置 7 はデータの外です。ファイルが壊れています");
  EXPECT_EQ(ErrorOf([&] { s.Seek(-1); }), "位置 -1 はデータの外です。ファイルが壊れています");
  // Four of the six bytes are left, so each request for five is one too many.
  s.Seek(2);
  EXPECT_EQ(ErrorOf([&] { s.ReadDumy(5); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  // The length is checked before moving, so a failed skip leaves the position at 2. A negative
  // count does not move back either and raises nothing.
  EXPECT_EQ(s.Position(), 2);
  s.ReadDumy(-3);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(ErrorOf([&] { s.ReadStr(5); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  EXPECT_EQ(ErrorOf([&] { s.ReadBin(5); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
}

TEST(FileStreamBuf, PascalStringsSkipTheirPadding) {
  struct {
    // The length byte counts towards the padding. Length 4 takes 5 bytes with it, padded to 8 or
    // to 6, which leaves 7 or 5 after the length byte.
    int Length;
    qint64 FourBytePadded;  // bytes after the length byte
    qint64 EvenPadded;
  } cases[] = {{0, 3, 1}, {3, 3, 3}, {4, 7, 5}, {5, 7, 5}, {6, 7, 7}};
  const QByteArray bytes(16, 'x');
  for (const auto& c : cases) {
    TFileStreamBuf four = Over(bytes);
    EXPECT_EQ(four.ReadStrPascal(c.Length), QByteArray(c.Length, 'x'));
    EXPECT_EQ(four.Position(), c.FourBytePadded) << c.Length;
    TFileStreamBuf even = Over(bytes);
    EXPECT_EQ(even.ReadStrPascal2(c.Length), QByteArray(c.Length, 'x'));
    EXPECT_EQ(even.Position(), c.EvenPadded) << c.Length;
  }
}

TEST(FileStreamBuf, UnicodeTextEndsAtNulAndAtItsCount) {
  // Length 4 + 2 * 3, count 3, "aあb".
  TFileStreamBuf full =
      Over(QByteArray::fromHex("0000000A"
                               "00000003"
                               "0061"
                               "3042"
                               "0062"));
  EXPECT_EQ(full.ReadStrUnicodeSizeLenData(), QString::fromUtf8("aあb"));
  TFileStreamBuf counted =
      Over(QByteArray::fromHex("0000000A"
                               "00000002"
                               "0061"
                               "3042"
                               "0062"));
  EXPECT_EQ(counted.ReadStrUnicodeSizeLenData(), QString::fromUtf8("aあ"));
  TFileStreamBuf nul =
      Over(QByteArray::fromHex("0000000A"
                               "00000003"
                               "0061"
                               "0000"
                               "0062"));
  EXPECT_EQ(nul.ReadStrUnicodeSizeLenData(), "a");
  // The text ends at the NUL, but the whole block is consumed, so the next read would start behind
  // it.
  EXPECT_EQ(nul.Remaining(), 0);
  // A block of 2 bytes has no room for the 4-byte count, and the result is an empty text without
  // an error.
  TFileStreamBuf shortBlock =
      Over(QByteArray::fromHex("00000002"
                               "00000003"));
  EXPECT_EQ(shortBlock.ReadStrUnicodeSizeLenData(), QString());
  // The block claims 16 bytes and 6 follow, so this is a truncated file and not a short text.
  TFileStreamBuf cut =
      Over(QByteArray::fromHex("00000010"
                               "00000003"
                               "0061"));
  EXPECT_EQ(ErrorOf([&] { cut.ReadStrUnicodeSizeLenData(); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
}

TEST(FileStreamBuf, WindowsKeepFileOffsetsAndStayInside) {
  TFileStreamBuf s = Over("0123456789");
  s.Skip(2);
  // The window covers offsets 2 to 5 and the outer stream moves past it to 6. Size gives the
  // window's end offset, 6, not its length of 4.
  TFileStreamBuf window = s.Window(4);
  EXPECT_EQ(s.Position(), 6);
  EXPECT_EQ(window.Position(), 2);
  EXPECT_EQ(window.Size(), 6);
  EXPECT_EQ(window.ReadStr(4), "2345");
  EXPECT_EQ(ErrorOf([&] { window.ReadByte(); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  EXPECT_EQ(ErrorOf([&] { window.Seek(1); }), "位置 1 はデータの外です。ファイルが壊れています");
  // The outer stream stands at 6 of 10, so a window of 5 is one byte too long.
  EXPECT_EQ(ErrorOf([&] { s.Window(5); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
}

TEST(FileStreamBuf, AHeadHoldsItsBytesAndRangesBeyondComeFromTheFile) {
  TPsdTestFiles files;
  const QString path = files.Put("head.bin", QByteArray("0123456789abcdef"));
  const auto bytes = std::make_shared<const TFileBytes>(path, 4);
  EXPECT_EQ(bytes->HeadSize(), 4);
  EXPECT_EQ(bytes->Size(), 16);
  EXPECT_FALSE(bytes->IsComplete());
  TFileStreamBuf s(bytes);
  EXPECT_EQ(s.ReadStr(4), "0123");
  // Inside the file but past the head: the reader needs a longer head.
  EXPECT_THROW(s.ReadByte(), EBeyondHead);
  // Bounds are the file's.
  s.Seek(16);
  EXPECT_EQ(ErrorOf([&] { s.ReadByte(); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");

  TFileRangeReader reader(bytes);
  // The first range lies within the four held bytes; the second, 10 to 15, lies past them and ends
  // exactly at the end of the file.
  EXPECT_EQ(reader.Read(1, 2).toByteArray(), "12");
  EXPECT_EQ(reader.Read(10, 6).toByteArray(), "abcdef");
  EXPECT_EQ(ErrorOf([&] { reader.Read(10, 7); }),
            "データが途中で終わっています。ファイルが壊れているか、書き込みの途中です");
  // Cut since the head was read: a short read is an error, never a fault.
  ASSERT_TRUE(QFile::resize(path, 12));
  EXPECT_FALSE(bytes->IsCurrent());
  EXPECT_EQ(ErrorOf([&] { reader.Read(10, 6); }),
            QStringLiteral("「%1」は読み込んだ後に書き換えられ、今はバイト位置 16 "
                           "より前で終わっています。「更新」で読み込み直してください")
                .arg(path));
  // Bytes 2 and 3 belong to the head, so they can still be read after the file was cut.
  EXPECT_EQ(reader.Read(2, 2).toByteArray(), "23");
}

}  // namespace
