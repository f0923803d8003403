/*
 * Edits an expression, a list of element and part captions, with one combo box per element, and
 * shows the result on the picture. SetElements gives the panel its own copy of the elements, then
 * ShowImage applies the expression and has ShowFaces rebuild the rows. A choice runs through
 * ComboChange, which writes into the shared expression, then PanelChange, which updates the
 * picture and reports to the owner.
 */
#include "chara/ui/framefaceedit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "chara/psd/psdelementlist.h"
#include "chara/psd/psdimageaviutl2.h"
#include "controls/guardedcall.h"
#include "host/alias/listviewfaceparts.h"

namespace {

constexpr int kLabelWidth = 120;

}  // namespace

TFaceElementEditPanel::TFaceElementEditPanel(QWidget* AOwner)
    : QWidget(AOwner), FElements(std::make_unique<TPSDElementList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FScrollBox = new QScrollArea(this);
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBox->setWidgetResizable(true);
  FRowHost = new QWidget(FScrollBox);
  auto* rows = new QVBoxLayout(FRowHost);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  // The stretch stays last and keeps the rows at the top; BuildRows inserts each row before it.
  rows->addStretch(1);
  FScrollBox->setWidget(FRowHost);
  layout->addWidget(FScrollBox);
}

TFaceElementEditPanel::~TFaceElementEditPanel() = default;

QString TFaceElementEditPanel::RowCaption(int Row) const {
  return Row >= 0 && Row < FRows.size() ? FRows[Row].LabelPanel->text() : QString();
}

QComboBox* TFaceElementEditPanel::RowCombo(int Row) const {
  return Row >= 0 && Row < FRows.size() ? FRows[Row].ComboBox : nullptr;
}

void TFaceElementEditPanel::BuildRows() {
  hide();
  // Deleting the panel takes its label and combo box along. This happens at once, so the method
  // must not run from within a signal of one of these combo boxes.
  for (const TRowPanel& row : std::as_const(FRows)) delete row.Panel;
  FRows.clear();
  auto* rows = static_cast<QVBoxLayout*>(FRowHost->layout());
  for (const TPSDElementItem* element : *FElements) {
    auto* panel = new QWidget(FRowHost);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(element->Caption(), panel);
    label->setFixedWidth(kLabelWidth);
    auto* combo = new QComboBox(panel);
    // Position 0 is thus "no part" in each row, and ComboChange relies on it.
    combo->addItem(kFaceNoPart);
    // An expression stores a part by its caption, so parts sharing one (a
    // part folder and each layer inside it) are one and the same choice.
    QStringList captions;
    for (const TPSDElementPart* part : element->Parts())
      if (!captions.contains(part->Caption())) captions << part->Caption();
    combo->addItems(captions);
    combo->setCurrentIndex(0);
    layout->addWidget(label);
    layout->addWidget(combo, 1);
    panel->setFixedHeight(combo->sizeHint().height());
    // One number serves as the place in the layout, the place in FRows and the row given to
    // ComboChange.
    const int index = FRows.size();
    combo->setProperty("tag", index);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, index] {
      if (FShowing) return;
      RunGuarded(QStringLiteral("Face element change"), [this, index] { ComboChange(index); });
    });
    rows->insertWidget(index, panel);
    FRows.append({panel, label, combo});
  }
  FScrollBox->verticalScrollBar()->setValue(0);
  show();
}

void TFaceElementEditPanel::ShowFaces() {
  // Covers filling the boxes as well as selecting in them: both move the current index, and
  // without the flag they would be written into the expression as choices.
  FShowing = true;
  BuildRows();
  for (const TRowPanel& row : std::as_const(FRows)) {
    int selected = 0;
    // The label's text is the key into the expression, so altering what a row displays would cut
    // it off from its entry.
    const int entry = FFaces ? FFaces->IndexOfElement(row.LabelPanel->text()) : -1;
    if (entry >= 0) {
      const QString part = (*FFaces)[entry]->Part();
      // An entry naming a part the element no longer has shows "(なし)"
      // and keeps its text until the row is changed.
      if (!part.isEmpty()) selected = std::max(0, row.ComboBox->findText(part, Qt::MatchExactly));
    }
    row.ComboBox->setCurrentIndex(selected);
  }
  FShowing = false;
}

void TFaceElementEditPanel::ComboChange(int Row) {
  if (!FFaces || Row < 0 || Row >= FRows.size()) return;
  const QString element = FRows[Row].LabelPanel->text();
  QComboBox* combo = FRows[Row].ComboBox;
  // Position 0 is stored as an empty part, not as the caption shown. An existing entry is kept
  // with that empty part, not removed.
  const QString part = combo->currentIndex() <= 0 ? QString() : combo->currentText();
  const int entry = FFaces->IndexOfElement(element);
  if (entry >= 0) {
    (*FFaces)[entry]->SetPart(part);
  } else {
    // Only an element without an entry gets one, so repeated choices in a row do not pile up
    // duplicates.
    TListViewFacePart* added = FFaces->AddNew();
    added->SetElement(element);
    added->SetPart(part);
  }
  DoChange();
}

void TFaceElementEditPanel::DoChange() {
  if (OnChange) OnChange(this);
}

TFrameFaceEdit::TFrameFaceEdit(QWidget* AOwner) : QWidget(AOwner) {
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPanelElement = new TFaceElementEditPanel(this);
  layout->addWidget(FPanelElement);
  FPanelElement->OnChange = [this](QObject*) { PanelChange(); };
}

// The panel is a child and goes after this body, so its callback to this frame is cut first.
TFrameFaceEdit::~TFrameFaceEdit() { FPanelElement->OnChange = nullptr; }

void TFrameFaceEdit::SetElements(TPSDElementList* Value) {
  FElements = Value;
  TPSDElementList& copy = FPanelElement->Elements();
  // Null leaves the panel without elements. The rows on screen change only at the next ShowImage.
  copy.Clear();
  if (!Value) return;
  for (const TPSDElementItem* element : *Value) {
    TPSDElementItem* item = copy.AddNew();
    // Works on a copy because empty captions are filled in from the names below; the caller's
    // elements keep theirs empty.
    item->Assign(element);
    if (item->Caption().isEmpty()) item->SetCaption(item->Name());
    for (TPSDElementPart* part : item->Parts())
      if (part->Caption().isEmpty()) part->SetCaption(part->Name());
  }
}

void TFrameFaceEdit::SetFaces(TListViewFaceParts* Value) {
  FFaces = Value;
  // Frame and panel hold the same expression, so what the panel writes is what PanelChange
  // applies.
  FPanelElement->SetFaces(Value);
}

// With null the picture is left alone and each row shows position 0.
void TFrameFaceEdit::ShowImage(TListViewFaceParts* Faces) {
  SetFaces(Faces);
  if (FPsdImage && FFaces) {
    FFaces->ElementToPSD(*FPsdImage);
    FPsdImage->Invalidate();
  }
  FPanelElement->ShowFaces();
}

void TFrameFaceEdit::PanelChange() {
  if (FPsdImage && FFaces) {
    // The whole expression is applied again after VisibleInit, not just the row that changed.
    FPsdImage->VisibleInit();
    FFaces->ElementToPSD(*FPsdImage);
    FPsdImage->Invalidate();
  }
  DoChange();
}

void TFrameFaceEdit::DoChange() {
  if (OnChange) OnChange(this);
}
