/*
 * Edits the styles and row settings of a lyric caption document and shows a sample caption drawn
 * with them. One page template joins a list editor to a property grid: picking an entry fills the
 * grid, and an edit in either calls OnChange and then lays the sample out again. The style and row
 * pages add their grid rows and choose which list is edited. ShowPage must run before the preview
 * can appear, as it supplies both lists.
 */
#include "music/ui/framemusiclyrictelopstyle.h"

#include <QVBoxLayout>

#include "controls/configpanel.h"
#include "controls/guardedcall.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "music/musiclyrictelopitem.h"
#include "music/musiclyricteloprender.h"
#include "music/ui/formmusicpreview.h"
#include "music/ui/framemusiclyrictelopsynclists.h"
#include "persistence/colorbgr.h"

namespace {

const QString kSampleLyric = QStringLiteral("[歌詞](かし)の[Sample](サンプル)");
const QString kStandardCaption = QStringLiteral("標準");

void AddRow(TConfigPanel& Panel, const char* PName, const char* Caption, const char* Hint, int EditType) {
  Panel.ListView()->AddCaption(QString::fromUtf8(PName), QString::fromUtf8(Caption), QString::fromUtf8(Hint),
                               ColorFromBGR(kLyricTelopConfigCaptionColor), EditType);
}

// The list editor at the top and the grid right under it. The grid takes
// the height of its rows, so the room left over goes below it; without the
// stretch the layout spread it into bands above and between the two.
template <typename TList>
void BuildPage(QWidget& Page, TList*& ListBox, TConfigPanel*& Pane) {
  auto* layout = new QVBoxLayout(&Page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ListBox = new TList(&Page);
  ListBox->setFixedHeight(120);
  layout->addWidget(ListBox);
  Pane = new TConfigPanel(&Page);
  layout->addWidget(Pane);
  layout->addStretch(1);
}

}  // namespace

// The text is analyzed once here; styles and rows come with each Draw. Owner is merely stored
// until Show, so a page still under construction can pass itself.
TLyricTelopSamplePreview::TLyricTelopSamplePreview(QWidget* Owner)
    : FOwner(Owner),
      FLyricItem(std::make_unique<TMusicLyricTelopItem>()),
      FRender(std::make_unique<TMusicLyricTelopTestRender>()) {
  FLyricItem->SetLyric(kSampleLyric);
  FLyricItem->AnalyzeLyricLine();
}

// The window holds a raw pointer to the renderer, so it goes before the members are destroyed. The
// QPointer is null if Owner has already deleted it.
TLyricTelopSamplePreview::~TLyricTelopSamplePreview() {
  if (FFormPreview) delete FFormPreview.data();
}

void TLyricTelopSamplePreview::Show(TMusicLyricTelopConfigStyleList& Styles,
                                    TMusicLyricTelopConfigRowList& Rows) {
  if (!FFormPreview) FFormPreview = new TFormMusicPreview(FOwner);
  FFormPreview->SetRender(FRender.get());
  FFormPreview->show();
  Draw(Styles, Rows);
}

void TLyricTelopSamplePreview::Refresh(TMusicLyricTelopConfigStyleList& Styles,
                                       TMusicLyricTelopConfigRowList& Rows) {
  Draw(Styles, Rows);
}

// The layout runs even before a window exists; just the repaint depends on one. height / 2 is an
// integer division: 1080 gives 540.
void TLyricTelopSamplePreview::Draw(TMusicLyricTelopConfigStyleList& Styles,
                                    TMusicLyricTelopConfigRowList& Rows) {
  const int width = FRender->Width();
  const int height = FRender->Height();
  FLyricItem->LayoutAndRender(width, height, Styles, Rows);
  FLyricItem->LayoutWords(0, height / 2, width, height, 1);
  FRender->SetLyric(FLyricItem.get());
  if (FFormPreview) FFormPreview->View();
}

void TLyricTelopSamplePreview::Hide() {
  if (!FFormPreview) return;
  FFormPreview->PositionSave();
  FFormPreview->hide();
}

template <typename T>
TFrameMusicLyricTelopListPage<T>::TFrameMusicLyricTelopListPage(const QString& PageName, QWidget* AOwner)
    : QWidget(AOwner), FPreview(this) {
  TListBoxRTTIEditColor<T>* list = nullptr;
  TConfigPanel* pane = nullptr;
  BuildPage(*this, list, pane);
  FListBox = list;
  FPaneConfig = pane;
  FListBox->SetDefaultCaption(kStandardCaption);
  FListBox->SetMinItemCount(1);
  // PageName is captured by value because the slot outlives the reference. A Row of -1, sent when
  // no row is current, makes ShowItem empty the grid.
  connect(list, &QListWidget::currentRowChanged, this, [this, PageName](int Row) {
    RunGuarded(PageName + QStringLiteral(" ListClick"), [this, Row] { ShowItem(Row); });
  });
  // After a delete the grid shows the entry that took the current place.
  connect(list->model(), &QAbstractItemModel::rowsRemoved, this, [this, PageName] {
    RunGuarded(PageName + QStringLiteral(" Deleted"), [this] {
      if (FListBox) ShowItem(FListBox->currentRow());
    });
  });
  list->OnDataChange = [this](QObject*) { Changed(); };
  list->OnDeleteItem = [this](QObject*, TListBoxRTTIItem* Item) { Forget(Item); };
  pane->OnChange = [this](QObject*) { Changed(); };
}

// QWidget deletes the child widgets after the page's own members are gone, so signals and
// callbacks that would reach the page are cut here. blockSignals covers the list but not its
// model, a separate object, hence the extra disconnect.
template <typename T>
TFrameMusicLyricTelopListPage<T>::~TFrameMusicLyricTelopListPage() {
  if (FListBox) {
    FListBox->blockSignals(true);
    FListBox->model()->disconnect(this);
    FListBox->OnDataChange = nullptr;
    FListBox->OnDeleteItem = nullptr;
    FListBox->ShowList(nullptr);
  }
  if (FPaneConfig) {
    FPaneConfig->OnChange = nullptr;
    FPaneConfig->ShowConfig(nullptr);
  }
}

template <typename T>
void TFrameMusicLyricTelopListPage<T>::AddConfigRow(const char* PName, const char* Caption, const char* Hint,
                                                    int EditType) {
  AddRow(*FPaneConfig, PName, Caption, Hint, EditType);
}

// The pointers are stored first because a change of the current row during ShowList calls
// ShowItem, which reads FShown. An empty list gets its default entry before Items(0) is read.
template <typename T>
void TFrameMusicLyricTelopListPage<T>::ShowPage(TMusicLyricTelopConfigStyleList* Styles,
                                                TMusicLyricTelopConfigRowList* Rows,
                                                TListBoxRTTIList<T>* Shown, bool NameFirst) {
  FStyles = Styles;
  FRows = Rows;
  FShown = Shown;
  if (!FListBox || !FPaneConfig) return;
  if (Shown && Shown->Count() == 0) Shown->AddNew()->SetCaption(kStandardCaption);
  // A single nameless entry is named on the row page, which passes true, and stays nameless on the
  // style page.
  if (NameFirst && Shown && Shown->Items(0)->Caption().isEmpty())
    Shown->Items(0)->SetCaption(kStandardCaption);
  FListBox->ShowList(Shown);
  // Called directly because currentRowChanged stays silent when the row number does not change,
  // even with another list behind it.
  ShowItem(0);
}

// With 3 entries, indices 0 to 2 show an entry, while 3 or -1 empties the grid.
template <typename T>
void TFrameMusicLyricTelopListPage<T>::ShowItem(int Index) {
  if (!FPaneConfig) return;
  FPaneConfig->ShowConfig(FShown && Index >= 0 && Index < FShown->Count() ? FShown->Items(Index) : nullptr);
  RefreshPreview();
}

// The host is told first, so it can drop outdated pictures before the sample is drawn.
template <typename T>
void TFrameMusicLyricTelopListPage<T>::Changed() {
  if (OnChange) OnChange(this);
  RefreshPreview();
}

template <typename T>
void TFrameMusicLyricTelopListPage<T>::RefreshPreview() {
  if (FStyles && FRows) FPreview.Refresh(*FStyles, *FRows);
}

template <typename T>
void TFrameMusicLyricTelopListPage<T>::PreviewShow() {
  if (FStyles && FRows) FPreview.Show(*FStyles, *FRows);
}

template <typename T>
void TFrameMusicLyricTelopListPage<T>::PreviewHide() {
  FPreview.Hide();
}

// Matches by address, so deleting an entry the grid does not show leaves the grid alone.
template <typename T>
void TFrameMusicLyricTelopListPage<T>::Forget(TListBoxRTTIItem* Item) {
  // The grid must not keep showing an entry that is about to be freed.
  if (FPaneConfig && FPaneConfig->Config() == Item) FPaneConfig->ShowConfig(nullptr);
  RefreshPreview();
}

// The member bodies live in this file, so a further entry type needs its instantiation here and an
// extern line in the header, or other files fail to link.
template class TFrameMusicLyricTelopListPage<TMusicLyricTelopConfigStyle>;
template class TFrameMusicLyricTelopListPage<TMusicLyricTelopConfigRow>;

TFrameMusicLyricTelopStyle::TFrameMusicLyricTelopStyle(QWidget* AOwner)
    : TFrameMusicLyricTelopListPage(QStringLiteral("LyricStyle"), AOwner) {
  AddConfigRow("Caption", "名称", "", EditIdText);
  AddConfigRow("ColorBefore", "変更前文字色", "音楽に合わせて色を変える前の色を設定", EditIdComboBoxColor);
  AddConfigRow("ColorAfter", "変更後文字色", "音楽に合わせて色を変えた後の色を設定", EditIdComboBoxColor);
  AddConfigRow("SizeLyric", "歌詞サイズ", "", EditIdText);
  AddConfigRow("SizeRubi", "ルビサイズ", "", EditIdText);
}

// Styles is passed twice: for drawing the sample and as the list to edit.
void TFrameMusicLyricTelopStyle::ShowStyles(TMusicLyricTelopConfigStyleList* Styles,
                                            TMusicLyricTelopConfigRowList* Rows) {
  ShowPage(Styles, Rows, Styles, false);
}

TFrameMusicLyricTelopRow::TFrameMusicLyricTelopRow(QWidget* AOwner)
    : TFrameMusicLyricTelopListPage(QStringLiteral("LyricRow"), AOwner) {
  AddConfigRow("Caption", "名称", "", EditIdText);
  AddConfigRow("RowHeight", "行高さ", "", EditIdText);
  AddConfigRow("StartOffset", "表示開始", "事前表示秒数設定", EditIdText);
  AddConfigRow("EndOffset", "表示終了", "事後継続秒数設定", EditIdText);
}

void TFrameMusicLyricTelopRow::ShowRows(TMusicLyricTelopConfigStyleList* Styles,
                                        TMusicLyricTelopConfigRowList* Rows) {
  ShowPage(Styles, Rows, Rows, true);
}
