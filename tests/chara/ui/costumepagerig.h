#pragma once

// A character as the costume pages see it: a PSD on disk with "*" and "!"
// names, its picture, its element file and a costume file holding one
// costume, with an owner that stores the costume as the costume page does
// (the picture's layer selection, then the file) at every reported change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "chara/charaitem.h"
#include "chara/charapsditem.h"
#include "chara/charatest.h"
#include "chara/psd/psdfiletree.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psd/psdtreebuilder.h"
#include "controls/listboxedit.h"
#include "controls/listvieweditplugin.h"
#include "support/showactive.h"
#include "support/testdatafolder.h"

// Eyes, mouth and a "!" element holding its parts one folder deeper. The
// derivation gives, in this order: element "Eyes" (parts "*Open", "*Half",
// "*Closed"), "Mouth" ("*A", "*I", "*N") and "!Hair" ("Front/*Long",
// "Front/*Short").
inline psdtest::Document CostumeDocument() {
  using namespace psdtest;
  Document d = TreeDocument(
      {Leaf("!Outline"), Group("Eyes", {Leaf("*Open"), Leaf("*Half", true), Leaf("*Closed", true)}),
       Group("Mouth", {Leaf("*A"), Leaf("*I", true), Leaf("*N", true)}),
       Group("!Hair", {Group("Front", {Leaf("*Long"), Leaf("*Short", true)})}), Leaf("Body")});
  d.Width = 64;
  d.Height = 64;
  return d;
}

class TCostumeRig {
 public:
  explicit TCostumeRig(const QString& PsdPath = QString()) {
    RegisterLibraryEditors();
    const QString path =
        PsdPath.isEmpty() ? WritePsd(FDir, QStringLiteral("girl.psd"), CostumeDocument()) : PsdPath;
    Image.LoadFromFile(path);
    Chara.SetFileName(path);
    Chara.LoadCharaPSD(Costumes);
    Chara.LoadCharaElements(Elements, Image);
    Costume = Costumes.AddNew();
    Costume->Dress().SetLayerStr(Image.LayerVisibleString());
    Costumes.SaveToFile();
    OwnLayerStr = Costume->Dress().LayerStr();
  }

  // What the costume page does with a reported change.
  void StoreCostume() {
    ++Changes;
    Costume->Dress().SetLayerStr(Image.LayerVisibleString());
    Costumes.SaveToFile();
  }

  // The costume and the elements as the files hold them now.
  std::unique_ptr<TCharaPSDItem> SavedCostume() const {
    TCharaPSDList list;
    list.SetFileName(Chara.CharaFileName());
    list.LoadFromFile();
    auto item = std::make_unique<TCharaPSDItem>();
    if (list.Count() > 0) item->Assign(list.GetPSDs(0));
    return item;
  }
  QStringList SavedPartNames(int Element) const {
    TPSDElementList list;
    list.SetFileName(Chara.ElementFileName());
    list.LoadFromFile();
    QStringList names;
    if (Element < list.Count())
      for (const TPSDElementPart* part : list.Items(Element)->Parts()) names << part->Caption();
    return names;
  }
  QStringList SavedElementCaptions() const {
    TPSDElementList list;
    list.SetFileName(Chara.ElementFileName());
    list.LoadFromFile();
    QStringList captions;
    for (const TPSDElementItem* element : list) captions << element->Caption();
    return captions;
  }
  // Whether the layer named Name is shown in the picture.
  bool Shown(const QString& Name) const {
    for (int i = 0; i < Image.TreeLists().Count(); ++i) {
      const TPsdFileTree* tree = Image.TreeLists().GetTrees(i);
      if (tree->Layer()->Name() == Name) return tree->Visible();
    }
    ADD_FAILURE() << "no layer " << Name.toStdString();
    return false;
  }
  int PartIndex(int Element, int Part) const {
    return Elements.Items(Element)->Parts().Items(Part)->ElementPartIndex();
  }

  TTestDataFolder Data;
  QTemporaryDir FDir;
  TPSDImageAviUtl2 Image;
  TCharaItem Chara;
  TCharaPSDList Costumes;
  TPSDElementList Elements;
  TCharaPSDItem* Costume = nullptr;
  QString OwnLayerStr;
  int Changes = 0;
};

// Clicks row Row of a list box as a user does.
inline void ClickRow(QListWidget* List, int Row) {
  List->scrollToItem(List->item(Row));
  QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(List->item(Row)).center());
}

// Renames row Row in place: double click, type, Enter.
inline void RenameRow(TListBoxEdit* List, int Row, const QString& Text) {
  List->scrollToItem(List->item(Row));
  const QPoint pos = List->visualItemRect(List->item(Row)).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, QPointF(pos), QPointF(List->viewport()->mapToGlobal(pos)), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(List->viewport(), &event);
  }
  ASSERT_TRUE(List->IsEditing());
  ASSERT_EQ(List->EditingIndex(), Row);
  List->EditBox()->setText(Text);
  QTest::keyClick(List->EditBox(), Qt::Key_Return);
}
