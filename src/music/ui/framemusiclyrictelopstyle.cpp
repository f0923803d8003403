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

// The list editor at the top and the grid under it.
template <typename TList>
void BuildPage(QWidget& Page, TList*& ListBox, TConfigPanel*& Pane) {
  auto* layout = new QVBoxLayout(&Page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ListBox = new TList(&Page);
  ListBox->setFixedHeight(120);
  layout->addWidget(ListBox);
  Pane = new TConfigPanel(&Page);
  layout->addWidget(Pane, 1);
}

}  // namespace

TLyricTelopSamplePreview::TLyricTelopSamplePreview(QWidget* Owner)
    : FOwner(Owner),
      FLyricItem(std::make_unique<TMusicLyricTelopItem>()),
      FRender(std::make_unique<TMusicLyricTelopTestRender>()) {
  FLyricItem->SetLyric(kSampleLyric);
  FLyricItem->AnalyzeLyricLine();
}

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

TFrameMusicLyricTelopStyle::TFrameMusicLyricTelopStyle(QWidget* AOwner) : QWidget(AOwner), FPreview(this) {
  TListBoxRTTIEditColor<TMusicLyricTelopConfigStyle>* list = nullptr;
  TConfigPanel* pane = nullptr;
  BuildPage(*this, list, pane);
  FListBox = list;
  FPaneConfig = pane;
  FListBox->SetDefaultCaption(kStandardCaption);
  FListBox->SetMinItemCount(1);
  AddRow(*pane, "Caption", "名称", "", EditIdText);
  AddRow(*pane, "ColorBefore", "変更前文字色", "音楽に合わせて色を変える前の色を設定", EditIdComboBoxColor);
  AddRow(*pane, "ColorAfter", "変更後文字色", "音楽に合わせて色を変えた後の色を設定", EditIdComboBoxColor);
  AddRow(*pane, "SizeLyric", "歌詞サイズ", "", EditIdText);
  AddRow(*pane, "SizeRubi", "ルビサイズ", "", EditIdText);
  connect(list, &QListWidget::currentRowChanged, this, [this](int Row) {
    RunGuarded(QStringLiteral("LyricStyle ListClick"), [this, Row] { ShowItem(Row); });
  });
  // After a delete the grid shows the entry that took the current place.
  connect(list->model(), &QAbstractItemModel::rowsRemoved, this, [this] {
    RunGuarded(QStringLiteral("LyricStyle Deleted"), [this] {
      if (FListBox) ShowItem(FListBox->currentRow());
    });
  });
  list->OnDataChange = [this](QObject*) { Changed(); };
  list->OnDeleteItem = [this](QObject*, TListBoxRTTIItem* Item) { Forget(Item); };
  pane->OnChange = [this](QObject*) { Changed(); };
}

TFrameMusicLyricTelopStyle::~TFrameMusicLyricTelopStyle() {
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

void TFrameMusicLyricTelopStyle::ShowStyles(TMusicLyricTelopConfigStyleList* Styles,
                                            TMusicLyricTelopConfigRowList* Rows) {
  FStyles = Styles;
  FRows = Rows;
  if (!FListBox || !FPaneConfig) return;
  if (Styles && Styles->Count() == 0) Styles->AddNew()->SetCaption(kStandardCaption);
  FListBox->ShowList(Styles);
  ShowItem(0);
}

void TFrameMusicLyricTelopStyle::ShowItem(int Index) {
  if (!FPaneConfig) return;
  FPaneConfig->ShowConfig(FStyles && Index >= 0 && Index < FStyles->Count() ? FStyles->Items(Index)
                                                                            : nullptr);
  if (FStyles && FRows) FPreview.Refresh(*FStyles, *FRows);
}

void TFrameMusicLyricTelopStyle::Changed() {
  if (OnChange) OnChange(this);
  if (FStyles && FRows) FPreview.Refresh(*FStyles, *FRows);
}

void TFrameMusicLyricTelopStyle::PreviewShow() {
  if (FStyles && FRows) FPreview.Show(*FStyles, *FRows);
}

void TFrameMusicLyricTelopStyle::PreviewHide() { FPreview.Hide(); }

void TFrameMusicLyricTelopStyle::Forget(TListBoxRTTIItem* Item) {
  // The grid must not keep showing an entry that is about to be freed.
  if (FPaneConfig && FPaneConfig->Config() == Item) FPaneConfig->ShowConfig(nullptr);
  if (FStyles && FRows) FPreview.Refresh(*FStyles, *FRows);
}

TFrameMusicLyricTelopRow::TFrameMusicLyricTelopRow(QWidget* AOwner) : QWidget(AOwner), FPreview(this) {
  TListBoxRTTIEditColor<TMusicLyricTelopConfigRow>* list = nullptr;
  TConfigPanel* pane = nullptr;
  BuildPage(*this, list, pane);
  FListBox = list;
  FPaneConfig = pane;
  FListBox->SetDefaultCaption(kStandardCaption);
  FListBox->SetMinItemCount(1);
  AddRow(*pane, "Caption", "名称", "", EditIdText);
  AddRow(*pane, "RowHeight", "行高さ", "", EditIdText);
  AddRow(*pane, "StartOffset", "表示開始", "事前表示秒数設定", EditIdText);
  AddRow(*pane, "EndOffset", "表示終了", "事後継続秒数設定", EditIdText);
  connect(list, &QListWidget::currentRowChanged, this, [this](int Row) {
    RunGuarded(QStringLiteral("LyricRow ListClick"), [this, Row] { ShowItem(Row); });
  });
  // After a delete the grid shows the entry that took the current place.
  connect(list->model(), &QAbstractItemModel::rowsRemoved, this, [this] {
    RunGuarded(QStringLiteral("LyricRow Deleted"), [this] {
      if (FListBox) ShowItem(FListBox->currentRow());
    });
  });
  list->OnDataChange = [this](QObject*) { Changed(); };
  list->OnDeleteItem = [this](QObject*, TListBoxRTTIItem* Item) { Forget(Item); };
  pane->OnChange = [this](QObject*) { Changed(); };
}

TFrameMusicLyricTelopRow::~TFrameMusicLyricTelopRow() {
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

void TFrameMusicLyricTelopRow::ShowRows(TMusicLyricTelopConfigStyleList* Styles,
                                        TMusicLyricTelopConfigRowList* Rows) {
  FStyles = Styles;
  FRows = Rows;
  if (!FListBox || !FPaneConfig) return;
  if (Rows && Rows->Count() == 0) Rows->AddNew()->SetCaption(kStandardCaption);
  if (Rows && Rows->Items(0)->Caption().isEmpty()) Rows->Items(0)->SetCaption(kStandardCaption);
  FListBox->ShowList(Rows);
  ShowItem(0);
}

void TFrameMusicLyricTelopRow::ShowItem(int Index) {
  if (!FPaneConfig) return;
  FPaneConfig->ShowConfig(FRows && Index >= 0 && Index < FRows->Count() ? FRows->Items(Index) : nullptr);
  if (FStyles && FRows) FPreview.Refresh(*FStyles, *FRows);
}

void TFrameMusicLyricTelopRow::Changed() {
  if (OnChange) OnChange(this);
  if (FStyles && FRows) FPreview.Refresh(*FStyles, *FRows);
}

void TFrameMusicLyricTelopRow::PreviewShow() {
  if (FStyles && FRows) FPreview.Show(*FStyles, *FRows);
}

void TFrameMusicLyricTelopRow::PreviewHide() { FPreview.Hide(); }

void TFrameMusicLyricTelopRow::Forget(TListBoxRTTIItem* Item) {
  // The grid must not keep showing an entry that is about to be freed.
  if (FPaneConfig && FPaneConfig->Config() == Item) FPaneConfig->ShowConfig(nullptr);
  if (FStyles && FRows) FPreview.Refresh(*FStyles, *FRows);
}
