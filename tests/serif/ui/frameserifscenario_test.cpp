#include "serif/ui/frameserifscenario.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>
#include <QToolTip>

#include "persistence/clipboard.h"
#include "serif/serifscenario.h"
#include "serif/ui/serifscenariolistview.h"
#include "serifuitest.h"

namespace {

const QString kScript = QStringLiteral("太郎＞こんにちは\r\n花子>やあ\r\n太郎＞またね\r\n");

class ScenarioPage : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TSerifScenarioCharaList Charas;
  TSerifScenarioMsgList Msgs;
  TFrameSerifScenario Page;
  QStringList Asked;
  bool Answer = true;

  void SetUp() override {
    LineView().Confirm = [this](const QString& Caption) {
      Asked << Caption;
      return Answer;
    };
    Charas.SetFilename(Dir.filePath("ScenarioChara.ini"));
    Msgs.SetFilename(Dir.filePath("ScenarioMsg.ini"));
    Page.resize(400, 500);
    Page.ShowScenario(&Charas, &Msgs);
    ASSERT_TRUE(ShowActive(Page));
  }
  TSerifScenarioCharaListView& CastView() { return *Page.CharaView(); }
  TSerifScenarioMsgListView& LineView() { return *Page.MsgView(); }
  static QStringList Rows(TListViewEx& View) {
    QStringList rows;
    for (int i = 0; i < View.Items()->Count(); ++i)
      rows << View.Items()->Caption(i) + "|" + View.Items()->SubItem(i, 0);
    return rows;
  }
  template <typename TList>
  QStringList SavedRows(const QString& Name) {
    TList saved;
    saved.SetFilename(Dir.filePath(Name));
    saved.LoadFromFile();
    QStringList rows;
    for (const auto* item : saved) {
      if constexpr (std::is_same_v<TList, TSerifScenarioCharaList>)
        rows << item->Key() + "|" + item->Name();
      else
        rows << item->Chara() + "|" + item->Serif();
    }
    return rows;
  }
  void PasteBoth() {
    SetClipboardText(kScript);
    CastView().setFocus();
    QTest::keyClick(&CastView(), Qt::Key_V, Qt::ControlModifier);
    LineView().setFocus();
    QTest::keyClick(&LineView(), Qt::Key_V, Qt::ControlModifier);
  }
};

TEST_F(ScenarioPage, PastedScriptGivesSpeakersAndWholeLines) {
  PasteBoth();
  EXPECT_EQ(Rows(CastView()), QStringList({"|太郎", "|花子"}));
  EXPECT_EQ(Rows(LineView()), QStringList({"|こんにちは", "|花子>やあ", "|またね"}));
  EXPECT_EQ(LineView().FocusedRow(), 0);
  EXPECT_EQ(SavedRows<TSerifScenarioCharaList>("ScenarioChara.ini"), QStringList({"|太郎", "|花子"}));
  EXPECT_EQ(SavedRows<TSerifScenarioMsgList>("ScenarioMsg.ini").size(), 3);

  // A second paste replaces every line; one without a line changes nothing.
  SetClipboardText(QStringLiteral("＞ひとつ\r\n"));
  LineView().ItemPaste();
  EXPECT_EQ(Rows(LineView()), QStringList({"|ひとつ"}));
  SetClipboardText(QStringLiteral("\r\n  \r\n"));
  LineView().ItemPaste();
  EXPECT_EQ(Rows(LineView()), QStringList({"|ひとつ"}));
  EXPECT_EQ(SavedRows<TSerifScenarioMsgList>("ScenarioMsg.ini"), QStringList({"|ひとつ"}));
}

TEST_F(ScenarioPage, KeysAreGivenToSpeakersAndThenAssignLinesAndAdvance) {
  PasteBoth();
  CastView().setFocus();
  CastView().SetItemIndex(0);
  QTest::keyClick(&CastView(), Qt::Key_1);  // 太郎, then on to 花子
  EXPECT_EQ(CastView().FocusedRow(), 1);
  QTest::keyClick(&CastView(), Qt::Key_1);  // 花子 takes it from 太郎
  EXPECT_EQ(CastView().FocusedRow(), 1);    // the last row: the focus stays
  QTest::keyClick(&CastView(), Qt::Key_2);
  EXPECT_EQ(Rows(CastView()), QStringList({"|太郎", "2|花子"}));
  CastView().SetItemIndex(0);
  QTest::keyClick(&CastView(), Qt::Key_T);
  EXPECT_EQ(SavedRows<TSerifScenarioCharaList>("ScenarioChara.ini"), QStringList({"T|太郎", "2|花子"}));

  LineView().setFocus();
  LineView().SetItemIndex(1);
  QTest::keyClick(&LineView(), Qt::Key_2);  // 花子, then the next line
  EXPECT_EQ(LineView().FocusedRow(), 2);
  QTest::keyClick(&LineView(), Qt::Key_9);  // no speaker has 9: nothing
  EXPECT_EQ(LineView().FocusedRow(), 2);
  QTest::keyClick(&LineView(), Qt::Key_T);  // typed in lower case, key "T"
  EXPECT_EQ(Rows(LineView()), QStringList({"|こんにちは", "花子|花子>やあ", "太郎|またね"}));
  EXPECT_EQ(Msgs.GetMsgs(1)->Color(), Charas.GetCharas(1)->Color());
  EXPECT_EQ(SavedRows<TSerifScenarioMsgList>("ScenarioMsg.ini"),
            QStringList({"|こんにちは", "花子|花子>やあ", "太郎|またね"}));

  // Ctrl+C copies every line; with a speaker keyed "C" it assigns instead.
  SetClipboardText(QStringLiteral("before"));
  LineView().SetItemIndex(0);
  QTest::keyClick(&LineView(), Qt::Key_C, Qt::ControlModifier);
  QString clip;
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, QStringLiteral("＞こんにちは\r\n花子＞花子>やあ\r\n太郎＞またね\r\n"));
  SetClipboardText(QStringLiteral("before"));
  Charas.GetCharas(0)->SetKey(QStringLiteral("C"));
  QTest::keyClick(&LineView(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, QStringLiteral("before"));
  EXPECT_EQ(Msgs.GetMsgs(0)->Chara(), QStringLiteral("太郎"));
}

TEST_F(ScenarioPage, DeletionsAreSavedAndMoveTheFocus) {
  PasteBoth();
  CastView().SetItemIndex(1);
  CastView().ItemDelete();
  EXPECT_EQ(Rows(CastView()), QStringList({"|太郎"}));
  EXPECT_EQ(CastView().FocusedRow(), 0);
  EXPECT_EQ(SavedRows<TSerifScenarioCharaList>("ScenarioChara.ini"), QStringList({"|太郎"}));

  LineView().setFocus();
  LineView().SetItemIndex(2);
  QTest::keyClick(&LineView(), Qt::Key_Delete);
  EXPECT_EQ(Rows(LineView()), QStringList({"|こんにちは", "|花子>やあ"}));
  EXPECT_EQ(LineView().FocusedRow(), 1);
  EXPECT_EQ(SavedRows<TSerifScenarioMsgList>("ScenarioMsg.ini").size(), 2);
  LineView().ItemClear();
  EXPECT_EQ(LineView().Items()->Count(), 0);
  EXPECT_EQ(Msgs.Count(), 0);
}

}  // namespace

namespace {

// The scenario lists turn to white text only below 128: a grey of 144 that
// the cast page writes on in white keeps black text here.
// In a narrow window the line text gets the room the speakers leave; a
// line still too long ends in "…", and its row's hint holds it whole.
TEST_F(ScenarioPage, TheLineTextGetsTheRoomAndACutLineEndsInAnEllipsis) {
  Page.resize(290, 500);
  const QStringList speakers = {"さくら", "こはく", "さくら", "ナレーター", "こはく（笑顔）"};
  const QString longLine = QStringLiteral("おはよう、ここから先は少し長い台詞になります。");
  for (const QString& speaker : speakers) {
    TSerifScenarioMsgItem* msg = Msgs.AddNew();
    msg->SetChara(speaker);
    msg->SetSerif(speaker == QStringLiteral("ナレーター") ? QStringLiteral("はい") : longLine);
  }
  LineView().ShowMsg(&Charas, &Msgs);
  QApplication::processEvents();
  const int width = LineView().viewport()->width();
  EXPECT_LE(LineView().ColumnLeft(1), width * 2 / 5);
  EXPECT_EQ(LineView().ColumnRight(1), width);
  const QFontMetrics metrics(LineView().font());
  for (int i = 0; i < speakers.size(); ++i) {
    SCOPED_TRACE(i);
    const QString drawn = LineView().DrawnCell(i, 1);
    if (i == 3) {
      EXPECT_EQ(drawn, QStringLiteral("はい"));
      continue;
    }
    ASSERT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
    EXPECT_TRUE(longLine.startsWith(drawn.chopped(1)));
    EXPECT_GE(drawn.size(), 6) << "the text column is left too little room";
    EXPECT_LE(metrics.horizontalAdvance(drawn), LineView().ColumnWidth(1) - 4);
  }

  // The hint of a cut row is the whole line, as it would be copied. The
  // pointer only rests there: the hint comes without any move before it.
  auto hintAt = [&](int Row) {
    HideHintNow();
    const QPoint at = LineView().visualRect(LineView().Items()->index(Row)).center();
    QHelpEvent help(QEvent::ToolTip, at, LineView().viewport()->mapToGlobal(at));
    QApplication::sendEvent(LineView().viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hintAt(1), QStringLiteral("こはく＞") + longLine);
  EXPECT_EQ(hintAt(3), QString());
}

// Each popup item is enabled only where it acts now; a grey one's hint says
// why, and its key, which cannot be greyed, says the same at the list. Rows
// keep their pasted order: the moving items are always grey.
TEST_F(ScenarioPage, ThePopupItemsActOrSayWhyNot) {
  const QString noMove = QStringLiteral("並びは貼り付けた脚本の順のままです");
  auto items = [&](TSerifScenarioListView& View) {
    QMenu* menu = RightClickMenu(View.viewport(), QPoint(20, View.viewport()->height() - 5));
    QStringList states;
    if (!menu) return states;
    for (QAction* action : menu->actions())
      states << action->text() + u'=' +
                    (action->isEnabled() ? QStringLiteral("可") : MenuItemHint(*menu, action));
    menu->hide();
    return states;
  };
  SetClipboardText(QStringLiteral(" \r\n"));
  const QString noText =
      QStringLiteral("クリップボードに文字がありません。脚本をコピーしてから貼り付けてください");
  EXPECT_EQ(items(CastView()), QStringList({"削除=削除する配役がありません", "編集=" + noText,
                                            "上へ移動=" + noMove, "下へ移動=" + noMove}));
  EXPECT_EQ(items(LineView()), QStringList({"削除=削除するセリフがありません", "セリフ貼り付け=" + noText,
                                            "セリフ全てコピー=コピーするセリフがありません",
                                            "上へ移動=" + noMove, "下へ移動=" + noMove}));
  CastView().setFocus();
  QTest::keyClick(&CastView(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(QToolTip::text(), noText);
  EXPECT_EQ(Charas.Count(), 0);
  LineView().setFocus();
  QTest::keyClick(&LineView(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("コピーするセリフがありません"));

  // With rows but none chosen only the deletes are grey.
  PasteBoth();
  CastView().clearSelection();
  CastView().setCurrentIndex(QModelIndex());
  LineView().clearSelection();
  LineView().setCurrentIndex(QModelIndex());
  EXPECT_EQ(items(CastView()), QStringList({"削除=削除する配役を選んでください", "編集=可",
                                            "上へ移動=" + noMove, "下へ移動=" + noMove}));
  EXPECT_EQ(items(LineView()).mid(0, 3),
            QStringList({"削除=削除するセリフを選んでください", "セリフ貼り付け=可", "セリフ全てコピー=可"}));
  CastView().SetItemIndex(1);
  LineView().SetItemIndex(1);
  EXPECT_EQ(items(CastView()).first(), QStringLiteral("削除=可"));
  EXPECT_EQ(items(LineView()).first(), QStringLiteral("削除=可"));
  // An enabled item acts.
  QMenu* menu = RightClickMenu(LineView().viewport(), QPoint(20, LineView().viewport()->height() - 5));
  ASSERT_NE(menu, nullptr);
  menu->actions().first()->trigger();
  menu->hide();
  EXPECT_EQ(Rows(LineView()), QStringList({"|こんにちは", "|またね"}));
}

// A paste replaces every line and the speakers given to them: with lines
// there, it asks first, naming how many go; "キャンセル" keeps them all.
TEST_F(ScenarioPage, APasteOverLinesAsksFirstNamingHowManyGo) {
  PasteBoth();
  EXPECT_TRUE(Asked.isEmpty());  // nothing to lose
  CastView().SetItemIndex(1);
  QTest::keyClick(&CastView(), Qt::Key_1);
  LineView().setFocus();
  LineView().SetItemIndex(1);
  QTest::keyClick(&LineView(), Qt::Key_1);
  ASSERT_EQ(Msgs.GetMsgs(1)->Chara(), QStringLiteral("花子"));

  SetClipboardText(QStringLiteral("＞ひとつ\r\n＞ふたつ\r\n"));
  Answer = false;
  QTest::keyClick(&LineView(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Asked,
            QStringList(
                {"今のセリフ3行を、貼り付けるセリフ2行で置き換えますか？\n1行に割り当てた配役も消えます。"}));
  EXPECT_EQ(Rows(LineView()), QStringList({"|こんにちは", "花子|花子>やあ", "|またね"}));
  EXPECT_EQ(SavedRows<TSerifScenarioMsgList>("ScenarioMsg.ini"),
            QStringList({"|こんにちは", "花子|花子>やあ", "|またね"}));

  Answer = true;
  QTest::keyClick(&LineView(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Asked.size(), 2);
  EXPECT_EQ(Rows(LineView()), QStringList({"|ひとつ", "|ふたつ"}));
  EXPECT_EQ(SavedRows<TSerifScenarioMsgList>("ScenarioMsg.ini"), QStringList({"|ひとつ", "|ふたつ"}));
}

TEST_F(ScenarioPage, RowsAreDrawnInTheirColourWithTheirOwnContrast) {
  PasteBoth();
  Charas.GetCharas(0)->SetColor(0x909090);
  Charas.GetCharas(1)->SetColor(0x400000);
  Charas.GetCharas(1)->SetEnabled(false);
  CastView().ShowCharas(&Charas);
  CastView().clearSelection();
  CastView().setCurrentIndex(QModelIndex());
  QApplication::processEvents();
  const QImage image = CastView().viewport()->grab().toImage();
  const QRect grey = CastView().visualRect(CastView().Items()->index(0));
  const QRect dark = CastView().visualRect(CastView().Items()->index(1));
  EXPECT_EQ(image.pixelColor(grey.left() + 2, grey.top() + 2), QColor(0x90, 0x90, 0x90));
  EXPECT_GT(CountPixels(image, grey, [](const QColor& C) { return C.lightness() < 60; }), 10);
  EXPECT_EQ(CountPixels(image, grey, [](const QColor& C) { return C.lightness() > 200; }), 0);
  // A speaker that is not enabled is written in the disabled text colour.
  const QColor disabled = CastView().palette().color(QPalette::Disabled, QPalette::Text);
  EXPECT_GT(CountPixels(image, dark, [&](const QColor& C) { return C == disabled; }), 3);
}

}  // namespace
