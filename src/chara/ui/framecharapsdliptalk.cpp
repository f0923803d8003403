/*
 * Ties the parts of a character's elements to the eye, talk and song slots of a costume and tries
 * those slots on the picture. A clicked element fills the parts list; the popup menu hands a
 * state's tag to that list, whose changes come back through PartsChanged. The test strips instead
 * look up the part in a slot and put it on the picture. Strips and parts list share FPreviewLayer,
 * which holds the selection to restore, and PartsChanged, UndoLayer and the destructor put it
 * back. ShowConfig supplies the costume and the elements, SetPSDImage the picture.
 */
#include "chara/ui/framecharapsdliptalk.h"

#include <QHideEvent>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include "chara/charapsditem.h"
#include "chara/charapsdpartslots.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/ui/framecharapsdtest.h"
#include "chara/ui/framepsdelementlist.h"
#include "chara/ui/framepsdelementpartslist.h"
#include "controls/guardedcall.h"

namespace {

// Name becomes the action's object name, by which MenuItem finds it, so it must be unique in the
// whole popup. Tag is what a click hands on; 0 stands for the entry that clears.
struct TMenuItemDef {
  const char* Name;
  const char16_t* Caption;
  int Tag;
};

// The states of each kind, top to bottom, with the slot each tag names.
const TMenuItemDef kEyeItems[] = {{"MenuEye5", u"開き", 5},   {"MenuEye4", u"ほぼ開き", 4},
                                  {"MenuEye3", u"半開き", 3}, {"MenuEye2", u"ほぼ閉じ", 2},
                                  {"MenuEye1", u"閉じ", 1},   {"MenuEye0", u"解除", 0}};
const TMenuItemDef kTalkItems[] = {{"MenuTalk5", u"開き", 5},   {"MenuTalk4", u"ほぼ開き", 4},
                                   {"MenuTalk3", u"半開き", 3}, {"MenuTalk2", u"ほぼ閉じ", 2},
                                   {"MenuTalk1", u"閉じ", 1},   {"MenuTalk0", u"解除", 0}};
// The tags lie one above the slot numbers, because slot 0 is in use here and tag 0 already means
// clearing: "あ" has tag 2 and slot 1.
const TMenuItemDef kSongItems[] = {
    {"MenuSongNon", u"通常", 1}, {"MenuSongA", u"あ", 2}, {"MenuSongI", u"い", 3}, {"MenuSongU", u"う", 4},
    {"MenuSongE", u"え", 5},     {"MenuSongO", u"お", 6}, {"MenuSongN", u"ん", 7}, {"N17", u"解除", 0}};

// Strip texts from closed to open, the reverse of the menu. The position is the slot less one:
// "開き" at 4 is slot 5, the one "MenuEye5" names.
const QStringList kOpenStates = {QStringLiteral("閉じ"), QStringLiteral("ほぼ閉"), QStringLiteral("半開"),
                                 QStringLiteral("ほぼ開"), QStringLiteral("開き")};
// Here the position is the slot itself: "い" at 2 is slot 2.
const QStringList kSongStates = {QStringLiteral("通常"), QStringLiteral("あ"), QStringLiteral("い"),
                                 QStringLiteral("う"),   QStringLiteral("え"), QStringLiteral("お"),
                                 QStringLiteral("ん")};

// The menu owns the action. The handler may keep the bare pointer to it because the connection
// ends with the action that sends the signal.
QAction* AddItem(QMenu* Menu, const char* Name, const QString& Caption,
                 std::function<void(QAction*)> OnClick) {
  auto* item = Menu->addAction(Caption);
  item->setObjectName(QString::fromLatin1(Name));
  QObject::connect(item, &QAction::triggered, Menu, [item, OnClick = std::move(OnClick)] {
    RunGuarded(QStringLiteral("Eye and mouth menu"), [&] { OnClick(item); });
  });
  return item;
}

template <size_t N>
void AddStates(QMenu* Menu, const TMenuItemDef (&Items)[N], const std::function<void(QAction*)>& OnClick) {
  for (const TMenuItemDef& def : Items) {
    QAction* item = AddItem(Menu, def.Name, QString::fromUtf16(def.Caption), OnClick);
    // The click handlers read the state back from here with toInt.
    item->setData(def.Tag);
    // "解除" carries no mark: it is no state.
    item->setCheckable(def.Tag > 0);
  }
}

// The height is fixed so that the element list above, the only one with a stretch, takes all the
// remaining room.
QWidget* TestPanel(QWidget* Parent, const char* Name, TFrameCharaPSDTest* Strip) {
  auto* panel = new QWidget(Parent);
  panel->setObjectName(QString::fromLatin1(Name));
  panel->setFixedHeight(24);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Strip);
  Strip->setParent(panel);
  return panel;
}

}  // namespace

TFrameCharaPSDLipTalk::TFrameCharaPSDLipTalk(QWidget* AOwner) : QWidget(AOwner) {
  resize(511, 547);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(splitter);

  auto* panelElement = new QWidget(splitter);
  panelElement->setObjectName(QStringLiteral("PanelElement"));
  auto* elementLayout = new QVBoxLayout(panelElement);
  elementLayout->setContentsMargins(0, 0, 0, 0);
  elementLayout->setSpacing(0);
  FFrameElement = new TFramePSDElementList(panelElement);
  FFrameTestEye = new TFrameCharaPSDTest;
  FFrameTestTalk = new TFrameCharaPSDTest;
  FFrameTestSong = new TFrameCharaPSDTest;
  elementLayout->addWidget(FFrameElement, 1);
  elementLayout->addWidget(TestPanel(panelElement, "PanelTestEyeBlink", FFrameTestEye));
  elementLayout->addWidget(TestPanel(panelElement, "PanelTestTalk", FFrameTestTalk));
  elementLayout->addWidget(TestPanel(panelElement, "PanelTestSong", FFrameTestSong));

  auto* panelParts = new QWidget(splitter);
  panelParts->setObjectName(QStringLiteral("PanelParts"));
  auto* partsLayout = new QVBoxLayout(panelParts);
  partsLayout->setContentsMargins(0, 0, 0, 0);
  FFrameParts = new TFramePSDElementPartsList(panelParts);
  partsLayout->addWidget(FFrameParts);
  splitter->addWidget(panelElement);
  splitter->addWidget(panelParts);
  // Extra width goes to the parts; the starting sizes below add up to the 511 of the page.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({138, 373});

  BuildMenu();
  FFrameParts->SetPopupMenu(FMenuPop);
  // The list works on this page's own preview record, so a part clicked there and a state tried on
  // a strip are undone together. The pointer has to be withdrawn before the record goes, as the
  // destructor does.
  FFrameParts->SetPreviewLayer(&FPreviewLayer);
  FFrameElement->OnListClick = [this](QObject*, TPSDElementItem* Element) { ElementClick(Element); };
  FFrameParts->OnListClick = [this](QObject*) { DoListClick(); };
  FFrameParts->OnChange = [this](QObject*) { PartsChanged(); };
  // A caption belongs to the elements, not to the costume: their file is saved and OnChange stays
  // silent.
  FFrameParts->OnCaptionChange = [this](QObject*) {
    if (FElements) RunGuarded(QStringLiteral("Element file"), [this] { FElements->SaveToFile(); });
  };
  for (TFrameCharaPSDTest* strip : {FFrameTestEye.data(), FFrameTestTalk.data(), FFrameTestSong.data()})
    strip->OnIndexChanged = [this](QObject* Sender, int Index) { TestIndexChanged(Sender, Index); };
}

TFrameCharaPSDLipTalk::~TFrameCharaPSDLipTalk() {
  // Set first, so that DoChange, DoListClick and hideEvent do nothing from here on.
  FDestroying = true;
  OnChange = nullptr;
  OnListClick = nullptr;
  // The children go after this body: none of their events may come back here.
  if (FFrameElement) FFrameElement->OnListClick = nullptr;
  // FPreviewLayer is a member and goes before the child widgets do, so a list still holding its
  // address would be left with a dangling pointer.
  if (FFrameParts) {
    FFrameParts->OnListClick = nullptr;
    FFrameParts->OnChange = nullptr;
    FFrameParts->OnCaptionChange = nullptr;
    FFrameParts->SetPreviewLayer(nullptr);
  }
  for (TFrameCharaPSDTest* strip : {FFrameTestEye.data(), FFrameTestTalk.data(), FFrameTestSong.data()})
    if (strip) strip->OnIndexChanged = nullptr;
  // Restores the selection without rendering or reporting it. The picture is used here, so it must
  // still exist.
  FPreviewLayer.Undo(FPSDImage);
}

void TFrameCharaPSDLipTalk::BuildMenu() {
  FMenuPop = new QMenu(this);
  FMenuPop->setObjectName(QStringLiteral("MenuPop"));
  QMenu* eye = FMenuPop->addMenu(QStringLiteral("目パチ"));
  eye->menuAction()->setObjectName(QStringLiteral("N1"));
  AddStates(eye, kEyeItems, [this](QAction* Item) { MenuEyeClick(Item); });
  eye->addSeparator();
  AddItem(eye, "MenuEyeReset", QStringLiteral("全解除"), [this](QAction*) { MenuEyeResetClick(); });
  QMenu* talk = FMenuPop->addMenu(QStringLiteral("口パク（トーク）"));
  talk->menuAction()->setObjectName(QStringLiteral("N2"));
  AddStates(talk, kTalkItems, [this](QAction* Item) { MenuTalk1Click(Item); });
  AddItem(talk, "MenuTalkReset", QStringLiteral("全解除"), [this](QAction*) { MenuTalkResetClick(); });
  QMenu* song = FMenuPop->addMenu(QStringLiteral("口パク（ソング）"));
  song->menuAction()->setObjectName(QStringLiteral("N11"));
  AddStates(song, kSongItems, [this](QAction* Item) { MenuSongClick(Item); });
  AddItem(song, "MenuSongReset", QStringLiteral("全解除"), [this](QAction*) { MenuSongResetClick(); });
  FMenuPop->addSeparator();
  AddItem(FMenuPop, "MenuAllReset", QStringLiteral("設定全解除"), [this](QAction*) { MenuAllResetClick(); });
  // Qt toggles a checkable action when it is clicked, whether or not the slot followed, so the
  // marks are set from the costume at each opening.
  connect(FMenuPop, &QMenu::aboutToShow, this,
          [this] { RunGuarded(QStringLiteral("Eye and mouth menu"), [this] { MenuPopPopup(); }); });
}

// The search goes down into the submenus, where the states live. An unknown name gives null, which
// MenuPopPopup does not test for, so its tables and BuildMenu must agree.
QAction* TFrameCharaPSDLipTalk::MenuItem(const QString& Name) const {
  for (QAction* item : FMenuPop->findChildren<QAction*>())
    if (item->objectName() == Name) return item;
  return nullptr;
}

void TFrameCharaPSDLipTalk::SetPSDImage(TPSDImageAviUtl2* Value) {
  // The recorded selection belongs to the old picture, so it is dropped before the new one is
  // taken over and not put back.
  FPreviewLayer.Clear();
  FPSDImage = Value;
  if (FFrameParts) FFrameParts->SetPSDImage(Value);
}

void TFrameCharaPSDLipTalk::ShowConfig(TCharaPSDItem* Config, TPSDElementList* Elements) {
  // Comes before the costume is replaced, so a part tried for the old one does not stay on the
  // picture.
  UndoLayer();
  FConfig = Config;
  FElements = Elements;
  FFrameElement->ShowList(Elements);
  if (!Elements) ElementClick(nullptr);
  // Add reports the first state of each strip. Without the flag, showing a costume would put up to
  // three parts on the picture as previews.
  FFilling = true;
  FFrameTestEye->Add(kOpenStates);
  FFrameTestTalk->Add(kOpenStates);
  FFrameTestSong->Add(kSongStates);
  FFilling = false;
  FFrameTestTalk->SetCaption(QStringLiteral("トーク"));
  FFrameTestEye->SetCaption(QStringLiteral("目パチ"));
  FFrameTestSong->SetCaption(QStringLiteral("ソング"));
}

// Without an element the list still gets the costume, but an empty name and no parts, which
// empties it of the former element's.
void TFrameCharaPSDLipTalk::ElementClick(TPSDElementItem* Element) {
  if (!FFrameParts) return;
  if (Element)
    FFrameParts->ShowList(FConfig.data(), Element->Name(), &Element->Parts());
  else
    FFrameParts->ShowList(FConfig.data(), QString(), nullptr);
}

// Turns a strip's position into a slot: eyes and talk start at slot 1, so position 2 reads slot 3;
// the song starts at 0, so position 2 reads slot 2.
void TFrameCharaPSDLipTalk::TestIndexChanged(QObject* Sender, int Index) {
  if (FFilling || !FConfig || Index < 0) return;
  int part = 0;
  if (Sender == FFrameTestEye)
    part = FConfig->EyeSyncBlink().Eyes(Index + 1);
  else if (Sender == FFrameTestTalk)
    part = FConfig->LipSyncTalk().Mouths(Index + 1);
  else if (Sender == FFrameTestSong)
    part = FConfig->LipSyncSong().Mouths(Index);
  // 0 marks an empty slot: the strip moves on, but the picture keeps what it showed before.
  if (part == 0 || !FPSDImage) return;
  // Has to come before the part is set, or the preview itself would be recorded as the selection
  // to return to.
  FPreviewLayer.Record(FPSDImage);
  FPSDImage->SetElementPartIndex(part);
  Render();
  DoListClick();
}

// Entries with tag 0 cannot be checked and are passed over. setChecked does not emit triggered, so
// no click handler runs from here.
void TFrameCharaPSDLipTalk::MenuPopPopup() {
  if (!FConfig) return;
  for (const TMenuItemDef& def : kEyeItems)
    if (def.Tag > 0)
      MenuItem(QString::fromLatin1(def.Name))->setChecked(FConfig->EyeSyncBlink().Eyes(def.Tag) != 0);
  for (const TMenuItemDef& def : kTalkItems)
    if (def.Tag > 0)
      MenuItem(QString::fromLatin1(def.Name))->setChecked(FConfig->LipSyncTalk().Mouths(def.Tag) != 0);
  // Tag and slot differ by one for the song: "MenuSongI" has tag 3 and shows slot 2.
  for (const TMenuItemDef& def : kSongItems)
    if (def.Tag > 0)
      MenuItem(QString::fromLatin1(def.Name))->setChecked(FConfig->LipSyncSong().Mouths(def.Tag - 1) != 0);
}

void TFrameCharaPSDLipTalk::MenuEyeClick(QAction* Sender) {
  if (FFrameParts && Sender) FFrameParts->EyeBlinkChange(Sender->data().toInt());
}

void TFrameCharaPSDLipTalk::MenuTalk1Click(QAction* Sender) {
  if (FFrameParts && Sender) FFrameParts->LipTalkChange(Sender->data().toInt());
}

// The tag goes on unshifted: "MenuSongA" passes 2 although its slot is 1, and the clearing entry
// passes 0. LipSongChange has to be read with that in mind.
void TFrameCharaPSDLipTalk::MenuSongClick(QAction* Sender) {
  if (FFrameParts && Sender) FFrameParts->LipSongChange(Sender->data().toInt());
}

void TFrameCharaPSDLipTalk::MenuEyeResetClick() {
  if (FFrameParts) FFrameParts->EyeBlinkReset();
}

void TFrameCharaPSDLipTalk::MenuTalkResetClick() {
  if (FFrameParts) FFrameParts->LipTalkReset();
}

void TFrameCharaPSDLipTalk::MenuSongResetClick() {
  if (FFrameParts) FFrameParts->LipSongReset();
}

// Works on the costume directly instead of through the parts list, so the list has to be repainted
// by hand and the change reported here.
void TFrameCharaPSDLipTalk::MenuAllResetClick() {
  if (!FConfig) return;
  ResetEyeSlots(*FConfig);
  ResetTalkSlots(*FConfig);
  ResetSongSlots(*FConfig);
  if (FFrameParts) FFrameParts->ListBox()->viewport()->update();
  PartsChanged();
}

void TFrameCharaPSDLipTalk::PartsChanged() {
  // What the owner stores is the costume, not the part tried last.
  if (FPreviewLayer.Undo(FPSDImage)) Render();
  // Follows the undo, so a handler reading the picture's selection gets the costume's. OnListClick
  // is not raised as well.
  DoChange();
}

// Does nothing when no preview was recorded, so showing a costume or hiding the page raises no
// needless repaint.
void TFrameCharaPSDLipTalk::UndoLayer() {
  if (!FPreviewLayer.Undo(FPSDImage)) return;
  Render();
  DoListClick();
}

void TFrameCharaPSDLipTalk::Render() {
  if (FPSDImage) RunGuarded(QStringLiteral("Eye and mouth page render"), [this] { FPSDImage->Render(); });
}

void TFrameCharaPSDLipTalk::DoChange() {
  if (OnChange && !FDestroying) OnChange(this);
}

void TFrameCharaPSDLipTalk::DoListClick() {
  if (OnListClick && !FDestroying) OnListClick(this);
}

void TFrameCharaPSDLipTalk::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // A spontaneous hide comes from the window system, as when the window is minimised; the page is
  // not being left then, so the preview stays.
  if (!Event->spontaneous() && !FDestroying)
    RunGuarded(QStringLiteral("Eye and mouth page"), [this] { UndoLayer(); });
}
