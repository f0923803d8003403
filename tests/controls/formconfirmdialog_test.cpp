/*
 * Tests where the confirmation window goes, how its question reads and what a modal run returns.
 * The dialog takes the pointer position, the work area and the modal loop from replaceable
 * functions, so the tests set CursorPos, WorkArea and ShowModal first and then call Execute. The
 * ShowModal replacement shows the dialog and copies geometry out of it while it is up; further
 * checks follow once Execute has returned.
 */
#include "controls/formconfirmdialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

TEST(FormConfirmDialog, PlacementBesidePointerStaysInTheWorkArea) {
  const QRect area(0, 0, 800, 600);
  const QSize size(199, 56);
  struct TCase {
    const char* Corner;
    QPoint Pointer;
    QPoint Expected;
  };
  // The window goes 8 right of and 8 below the pointer, then is pulled back inside the area. From
  // (300, 200) that gives (308, 208); from (799, 0) x would be 807, so it becomes 800 - 199 = 601.
  const TCase cases[] = {
      {"top-left", {0, 0}, {8, 8}},
      {"top-right", {799, 0}, {800 - 199, 8}},
      {"bottom-left", {0, 599}, {8, 600 - 56}},
      {"bottom-right", {799, 599}, {800 - 199, 600 - 56}},
      {"middle", {300, 200}, {308, 208}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ConfirmDialogPosition(c.Pointer, size, area), c.Expected) << c.Corner;
  // A work area that does not start at the origin (a second monitor).
  EXPECT_EQ(ConfirmDialogPosition({1910, 1070}, size, QRect(1000, 100, 920, 980)),
            QPoint(1920 - 199, 1080 - 56));
}

TEST(FormConfirmDialog, ExecuteAsksNearThePointerAndOnlyOkIsYes) {
  TFormConfirmDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "確認");
  EXPECT_EQ(dialog.BtnOk()->text(), "OK");
  EXPECT_EQ(dialog.BtnCancel()->text(), "キャンセル");
  // Close to the bottom-right corner: 795 + 8 + 199 overshoots 800, so the window has to be pulled
  // back.
  dialog.CursorPos = [] { return QPoint(795, 590); };
  dialog.WorkArea = [](const QPoint&) { return QRect(0, 0, 800, 600); };

  struct TCase {
    const char* Answer;
    std::function<void(TFormConfirmDialog&)> Act;
    int Result;
  };
  const TCase cases[] = {
      {"OK", [](TFormConfirmDialog& D) { D.BtnOk()->click(); }, TFormConfirmDialog::kResultOk},
      {"キャンセル", [](TFormConfirmDialog& D) { D.BtnCancel()->click(); },
       TFormConfirmDialog::kResultCancel},
      {"Esc", [](TFormConfirmDialog& D) { D.reject(); }, TFormConfirmDialog::kResultCancel},
  };
  for (const TCase& c : cases) {
    QRect shownAt;
    QString question;
    // Set anew on each pass because it refers to that pass's locals. Its return value is what
    // Execute is expected to pass on.
    dialog.ShowModal = [&](TFormConfirmDialog& D) {
      D.show();
      shownAt = D.frameGeometry();
      question = D.PanelCaption()->text();
      EXPECT_TRUE(D.BtnOk()->isDefault());
      EXPECT_EQ(D.BtnOk()->width(), D.width() / 2);
      EXPECT_EQ(D.BtnCancel()->width(), D.width() / 2);
      c.Act(D);
      return D.result();
    };
    EXPECT_EQ(dialog.Execute("削除しますか？"), c.Result) << c.Answer;
    EXPECT_EQ(question, "削除しますか？");
    // QRect::right() is left + width - 1, so the last column of an area 800 wide is 799.
    EXPECT_LE(shownAt.right(), 799) << c.Answer;
    EXPECT_LE(shownAt.bottom(), 599) << c.Answer;
    EXPECT_GE(shownAt.left(), 795 - 199);
  }
}

TEST(FormConfirmDialog, DeleteQuestionNamesWhatGoes) {
  struct TCase {
    const char* Name;
    QString Item;
    int Count;
    QString Detail;
    QString Expected;
  };
  // The count includes the named item, so 3 reads as the name and 2 others. A name of 40
  // characters is cut to 29 plus the ellipsis, and a CR LF pair becomes one space.
  const TCase cases[] = {
      {"one item", "赤丸", 1, "", "「赤丸」を削除しますか？"},
      {"three items", "赤丸", 3, "", "「赤丸」ほか2件を削除しますか？"},
      {"with what goes along", "Scene 1", 1, "セリフも消えます。",
       "「Scene 1」を削除しますか？\nセリフも消えます。"},
      {"a line with a break", "おはよう\r\nございます", 1, "", "「おはよう ございます」を削除しますか？"},
      {"a long line", QString(40, u'あ'), 1, "", "「" + QString(29, u'あ') + "…」を削除しますか？"},
      {"no name", "  ", 1, "", "「（名前なし）」を削除しますか？"},
  };
  for (const TCase& c : cases) EXPECT_EQ(DeleteQuestion(c.Item, c.Count, c.Detail), c.Expected) << c.Name;
}

// The question names the item, so it is longer than the window's first
// size: the window grows until the whole text shows, inside the work area.
TEST(FormConfirmDialog, TheWindowGrowsToShowTheWholeQuestion) {
  TFormConfirmDialog dialog;
  dialog.CursorPos = [] { return QPoint(10, 10); };
  dialog.WorkArea = [](const QPoint&) { return QRect(0, 0, 800, 600); };
  const QString question =
      DeleteQuestion(QStringLiteral("とても長いフォルダの名前のキャラクター"), 1,
                     QStringLiteral("服装と表情の設定も消えます。PSDファイルは消えません。"));
  QSize label;
  QSize needed;
  QRect shownAt;
  dialog.ShowModal = [&](TFormConfirmDialog& D) {
    D.show();
    label = D.PanelCaption()->size();
    needed = D.PanelCaption()->sizeHint();
    shownAt = D.frameGeometry();
    EXPECT_GE(D.BtnOk()->geometry().top(), 0);
    // mapTo gives the button's top in window coordinates. It must not lie above the label's lower
    // edge, or a grown text would run under the buttons.
    EXPECT_GE(D.BtnOk()->mapTo(&D, QPoint(0, 0)).y(), label.height());
    return int(TFormConfirmDialog::kResultCancel);
  };
  dialog.Execute(question);
  EXPECT_GE(label.width(), needed.width());
  EXPECT_GE(label.height(), needed.height());
  EXPECT_LE(shownAt.right(), 799);
  // A short question keeps the small window.
  dialog.Execute(QStringLiteral("「a」を削除しますか？"));
  // The same dialog has just grown for the long question, so this also shows that the earlier size
  // does not carry over.
  EXPECT_EQ(dialog.width(), 199);
  EXPECT_EQ(dialog.height(), 56);
}
