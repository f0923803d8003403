/*
 * Lets the user try an element's parts in the picture and append them to the costume's animations.
 * Choosing an element on the left fills the parts list on the right, and that list's popup menu
 * offers one entry per animation. The list shares FPreviewLayer with this page, which uses it to
 * take a tried part back out of the picture before a change is reported, when another costume is
 * shown, and when the page is hidden.
 */
#include "chara/ui/framecharapsdanimeparts.h"

#include <QHideEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "chara/charapsditem.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/framepsdelementlist.h"
#include "chara/ui/framepsdelementpartslist.h"
#include "controls/guardedcall.h"
#include "controls/popupmenubuilder.h"

TFrameCharaPSDAnimeParts::TFrameCharaPSDAnimeParts(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter4"));
  splitter->setHandleWidth(6);
  layout->addWidget(splitter);
  FFrameElement = new TFramePSDElementList(splitter);
  FFrameElement->setObjectName(QStringLiteral("PanelElement"));
  FFrameParts = new TFramePSDElementPartsList(splitter);
  FFrameParts->setObjectName(QStringLiteral("PanelParts"));
  splitter->addWidget(FFrameElement);
  splitter->addWidget(FFrameParts);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({138, 400});

  FPopupMenu = new TPopupMenuBuilder(this);
  FFrameParts->SetPopupMenu(FPopupMenu);
  FFrameParts->SetPreviewLayer(&FPreviewLayer);
  connect(FPopupMenu, &QMenu::aboutToShow, this,
          [this] { RunGuarded(QStringLiteral("Animation menu"), [this] { PopupMenuPopup(); }); });
  FFrameElement->OnListClick = [this](QObject*, TPSDElementItem* Element) { ElementClick(Element); };
  FFrameParts->OnListClick = [this](QObject*) { DoPartsListClick(); };
  // A caption belongs to the elements, not the costume, so it is saved at once to their own file
  // and does not go through OnChange.
  FFrameParts->OnCaptionChange = [this](QObject*) {
    if (FElements) RunGuarded(QStringLiteral("Element file"), [this] { FElements->SaveToFile(); });
  };
}

// The parts list is a child and is destroyed after FPreviewLayer, a member, so it must let go of
// that pointer here. The final Undo still works on the picture, which therefore has to be alive or
// already replaced through SetPSDImage. It neither renders nor notifies.
TFrameCharaPSDAnimeParts::~TFrameCharaPSDAnimeParts() {
  FDestroying = true;
  OnChange = nullptr;
  OnPartsListClick = nullptr;
  if (FFrameElement) FFrameElement->OnListClick = nullptr;
  if (FFrameParts) {
    FFrameParts->OnListClick = nullptr;
    FFrameParts->OnCaptionChange = nullptr;
    FFrameParts->SetPreviewLayer(nullptr);
  }
  FPreviewLayer.Undo(FPSDImage);
}

void TFrameCharaPSDAnimeParts::SetPSDImage(TPSDImageAviUtl2* Value) {
  // What the layer remembers belongs to the old picture, so it is dropped before the pointer
  // changes and not undone on the new one.
  FPreviewLayer.Clear();
  FPSDImage = Value;
  if (FFrameParts) FFrameParts->SetPSDImage(Value);
}

void TFrameCharaPSDAnimeParts::ShowConfig(TCharaPSDItem* Config, TPSDElementList* Elements) {
  // Comes before the new costume is stored, since it may render and call the owner back, which
  // should still find the old state.
  UndoLayer();
  FConfig = Config;
  FElements = Elements;
  FFrameElement->ShowList(Elements);
  // Without elements the parts list is emptied and hidden too, so that it keeps no pointer to the
  // parts of an earlier list.
  if (!Elements) ElementClick(nullptr);
}

void TFrameCharaPSDAnimeParts::ElementClick(TPSDElementItem* Element) {
  if (!FFrameParts) return;
  if (Element) {
    FFrameParts->ShowList(FConfig.data(), Element->Name(), &Element->Parts());
  } else {
    FFrameParts->ShowList(FConfig.data(), QString(), nullptr);
    FFrameParts->hide();
  }
}

// Makes sure the selected element has an animation of its own name, then rebuilds the menu, as its
// tags are list positions. With two animations captioned A and B the entries carry tags 0 and 1.
// Opening the menu can thus already change the costume, and the DoChange that follows takes a
// tried part out of the picture.
void TFrameCharaPSDAnimeParts::PopupMenuPopup() {
  if (!FConfig || !FFrameElement || !FFrameElement->SelectedElement()) return;
  TCharaPSDAnimeList& animes = FConfig->Animes();
  const QString name = FFrameElement->GetSelectElementName();
  if (animes.IndexOfCaption(name) < 0) {
    animes.AddNew()->SetCaption(name.isEmpty() ? QStringLiteral("新規アニメーション") : name);
    // The new animation is in the costume now; its file must say so too.
    DoChange();
  }
  FPopupMenu->Clear();
  for (int i = 0; i < animes.Count(); ++i)
    FPopupMenu->AddMenuItem(animes.GetAnimes(i)->Caption() + QStringLiteral("に追加"), i,
                            [this](QAction* Sender) { AddToAnime(MenuItemTag(Sender)); });
}

void TFrameCharaPSDAnimeParts::AddToAnime(int Tag) {
  if (!FConfig || !FFrameParts) return;
  TCharaPSDAnimeList& animes = FConfig->Animes();
  // Read from the list's selection, not the picture, so it holds even after the tried part was
  // undone. Part 3 with tag 1 appends 3 to the second animation's patterns; a part of 0 or below
  // adds nothing. Repeated parts are accepted.
  const int part = FFrameParts->GetSelectItemElementPartsIndex();
  if (Tag < 0 || Tag >= animes.Count() || part < 1) return;
  animes.GetAnimes(Tag)->Patterns().append(part);
  DoChange();
}

// When nothing was tried, it neither renders nor notifies. Otherwise the render comes first, so
// that the owner repaints the restored picture.
void TFrameCharaPSDAnimeParts::UndoLayer() {
  if (!FPreviewLayer.Undo(FPSDImage)) return;
  Render();
  DoPartsListClick();
}

void TFrameCharaPSDAnimeParts::Render() {
  if (FPSDImage) RunGuarded(QStringLiteral("Animation page render"), [this] { FPSDImage->Render(); });
}

void TFrameCharaPSDAnimeParts::DoChange() {
  if (FDestroying) return;
  // What the owner stores is the costume, not the part tried last.
  if (FPreviewLayer.Undo(FPSDImage)) Render();
  if (OnChange) OnChange(this);
}

void TFrameCharaPSDAnimeParts::DoPartsListClick() {
  if (OnPartsListClick && !FDestroying) OnPartsListClick(this);
}

void TFrameCharaPSDAnimeParts::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // Minimising is a spontaneous hide and keeps the tried part; switching pages or closing takes it
  // back.
  if (!Event->spontaneous() && !FDestroying)
    RunGuarded(QStringLiteral("Animation page"), [this] { UndoLayer(); });
}
