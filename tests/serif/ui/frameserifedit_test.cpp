#include "serif/ui/frameserifedit.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include "persistence/clipboard.h"
#include "serif/serifcharaitem.h"
#include "serif/serifconfigitem.h"
#include "serif/serifsceneitem.h"
#include "serif/ui/serifpagerig.h"
#include "serif/ui/serifscenemsglistbox.h"
#include "serifuitest.h"

namespace {

// Three lines of one scene sent through the simulated editor, and the page
// over them.
class CorrectionPage : public ::testing::Test {
 protected:
  TSerifEditorRig Rig;
  TSerifCharaList Cast;
  TSerifConfigItem Config;
  TSerifSceneList Scenes;
  TFrameSerifEdit Page;
  QList<qint64> Changes;
  QElapsedTimer Clock;

  void SetUp() override {
    TSerifCharaItem* taro = Cast.AddChara(QStringLiteral("太郎"));
    taro->SetColorBack(0x40C0FF);
    TSerifSceneItem* scene = Scenes.AddNew();
    TSerifSceneMsgListEx selection;
    for (const char* voice : {"一つ目", "二つ目です", "三つ目"}) {
      TSerifSceneMsgItem* msg = scene->Msgs().AddNew();
      msg->SetChara(QStringLiteral("太郎"));
      msg->SetVoice(QString::fromUtf8(voice));
      msg->SetWaveLength(1.0);
      selection.Add(msg);
    }
    Rig.Serif.SendSerifMsgs(QStringLiteral("/p/"), selection, Cast, Config, true);
    Page.resize(300, 400);
    Page.SetSerif(&Rig.Serif);
    Page.ShowList(&Scenes, &Cast);
    Page.OnChange = [this](QObject*) { Changes << Clock.elapsed(); };
    Clock.start();
  }
  TSerifSceneMsgItem* Line(int Index) { return Scenes.GetScenes(0)->Msgs().GetMsgs(Index); }
  QString Placed(int Index) {
    return Rig.Serif.GetSerifText(Line(Index)->Layer(), Line(Index)->FrameStart());
  }
};

TEST_F(CorrectionPage, ListsPlacedLinesAndCorrectsThemInTheEditorAtOnce) {
  // Changed in the editor since: not listed.
  Rig.Serif.SetSerifText(Line(2)->Layer(), Line(2)->FrameStart(), QStringLiteral("手で直した"));
  Page.ViewList();
  ASSERT_EQ(Page.Lbox()->count(), 2);
  EXPECT_EQ(Page.Lbox()->GetMsgs(1), Line(1));
  QString chara;
  int color = 0;
  Page.Lbox()->OnRequestChara(Page.Lbox(), 1, chara, color);
  EXPECT_EQ(color, 0x40C0FF);

  ASSERT_TRUE(ShowActive(Page));
  Page.Lbox()->setFocus();
  Page.Lbox()->setCurrentRow(1);
  QTest::keyClick(Page.Lbox(), Qt::Key_Left);  // a break before the last character
  EXPECT_EQ(Line(1)->Voice(), QStringLiteral("二つ目で\r\nす"));
  EXPECT_EQ(Placed(1), QStringLiteral("二つ目で\r\nす"));
  QTest::keyClick(Page.Lbox(), '?');
  EXPECT_EQ(Line(1)->Voice(), QStringLiteral("二つ目で\r\nす？"));
  EXPECT_EQ(Placed(1), QStringLiteral("二つ目で\r\nす？"));
  EXPECT_EQ(Page.Lines().Copies(1)->Voice(), Line(1)->Voice());
  EXPECT_TRUE(Changes.isEmpty());
  // The scene file follows once, about a second after the last key.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Changes.isEmpty(); }, 3000));
  EXPECT_EQ(Changes.size(), 1);
  EXPECT_GE(Changes[0], 900);
  QTest::qWait(200);
  EXPECT_EQ(Changes.size(), 1);

  // A click brings the editor's cursor to the line.
  const QRect first = Page.Lbox()->visualItemRect(Page.Lbox()->item(0));
  QTest::mouseClick(Page.Lbox()->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_EQ(Rig.Editor.CursorFrame(), Line(0)->FrameStart());
  ASSERT_NE(Rig.Editor.Focus(), nullptr);
  EXPECT_EQ(Rig.Editor.Focus()->FrameStart, Line(0)->FrameStart());
}

// Empty, the page says what it is for and why nothing is in it, in the
// desktop program and inside the editor alike; with lines the note goes.
TEST_F(CorrectionPage, WithoutAnEditorThePageStaysEmptyAndSaysWhy) {
  ASSERT_TRUE(ShowActive(Page));
  Page.ViewList();
  ASSERT_GT(Page.Lbox()->count(), 0);
  EXPECT_FALSE(Page.EmptyNote()->isVisible());

  GEditHandle = nullptr;
  Page.ViewList();
  EXPECT_EQ(Page.Lbox()->count(), 0);
  EXPECT_TRUE(Page.EmptyNote()->isVisible());
  EXPECT_TRUE(Page.EmptyNote()->text().contains(QStringLiteral("AviUtl2の中で開いたとき")));
  Page.SetInEditor(true);
  EXPECT_TRUE(Page.EmptyNote()->text().contains(QStringLiteral("「セリフ」ページから送ったセリフ")));
  Page.SetSerif(nullptr);
  Page.ViewList();
  EXPECT_EQ(Page.Lbox()->count(), 0);
  EXPECT_TRUE(Page.EmptyNote()->isVisible());
}

// The popup's items act or are disabled: nothing that is enabled does
// nothing.
TEST_F(CorrectionPage, ThePopupCopiesAndSelectsAndOffersNothingElse) {
  Page.ViewList();
  ASSERT_EQ(Page.Lbox()->count(), 3);
  Page.Lbox()->item(2)->setSelected(true);
  Page.Lbox()->item(0)->setSelected(true);
  QStringList enabled;
  for (QAction* action : Page.MenuPop()->actions()) {
    if (action->isSeparator() || !action->isEnabled()) continue;
    enabled << action->text();
  }
  EXPECT_EQ(enabled, QStringList({"コピー", "全て選択"}));
  // The others are grey and say why.
  ASSERT_TRUE(ShowActive(Page));
  Page.MenuPop()->popup(Page.mapToGlobal(QPoint()));
  const QStringList greys = GreyItemHints(*Page.MenuPop());
  EXPECT_EQ(greys.size(), 6);
  for (const QString& grey : greys) {
    const QString hint = grey.section(u'=', 1);
    EXPECT_TRUE(hint.contains(grey.startsWith(QStringLiteral("新規配役"))
                                  ? QStringLiteral("話者から作られます")
                                  : QStringLiteral("AviUtl2の上で")))
        << grey.toStdString();
  }
  Page.MenuPop()->hide();
  SetClipboardText(QString());
  Page.MenuPop()->actions().at(0)->trigger();
  QString copied;
  ASSERT_TRUE(GetClipboardText(copied));
  EXPECT_EQ(copied, Line(0)->Voice().remove(u'\r') + u'\n' + Line(2)->Voice().remove(u'\r'));
  Page.MenuPop()->actions().at(2)->trigger();
  EXPECT_EQ(Page.Lbox()->selectedItems().size(), 3);
}

}  // namespace
