/*
 * Lists the parts of one element and lets the user pick, rename, reorder and assign them to the
 * costume's eye, talk and song slots. A click puts the part into the picture, while slot changes
 * go into FConfig. Two notifications leave the frame: OnChange when the costume is affected and
 * OnCaptionChange when the element's parts are, so a move raises only the second and a slot change
 * only the first.
 */
#include "chara/ui/framepsdelementpartslist.h"

#include "chara/charapsdpartslots.h"
#include "chara/psd/psdimageaviutl2.h"
#include "chara/psdpreviewlayer.h"
#include "chara/ui/partsloticons.h"
#include "controls/frametoolbaraction.h"
#include "controls/guardedcall.h"

TFramePSDElementPartsList::TFramePSDElementPartsList(QWidget* AOwner) : TFrameToolListBox(AOwner) {
  FListBox = new TListBoxEditPart<TPSDElementPart>(this);
  FillPartSlotImages(FImageListEye, FImageListTalk, FImageListSong);
  FListBox->SetImageLists(&FImageListEye, &FImageListTalk, &FImageListSong);
  SetListBox(FListBox);

  connect(FListBox, &QListWidget::clicked, this,
          [this] { RunGuarded(QStringLiteral("Part list click"), [this] { ListClick(); }); });
  // A rename has set the part's caption already; a move has reordered the
  // parts. The costume's owner hears of the caption, the element file's
  // owner of both.
  FListBox->OnEdited = [this](QObject*, int, const QString&) { DoChange(); };
  FListBox->OnDataChange = [this](QObject*) { DoCaptionChange(); };
}

// The list box is deleted after this body, so both its handlers and the owner's are cut first.
TFramePSDElementPartsList::~TFramePSDElementPartsList() {
  OnListClick = nullptr;
  OnChange = nullptr;
  OnCaptionChange = nullptr;
  FListBox->OnEdited = nullptr;
  FListBox->OnDataChange = nullptr;
}

void TFramePSDElementPartsList::ShowList(TCharaPSDItem* Config, const QString& Element,
                                         TPSDElementParts* Parts) {
  FConfig = Config;
  // Config alone decides: when it is null, Element and Parts are ignored and the old pointers are
  // dropped.
  if (!Config) {
    FParts = nullptr;
    FElement.clear();
    FListBox->SetConfig(nullptr);
    FListBox->ShowList(nullptr);
    hide();
    return;
  }
  show();
  FParts = Parts;
  FElement = Element;
  // Given before the parts, so that the rows never appear with the previous costume's slots. No
  // row is selected or reported here.
  FListBox->SetConfig(Config);
  FListBox->ShowList(Parts);
  ShowToolBar();
}

void TFramePSDElementPartsList::SetPopupMenu(QMenu* Menu) { FListBox->SetPopupMenu(Menu); }

void TFramePSDElementPartsList::ShowToolBar() {
  ToolBar()->Clear();
  ToolBar()->Add(TToolBarActionKind::taUp, [this] { FListBox->ItemUp(); });
  ToolBar()->Add(TToolBarActionKind::taDown, [this] { FListBox->ItemDown(); });
  ToolBar()->Add(TToolBarActionKind::taReverse, [this] { Reverse(); });
  FitToolBar();
}

TPSDElementPart* TFramePSDElementPartsList::SelectedPart() const {
  return static_cast<TPSDElementPart*>(FListBox->RowItem(FListBox->SelectedIndex()));
}

QString TFramePSDElementPartsList::GetSelectPartsName() const {
  const TPSDElementPart* part = SelectedPart();
  return part ? part->Caption() : QString();
}

int TFramePSDElementPartsList::GetSelectItemElementPartsIndex() const {
  const TPSDElementPart* part = SelectedPart();
  // The part's own index, not its row in the list; -1 without a selection, which the slot methods
  // pass on as it is.
  return part ? part->ElementPartIndex() : -1;
}

int TFramePSDElementPartsList::ItemHeight() const { return FListBox->ItemHeight(); }

void TFramePSDElementPartsList::ListClick() {
  const TPSDElementPart* part = SelectedPart();
  if (!part) return;
  if (FPSDImage) {
    // Has to run before SetElementPart, while the picture still shows the state from before the
    // click.
    if (FPreviewLayer) FPreviewLayer->Record(FPSDImage);
    // Looks the part up by Name, since the caption can be changed by the user.
    FPSDImage->SetElementPart(FElement, part->Name());
    FPSDImage->Render();
  }
  // Raised even without a picture; only a click that leaves no part selected is dropped.
  if (OnListClick) OnListClick(this);
}

void TFramePSDElementPartsList::EyeBlinkChange(int Tag) {
  // AssignEyeSlot's result decides whether anything is redrawn or reported; the talk and song
  // methods work the same way.
  if (FConfig && AssignEyeSlot(*FConfig, GetSelectItemElementPartsIndex(), Tag)) SlotsChanged();
}

void TFramePSDElementPartsList::LipTalkChange(int Tag) {
  if (FConfig && AssignTalkSlot(*FConfig, GetSelectItemElementPartsIndex(), Tag)) SlotsChanged();
}

void TFramePSDElementPartsList::LipSongChange(int Tag) {
  if (FConfig && AssignSongSlot(*FConfig, GetSelectItemElementPartsIndex(), Tag)) SlotsChanged();
}

void TFramePSDElementPartsList::EyeBlinkReset() {
  if (!FConfig) return;
  ResetEyeSlots(*FConfig);
  // Unlike an assignment, a reset is reported whenever there is a costume, even if its slots were
  // already clear.
  SlotsChanged();
}

void TFramePSDElementPartsList::LipTalkReset() {
  if (!FConfig) return;
  ResetTalkSlots(*FConfig);
  SlotsChanged();
}

void TFramePSDElementPartsList::LipSongReset() {
  if (!FConfig) return;
  ResetSongSlots(*FConfig);
  SlotsChanged();
}

void TFramePSDElementPartsList::SlotsChanged() {
  // The slots live in the costume, not in the list's rows, so the list box does not notice the
  // change and has to be told to repaint.
  FListBox->viewport()->update();
  DoChange();
}

void TFramePSDElementPartsList::Reverse() {
  if (!FParts) return;
  // Swaps from both ends inwards: with five parts it exchanges 0 with 4 and 1 with 3, then stops
  // at i = j = 2, leaving the middle one. An empty list starts with j = -1 and swaps nothing.
  for (int i = 0, j = FParts->Count() - 1; i < j; ++i, --j) FParts->Exchange(i, j);
  // The swaps went straight to the parts, past the list box, so it is filled again and both
  // notifications are raised by hand.
  FListBox->ShowList(FParts);
  DoChange();
  DoCaptionChange();
}

void TFramePSDElementPartsList::DoChange() {
  if (OnChange) OnChange(this);
}

void TFramePSDElementPartsList::DoCaptionChange() {
  if (OnCaptionChange) OnCaptionChange(this);
}
