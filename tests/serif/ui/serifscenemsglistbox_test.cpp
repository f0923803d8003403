#include "serif/ui/serifscenemsglistbox.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolTip>
#include <QtTest/QTest>

#include "controls/widgettestutil.h"
#include "serif/serifscenemsgitem.h"
#include "serifuitest.h"

namespace {

// Types Text as key presses (QTest's helpers take Latin-1 keys only).
void Type(QWidget* Target, const QString& Text) {
  for (const QChar c : Text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(Target, &press);
  }
}

class LineListBox : public ::testing::Test {
 protected:
  TSerifSceneMsgList Msgs;
  TSerifSceneMsgListBoxEditor Box;
  int Edited = 0;

  void SetUp() override {
    QFont face(QStringLiteral("IPAGothic"));
    face.setPixelSize(16);
    Box.setFont(face);
    Box.resize(300, 400);
    Box.OnEdited = [this](QObject*) { ++Edited; };
  }
  TSerifSceneMsgItem* Add(const QString& Chara, const QString& Voice) {
    TSerifSceneMsgItem* msg = Msgs.AddNew();
    msg->SetChara(Chara);
    msg->SetVoice(Voice);
    return msg;
  }
  int Expected(int Rows) const { return Rows * Box.LineHeight() + Box.CharaHeight() + 2 * Box.Margin(); }
};

TEST_F(LineListBox, ItemsAreAsHighAsTheirRowsAndFollowTheirBreaks) {
  Add(QStringLiteral("太郎"), QStringLiteral("一行"));
  Add(QStringLiteral("花子"), QStringLiteral("一\r\n二\r\n三"));
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  ASSERT_GT(Box.LineHeight(), 0);
  EXPECT_EQ(Box.CharaHeight(), Box.LineHeight() + 2);
  EXPECT_EQ(Box.ItemHeight(0), Expected(1));
  EXPECT_EQ(Box.ItemHeight(1), Expected(3));
  EXPECT_EQ(Box.visualItemRect(Box.item(1)).height(), Expected(3));
  EXPECT_EQ(Box.visualItemRect(Box.item(1)).top(), Expected(1));

  // A new break makes the focused item one row higher; its text is stored.
  Box.setCurrentRow(0);
  Box.ItemEnterPosPrev();
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("一\r\n行"));
  EXPECT_EQ(Box.item(0)->text(), QStringLiteral("一\r\n行"));
  EXPECT_EQ(Box.ItemHeight(0), Expected(2));
  QApplication::processEvents();
  EXPECT_EQ(Box.visualItemRect(Box.item(1)).top(), Expected(2));

  // A larger font measures every item again.
  QFont face = Box.font();
  face.setPixelSize(32);
  const int before = Box.LineHeight();
  Box.setFont(face);
  EXPECT_GT(Box.LineHeight(), before);
  EXPECT_EQ(Box.ItemHeight(1), Expected(3));
}

TEST_F(LineListBox, TheSelectedBreakWalksWithinTheFocusedLine) {
  Add(QStringLiteral("太郎"), QStringLiteral("あ\r\nい\r\nう"));
  Box.ShowList(Msgs);
  EXPECT_EQ(Box.LineIndex(), 0);
  Box.ItemEnterSelNext();  // no focused item yet
  EXPECT_EQ(Box.LineIndex(), 0);
  Box.setCurrentRow(0);
  Box.ItemEnterSelNext();
  Box.ItemEnterSelNext();  // only two breaks
  EXPECT_EQ(Box.LineIndex(), 1);
  Box.ItemEnterPosNext();
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("あ\r\nいう"));
  Box.ItemEnterSelPrev();
  Box.ItemEnterSelPrev();
  EXPECT_EQ(Box.LineIndex(), 0);
  Box.ItemToggleQuestion();
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("あ\r\nいう？"));
  Box.ItemToggleExclamation();
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("あ\r\nいう？！"));
}

TEST_F(LineListBox, TheSelectedBreakIsMarkedInEveryItem) {
  Add(QStringLiteral("太郎"), QStringLiteral("あ\r\nい\r\nう"));
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  Box.setCurrentRow(0);
  const QRect r = Box.visualItemRect(Box.item(0));
  const QFontMetrics metrics(Box.font());
  // The marker after each row: the row's text ends at the same place in all three.
  auto marker = [&](int Row) {
    const int x = r.left() + Box.Margin() + metrics.horizontalAdvance(QStringLiteral("あ")) + 4;
    const int y = r.top() + Box.LineHeight() + 6 + Row * Box.LineHeight();
    return Box.viewport()->grab().toImage().copy(x, y, Box.LineHeight(), Box.LineHeight());
  };
  const QImage before[3] = {marker(0), marker(1), marker(2)};
  EXPECT_NE(before[0], before[1]);  // "▼" and "↓"
  EXPECT_NE(before[1], before[2]);  // "↓" and "←"
  Box.ItemEnterSelNext();
  EXPECT_EQ(marker(0), before[1]);
  EXPECT_EQ(marker(1), before[0]);
  EXPECT_EQ(marker(2), before[2]);
}

TEST_F(LineListBox, TheMemoEditsInPlace) {
  Add(QStringLiteral("太郎"), QStringLiteral("前\r\n後"));
  Add(QStringLiteral("花子"), QStringLiteral("次"));
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  Box.setCurrentRow(0);
  Box.BeginEdit();
  QPlainTextEdit* memo = Box.Memo();
  ASSERT_TRUE(Box.IsEditing());
  EXPECT_TRUE(memo->isVisible());
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("前\n後"));
  EXPECT_EQ(memo->y(), Box.visualItemRect(Box.item(0)).top() + Box.CharaHeight() + 1);
  EXPECT_EQ(memo->textCursor().position(), 3);

  // Shift+Enter breaks the line and keeps editing; the memo grows a row.
  const int height = memo->height();
  QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
  Type(memo, QStringLiteral("末"));
  EXPECT_TRUE(Box.IsEditing());
  EXPECT_GT(memo->height(), height);
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_FALSE(Box.IsEditing());
  EXPECT_FALSE(memo->isVisible());
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("前\r\n後\r\n末"));
  EXPECT_EQ(Edited, 1);  // hiding the memo takes its focus: still one end
  EXPECT_EQ(Box.ItemHeight(0), Expected(3));
  EXPECT_EQ(Box.currentRow(), 0);

  // Esc keeps the line; leaving the memo applies.
  Box.BeginEdit();
  Type(memo, QStringLiteral("消える"));
  QTest::keyClick(memo, Qt::Key_Escape);
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("前\r\n後\r\n末"));
  EXPECT_EQ(Edited, 2);
  Box.BeginEdit();
  memo->setPlainText(QStringLiteral("新"));
  Box.setFocus();
  EXPECT_FALSE(Box.IsEditing());
  EXPECT_EQ(Msgs.GetMsgs(0)->Voice(), QStringLiteral("新"));
  EXPECT_EQ(Edited, 3);

  // No focused item: nothing opens.
  Box.setCurrentRow(-1);
  Box.BeginEdit();
  EXPECT_FALSE(Box.IsEditing());
}

// The memo is as tall as the text it edits: no row of glyphs is cut at its
// bottom, however many rows the line has.
TEST_F(LineListBox, TheMemoShowsEveryRowWhole) {
  Add(QStringLiteral("太郎"), QStringLiteral("ええ、本当にそれでいいの？本当？"));
  Add(QStringLiteral("花子"), QStringLiteral("一\r\n二\r\n三"));
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    Box.setCurrentRow(row);
    Box.BeginEdit();
    QPlainTextEdit* memo = Box.Memo();
    ASSERT_TRUE(memo->isVisible());
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    const QRect first = memo->cursorRect(cursor);
    cursor.movePosition(QTextCursor::End);
    const QRect last = memo->cursorRect(cursor);
    EXPECT_GE(first.top(), 0);
    EXPECT_LE(last.bottom(), memo->viewport()->height() - 1)
        << "memo " << memo->height() << ", viewport " << memo->viewport()->height();
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
    Box.EndEdit(false);
  }
}

// A line whose voice has no length that could be read is marked in its tab
// (it would be placed with no length), and its hint says why; a speaker
// without a colour of its own still has a tab that shows on the white list.
TEST_F(LineListBox, MarksALineOfUnknownLengthAndOutlinesAWhiteTab) {
  Add(QStringLiteral("ナレーター"), QStringLiteral("長さ不明"))->SetFileNameWave(QStringLiteral("a.wav"));
  Add(QStringLiteral("ナレーター"), QStringLiteral("ふつう"))->SetFileNameWave(QStringLiteral("b.wav"));
  Msgs.GetMsgs(1)->SetWaveLength(1.5);
  Add(QStringLiteral("ナレーター"), QStringLiteral("声なし"));
  Box.OnRequestChara = [](QObject*, int, QString&, int& Color) { Color = 0xFFFFFF; };
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  EXPECT_EQ(Box.LineMark(0), QStringLiteral("長さ不明"));
  EXPECT_EQ(Box.LineMark(1), QString());
  EXPECT_EQ(Box.LineMark(2), QString());
  const QImage image = Box.viewport()->grab().toImage();
  for (int i = 0; i < 3; ++i) {
    const QRect r = Box.visualItemRect(Box.item(i));
    const QRect tab(r.left(), r.top(), r.width(), Box.CharaHeight());
    const int red = CountPixels(image, tab, [](const QColor& C) { return C == QColor(Qt::red); });
    EXPECT_EQ(red > 20, i == 0) << i;
    // The tab's top edge, right of its text and left of any mark.
    EXPECT_NE(image.pixelColor(r.left() + r.width() / 2, r.top()), QColor(Qt::white)) << i;
  }
  const QPoint at = Box.visualItemRect(Box.item(0)).center();
  QHelpEvent help(QEvent::ToolTip, at, Box.viewport()->mapToGlobal(at));
  QApplication::sendEvent(Box.viewport(), &help);
  QApplication::processEvents();
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("音声の長さが分かりません: a.wav")))
      << QToolTip::text().toStdString();
}

// An import arriving while a line is edited adds its lines below and leaves
// the list where it is: the memo stays over its line, and Enter writes the
// line it was opened on.
TEST_F(LineListBox, LinesArrivingDuringAnEditLeaveTheEditedLineInPlace) {
  for (int i = 0; i < 12; ++i) Add(QStringLiteral("太郎"), QStringLiteral("行%1").arg(i));
  Box.ShowList(Msgs);
  Box.resize(300, 200);
  ASSERT_TRUE(ShowActive(Box));
  Box.setCurrentRow(2);
  Box.BeginEdit();
  QPlainTextEdit* memo = Box.Memo();
  Type(memo, QStringLiteral("直し"));
  const int scrolled = Box.verticalScrollBar()->value();
  TSerifSceneMsgList arrived;
  arrived.AddNew()->SetVoice(QStringLiteral("届いた"));
  TSerifSceneMsgListEx added;
  added.Add(Msgs.AddNew());
  added.GetMsgs(0)->Assign(arrived.GetMsgs(0));
  Box.AddList(added);
  EXPECT_EQ(Box.verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(memo->y(), Box.visualItemRect(Box.item(2)).top() + Box.CharaHeight() + 1);
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(Msgs.GetMsgs(2)->Voice(), QStringLiteral("行2直し"));
  EXPECT_EQ(Box.count(), 13);
}

// A row wider than the list ends in an ellipsis before its marker, and the
// hint over the item gives the whole line.
TEST_F(LineListBox, ALongRowEndsInAnEllipsisAndTheHintGivesItWhole) {
  const QString longRow = QString(40, QChar(u'あ'));
  Add(QStringLiteral("太郎"), QStringLiteral("短い\r\n") + longRow);
  Add(QStringLiteral("花子"), QStringLiteral("短い"));
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  const QFontMetrics metrics(Box.font());
  const int room = Box.viewport()->width() - 2 * Box.Margin();
  const QStringList rows = Box.DrawnRows(0);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], QStringLiteral("短い"));
  EXPECT_TRUE(rows[1].endsWith(QChar(0x2026))) << rows[1].toStdString();
  EXPECT_TRUE(longRow.startsWith(rows[1].chopped(1)));
  EXPECT_LE(metrics.horizontalAdvance(rows[1]) + 4 + metrics.horizontalAdvance(QStringLiteral("←")), room);
  EXPECT_EQ(Box.DrawnRows(1), QStringList{QStringLiteral("短い")});

  auto hintAt = [&](int Index) {
    const QPoint at = Box.visualItemRect(Box.item(Index)).center();
    QHelpEvent help(QEvent::ToolTip, at, Box.viewport()->mapToGlobal(at));
    QApplication::sendEvent(Box.viewport(), &help);
    QApplication::processEvents();
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // (A hint once shown fades out a while later, so the item without one
  // comes first.)
  EXPECT_EQ(hintAt(1), QString()) << "a line shown whole needs no hint";
  EXPECT_EQ(hintAt(0), QStringLiteral("短い\n") + longRow);

  // Wide enough, the row is drawn whole.
  Box.resize(metrics.horizontalAdvance(longRow) + 100, 400);
  EXPECT_EQ(Box.DrawnRows(0)[1], longRow);
}

// Editing must show where it happens: the memo has a frame that stands out
// from both its own white and the item's navy around it.
TEST_F(LineListBox, TheMemoIsFramed) {
  Add(QStringLiteral("太郎"), QStringLiteral("前"));
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  Box.setCurrentRow(0);
  Box.BeginEdit();
  QPlainTextEdit* memo = Box.Memo();
  ASSERT_TRUE(memo->isVisible());
  EXPECT_GE(memo->frameWidth(), 2);
  const QImage image = memo->grab().toImage();
  const QColor edge = image.pixelColor(0, image.height() / 2);
  const QColor inside = image.pixelColor(image.width() - memo->frameWidth() - 4, image.height() / 2);
  EXPECT_EQ(inside, QColor(Qt::white));
  auto distance = [](const QColor& A, const QColor& B) {
    return qAbs(A.red() - B.red()) + qAbs(A.green() - B.green()) + qAbs(A.blue() - B.blue());
  };
  EXPECT_GT(distance(edge, inside), 200) << edge.name().toStdString();
  EXPECT_GT(distance(edge, Bgr(0x800000)), 200) << edge.name().toStdString();
  Box.EndEdit(false);
}

TEST_F(LineListBox, TheSpeakerTabTakesTheOwnersColourAndReadableText) {
  Add(QStringLiteral("太郎"), QStringLiteral("やあ"));
  Box.OnRequestChara = [](QObject*, int, QString& Chara, int& Color) {
    EXPECT_EQ(Chara, QStringLiteral("太郎"));
    Color = 0x800000;  // navy: white text
  };
  Box.ShowList(Msgs);
  ASSERT_TRUE(ShowActive(Box));
  const QRect r = Box.visualItemRect(Box.item(0));
  const QImage image = Box.viewport()->grab().toImage();
  // Inside the tab, right of the speaker text.
  EXPECT_EQ(image.pixelColor(r.right() - 20, r.top() + Box.CharaHeight() / 2), Bgr(0x800000));
  bool whiteText = false;
  for (int x = r.left() + 12; x < r.left() + 12 + 2 * Box.LineHeight(); ++x)
    for (int y = r.top() + 1; y < r.top() + Box.CharaHeight(); ++y)
      whiteText = whiteText || image.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_TRUE(whiteText);
}

}  // namespace
