// The expression page and its editor: one combo box per element with the
// expression's choices, every choice written into the expression and the
// picture, the list's operations and the file they rewrite, thumbnails keyed
// on each expression's own choices, and the drag of an expression object.
#include "chara/ui/framelistviewface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

#include "chara/charafaceitem.h"
#include "chara/charatest.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/formpsdpreview.h"
#include "chara/ui/framefaceedit.h"
#include "chara/ui/listviewface.h"
#include "controls/dragshellfile.h"
#include "entrypagetest.h"
#include "host/alias/aliasmanager.h"
#include "persistence/appfolder.h"
#include "persistence/bitmapcache.h"
#include "persistence/filebytes.h"
#include "support/testdatafolder.h"

namespace {

class FacePage : public EntryPageTest<TFrameListViewFace> {
 public:
  TCharaFaceList Faces;

  void SetUp() override {
    Faces.SetFilename(GetAppSubFolder("Face") + "girl.Ini");
    ASSERT_NO_FATAL_FAILURE(ShowPage(ThreeElementDocument()));
  }

  TListViewFace& View() { return *Page->ListView(); }
  TFaceElementEditPanel& Rows() { return *Page->FrameEdit()->PanelElement(); }
  TCharaFaceItem* AddFace(const QString& Name,
                          std::initializer_list<std::pair<const char*, const char*>> Parts) {
    TCharaFaceItem* face = Faces.AddNew();
    face->SetName(Name);
    for (const auto& [element, part] : Parts) {
      TListViewFacePart* entry = face->Faces().AddNew();
      entry->SetElement(element);
      entry->SetPart(part);
    }
    return face;
  }
  void Show() {
    Page->ShowList(Psd, &Faces);
    ASSERT_TRUE(View().WaitWorker(10000));
  }
  // The expression file read back.
  std::unique_ptr<TCharaFaceList> Stored() const {
    auto stored = std::make_unique<TCharaFaceList>();
    stored->SetFilename(Faces.Filename());
    stored->LoadFromFile();
    return stored;
  }
  int Row(const QString& Caption) {
    for (int i = 0; i < Rows().RowCount(); ++i)
      if (Rows().RowCaption(i) == Caption) return i;
    return -1;
  }
  QStringList Items(int Row) {
    QStringList items;
    for (int i = 0; i < Rows().RowCombo(Row)->count(); ++i) items << Rows().RowCombo(Row)->itemText(i);
    return items;
  }
  QString Chosen(const QString& Caption) { return Rows().RowCombo(Row(Caption))->currentText(); }
  // Opens expression Index in the editor as a double click beside its thumbnail does.
  void Edit(int Index) {
    View().SelectRow(Index);
    const QRect square = View().ThumbnailSquare(Index);
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, square.center() + QPoint(square.width(), 0));
    ASSERT_TRUE(Page->Editing());
  }
  void Click(const QString& Button) { Page->Button(Button)->click(); }
};

TEST_F(FacePage, ACharacterWithoutExpressionsGetsOneInMemoryUntilTheNextChange) {
  Show();
  ASSERT_EQ(Faces.Count(), 1);
  EXPECT_EQ(Faces[0]->Name(), "新しい表情");
  EXPECT_EQ(View().Items()->Caption(0), "新しい表情");
  EXPECT_FALSE(QFile::exists(Faces.Filename()));
  EXPECT_FALSE(Page->Editing());
  View().SelectRow(0);
  Click("tbCopy");
  const auto stored = Stored();
  ASSERT_EQ(stored->Count(), 2);
  EXPECT_EQ((*stored)[0]->Name(), "新しい表情");
  EXPECT_EQ((*stored)[1]->Name(), "新しい表情(コピー)");
}

// What each row of the editor shows for an expression's entries.
TEST_F(FacePage, TheEditorShowsEveryChoiceOfTheExpression) {
  // Captions: the element "Mouth" shows its caption, its parts their names.
  for (TPSDElementItem* element : Picture.Elements())
    if (element->Name() == "Mouth") element->SetCaption("口");
  // An element without parts.
  Picture.Elements().AddNew()->SetName("Hat");
  AddFace("x", {{"eyes", "*Closed"},  // element matched without case
                {"口", "*Gone"},      // a part the element no longer has
                {"Brows", ""},        // chosen "(なし)" earlier
                {"Tail", "*Long"}});  // an element the PSD no longer has
  Show();
  Edit(0);
  ASSERT_EQ(Rows().RowCount(), 4);
  struct Case {
    const char* Caption;
    QStringList Items;
    const char* Chosen;
  } cases[] = {
      {"Eyes", {"(なし)", "*Open", "*Closed"}, "*Closed"},
      {"口", {"(なし)", "*A", "*I"}, "(なし)"},
      {"Brows", {"(なし)", "*Up", "*Down"}, "(なし)"},
      {"Hat", {"(なし)"}, "(なし)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    const int row = Row(c.Caption);
    ASSERT_GE(row, 0);
    QStringList expected = c.Items;
    QStringList items = Items(row);
    std::sort(expected.begin() + 1, expected.end());
    std::sort(items.begin() + 1, items.end());
    EXPECT_EQ(items, expected);
    EXPECT_EQ(Chosen(c.Caption), c.Chosen);
  }
  // Nothing was written while showing: the stale texts stay.
  EXPECT_EQ(Faces[0]->Faces()[1]->Part(), "*Gone");
  EXPECT_EQ(Faces[0]->Faces()[3]->Part(), "*Long");
  EXPECT_FALSE(QFile::exists(Faces.Filename()));
}

// A part folder and every layer inside it are parts of one name; the
// expression keeps only that name, so the editor offers it once.
TEST_F(FacePage, APartFolderIsOneChoiceHoweverManyLayersItHolds) {
  using namespace psdtest;
  Document d = TreeDocument(
      {Group("Eyes", {Group("*Open", {Leaf("white"), Leaf("pupil")}), Leaf("*Closed", true)}), Leaf("Body")});
  d.Width = 40;
  d.Height = 40;
  Page.reset();
  ASSERT_NO_FATAL_FAILURE(ShowPage(d));
  const TPSDElementItem* eyes = Picture.Elements()[0];
  ASSERT_EQ(eyes->Parts().Count(), 4) << "the folder and its two layers, and the closed eyes";
  AddFace("x", {{"Eyes", "*Closed"}});
  Show();
  Edit(0);
  QStringList items = Items(Row("Eyes"));
  std::sort(items.begin() + 1, items.end());
  EXPECT_EQ(items, QStringList({"(なし)", "*Closed", "*Open"}));
  QComboBox* combo = Rows().RowCombo(Row("Eyes"));
  combo->setCurrentIndex(combo->findText("*Open"));
  EXPECT_EQ((*Stored())[0]->Faces()[0]->Part(), "*Open");
}

TEST_F(FacePage, AChoiceIsWrittenIntoTheExpressionThePictureAndTheFile) {
  AddFace("my own name", {{"Mouth", "*Gone"}, {"Tail", "*Long"}});
  Show();
  Edit(0);
  QComboBox* mouth = Rows().RowCombo(Row("Mouth"));
  mouth->setCurrentIndex(mouth->findText("*I"));
  QComboBox* eyes = Rows().RowCombo(Row("Eyes"));
  eyes->setCurrentIndex(eyes->findText("*Closed"));
  // The picture is the PSD's own with the expression's parts.
  TPSDImageAviUtl2 expected;
  expected.LoadFromFile(Psd);
  expected.SetElementPart("Mouth", "*I");
  expected.SetElementPart("Eyes", "*Closed");
  EXPECT_EQ(Picture.LayerVisibleString(), expected.LayerVisibleString());
  // The entries: changed in place, appended, the missing element kept.
  const auto stored = Stored();
  ASSERT_EQ(stored->Count(), 1);
  const TListViewFaceParts& parts = (*stored)[0]->Faces();
  ASSERT_EQ(parts.Count(), 3);
  EXPECT_EQ(parts[0]->Element() + "=" + parts[0]->Part(), "Mouth=*I");
  EXPECT_EQ(parts[1]->Element() + "=" + parts[1]->Part(), "Tail=*Long");
  EXPECT_EQ(parts[2]->Element() + "=" + parts[2]->Part(), "Eyes=*Closed");
  // Named automatically from the picture, edited name or not.
  EXPECT_EQ((*stored)[0]->Name(), "Closed I");
  EXPECT_EQ(View().Items()->Caption(0), "Closed I");

  // "(なし)" keeps the entry with an empty part.
  mouth->setCurrentIndex(0);
  EXPECT_EQ((*Stored())[0]->Faces()[0]->Part(), "");
  EXPECT_EQ((*Stored())[0]->Faces().Count(), 3);

  // Back to the list; the preview window goes with the editor.
  ASSERT_TRUE(Page->FormPreview() && Page->FormPreview()->isVisible());
  Page->CloseButton()->click();
  EXPECT_FALSE(Page->Editing());
  EXPECT_FALSE(Page->FormPreview()->isVisible());
}

TEST_F(FacePage, OpeningAnotherExpressionRebuildsTheRowsFromTheTop) {
  for (int i = 0; i < 30; ++i) Picture.Elements().AddNew()->SetName(QString("E%1").arg(i));
  AddFace("a", {});
  AddFace("b", {{"Eyes", "*Closed"}});
  Page->resize(400, 200);
  Show();
  Edit(0);
  QScrollBar* bar = Rows().ScrollBox()->verticalScrollBar();
  QCoreApplication::processEvents();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  Page->CloseButton()->click();
  Edit(1);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(Chosen("Eyes"), "*Closed");
}

TEST_F(FacePage, ListOperationsAndTheirShortcutsRewriteTheFile) {
  AddFace("a", {{"Eyes", "*Closed"}});
  AddFace("b", {});
  Show();
  const auto names = [&] {
    QStringList list;
    const auto stored = Stored();
    for (const TCharaFaceItem* face : *stored) list << face->Name();
    return list;
  };
  View().SelectRow(0);
  View().setFocus();
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(names(), QStringList({"a", "a(コピー)", "b"}));
  EXPECT_EQ((*Stored())[1]->Faces()[0]->Part(), "*Closed");
  QTest::keyClick(&View(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(names(), QStringList({"a", "b", "a(コピー)"}));
  QTest::keyClick(&View(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(names(), QStringList({"a", "b", "新しい表情", "a(コピー)"}));
  QTest::keyClick(&View(), Qt::Key_Delete);
  EXPECT_EQ(names(), QStringList({"a", "b", "a(コピー)"}));
  Click("tbUp");
  EXPECT_EQ(names(), QStringList({"b", "a", "a(コピー)"}));
  Click("tbDown");
  Click("tbDelete");
  EXPECT_EQ(names(), QStringList({"a", "a(コピー)"}));
  Click("tsAdd");
  EXPECT_EQ(names().size(), 3);
}

TEST_F(FacePage, ExpressionsThatLookAlikeKeepTheirOwnThumbnails) {
  // "*Open" is what the file shows anyway: the two look the same.
  AddFace("a", {});
  AddFace("b", {{"Eyes", "*Open"}});
  AddFace("c", {{"Eyes", "*Open"}});
  Show();
  const QString folder = GetAppSubFolder("Face/Cache");
  EXPECT_EQ(QDir(folder).entryList({"*.png"}).size(), 2);  // b and c share theirs

  // Refresh empties the whole folder and draws again.
  WriteFileBytes(folder + "20200101000000000_9999.png", "another character's");
  Click("tbRefresh");
  ASSERT_TRUE(View().WaitWorker(10000));
  EXPECT_EQ(QDir(folder).entryList({"*.png"}).size(), 2);
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(FacePage, DraggingAnExpressionWritesItsObjectAndLeavesTheListAlone) {
  AddFace("a", {{"Eyes", "*Closed"}, {"Mouth", ""}});
  Show();
  QStringList files;
  QList<QByteArray> contents;
  Page->Drag()->SetDragExecutor([&](QWidget*, std::unique_ptr<QMimeData> Data) {
    for (const QUrl& url : Data->urls()) {
      files << url.toLocalFile();
      contents << FileBytes(url.toLocalFile());
    }
    return Qt::CopyAction;
  });
  View().SelectRow(0);
  QWidget* target = View().viewport();
  const QPoint at = View().visualRect(View().Items()->index(0)).center();
  const auto send = [&](QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
    QMouseEvent event(Type, QPointF(At), QPointF(target->mapToGlobal(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, at, Qt::LeftButton);
  send(QEvent::MouseMove, at + QPoint(40, 0), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at + QPoint(40, 0), Qt::NoButton);
  ASSERT_EQ(files, QStringList({GAliasManager->FileName()}));
  EXPECT_TRUE(files[0].endsWith("Temp.object"));
  EXPECT_EQ(contents[0],
            Lines({"[0]", "layer=2", "frame=30,110", "[0.0]", "effect.name=表情設定@Plenvik_Script",
                   "表情=[0]\\nElement=Eyes\\nPart=*Closed\\n[1]\\nElement=Mouth\\nPart=\\n"}));
  EXPECT_EQ(Faces.Count(), 1);
  EXPECT_FALSE(QFile::exists(Faces.Filename()));
}

}  // namespace
