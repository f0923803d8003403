// The lyric page: the help text shown and removed with the focus and never
// read as lyric, the line under the caret previewed in the default style,
// and the save timer running out once, 1000 ms after the last edit.
#include "music/ui/framemusiclyricteloplyric.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "controls/widgettestutil.h"
#include "music/musiclyrictelopconfig.h"
#include "music/musiclyrictelopitem.h"
#include "music/musiclyricteloprender.h"
#include "support/testdatafolder.h"

namespace {

const QStringList kHelpLines = {"ここに歌詞を入力してください。", "[漢字](ルビ) の形式でルビを指定できます。",
                                "例：", "[世界](せかい)は広い"};

// The page beside a line edit that can take the focus away from the memo.
struct TLyricPage : ::testing::Test {
  TTestDataFolder Data;
  QWidget Window;
  TFrameMusicLyricTelopLyric* Page;
  QLineEdit* Other;

  void SetUp() override {
    auto* layout = new QVBoxLayout(&Window);
    Page = new TFrameMusicLyricTelopLyric(&Window);
    Other = new QLineEdit(&Window);
    layout->addWidget(Page);
    layout->addWidget(Other);
    Window.resize(400, 400);
  }
  TMusicLyricTelopMemo& Memo() { return *Page->MemoLyric(); }
};

TEST_F(TLyricPage, TheHelpTextComesAndGoesWithTheFocusAndIsNeverTheLyric) {
  ASSERT_TRUE(ShowActive(Window));
  Other->setFocus();
  Page->SetLyric(QString());
  EXPECT_TRUE(Memo().ShowingPlaceholder());
  EXPECT_EQ(Memo().toPlainText().split('\n'), kHelpLines);
  EXPECT_EQ(Page->Lyric(), QString());
  EXPECT_FALSE(Memo().HasLyricText());
  EXPECT_NE(Memo().palette().color(QPalette::Active, QPalette::Text), Memo().palette().color(QPalette::Base));

  Memo().setFocus();
  ASSERT_TRUE(Memo().hasFocus());
  EXPECT_FALSE(Memo().ShowingPlaceholder());
  EXPECT_EQ(Memo().toPlainText(), QString());

  // Blanks alone count as empty when the focus leaves.
  QTest::keyClicks(&Memo(), "   ");
  Other->setFocus();
  EXPECT_TRUE(Memo().ShowingPlaceholder());
  EXPECT_EQ(Page->Lyric(), QString());

  Memo().setFocus();
  QTest::keyClicks(&Memo(), "a");
  QTest::keyClick(&Memo(), Qt::Key_Return);
  QTest::keyClicks(&Memo(), "b");
  Other->setFocus();
  EXPECT_FALSE(Memo().ShowingPlaceholder());
  EXPECT_EQ(Page->Lyric(), "a\r\nb");
  EXPECT_TRUE(Memo().HasLyricText());

  // A lyric set while the help text shows replaces it.
  Page->SetLyric(QString());
  ASSERT_TRUE(Memo().ShowingPlaceholder());
  Page->SetLyric("x\r\ny");
  EXPECT_FALSE(Memo().ShowingPlaceholder());
  EXPECT_EQ(Page->Lyric(), "x\r\ny");
}

TEST_F(TLyricPage, TheCaretLineIsPreviewedInTheDefaultStyle) {
  ASSERT_TRUE(ShowActive(Window));
  Page->SetLyric("[世界](せかい)は広い\r\n二行目");
  Page->PreviewShow();
  ASSERT_NE(Page->FormPreview(), nullptr);
  EXPECT_TRUE(Page->FormPreview()->isVisible());
  Memo().setFocus();
  // Typing in line 0 previews line 0 through the change event.
  QTextCursor cursor = Memo().textCursor();
  cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::Up);
  Memo().setTextCursor(cursor);
  QTest::keyClicks(&Memo(), "!");
  TMusicLyricTelopItem* item = Page->LyricItem();
  EXPECT_EQ(item->Lyric(), "![世界](せかい)は広い");
  EXPECT_EQ(Page->Render()->Lyric(), item);
  ASSERT_GT(item->Groups().Count(), 0);
  const TMusicLyricTelopWordItem* word = item->Groups().GetGroups(1)->Lyrics().GetWords(0);
  EXPECT_EQ(word->Text(), "世");
  // The default style: white before, 96 px lyric.
  ASSERT_NE(word->Styles(), nullptr);
  EXPECT_EQ(word->Styles()->Items(0)->ColorBefore(), 0xFFFFFF);
  EXPECT_EQ(word->Styles()->Items(0)->SizeLyric(), 96);
  EXPECT_EQ(item->Groups().GetGroups(1)->Rubis().JoinedText(), "せかい");

  // Moving within the line does not preview again; moving to line 1 does.
  item->SetLyric("marker");
  QTest::keyClick(&Memo(), Qt::Key_Left);
  EXPECT_EQ(item->Lyric(), "marker");
  QTest::keyClick(&Memo(), Qt::Key_Down);
  EXPECT_EQ(Page->LastLyricLine(), 1);
  EXPECT_EQ(item->Lyric(), "二行目");

  Page->PreviewHide();
  EXPECT_FALSE(Page->FormPreview()->isVisible());
}

TEST_F(TLyricPage, TheSaveTimerRunsOutOnceASecondAfterTheLastEdit) {
  ASSERT_TRUE(ShowActive(Window));
  int fired = 0;
  Page->OnLyricChange = [&](QObject*) { ++fired; };
  Page->SetLyric("a");
  EXPECT_FALSE(Page->TimerSave()->isActive());  // setting the text is no edit
  Memo().setFocus();
  QTest::keyClicks(&Memo(), "b");
  ASSERT_TRUE(Page->TimerSave()->isActive());
  EXPECT_EQ(Page->TimerSave()->interval(), 1000);
  QTest::qWait(600);
  QTest::keyClicks(&Memo(), "c");  // restarts
  QTest::qWait(600);
  EXPECT_EQ(fired, 0);
  QTest::qWait(700);
  EXPECT_EQ(fired, 1);
  QTest::qWait(1200);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Page->TimerSave()->isActive());
}

}  // namespace
