#include "serif/ui/frameserifproject.h"

#include <QDir>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "serif/ui/serifpagetoolbar.h"

TFrameSerifProject::TFrameSerifProject(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar = MakeSerifPageToolBar(this, 54);
  AddSerifPageButton(FToolBar, QStringLiteral("追加"), QString(), 3, [this] { tsAddClick(); });
  AddSerifPageButton(FToolBar, QStringLiteral("複製"), QString(), 4, [this] { tbCopyClick(); });
  AddSerifPageButton(FToolBar, QStringLiteral("削除"), QString(), 5, [this] { tbDeleteClick(); });
  AddSerifPageButton(FToolBar, QStringLiteral("改名"), QString(), -1, [this] { tbReNameClick(); });
  FToolBar->addSeparator();
  FToolBar->addSeparator();
  AddSerifPageButton(FToolBar, QStringLiteral("上へ"), QStringLiteral("上へ移動"), 0,
                     [this] { tbUpClick(); });
  AddSerifPageButton(FToolBar, QStringLiteral("下へ"), QStringLiteral("下へ移動"), 1,
                     [this] { tbDownClick(); });
  layout->addWidget(FToolBar);
  FListBox = new TProjectManagerListBox<TSerifProjectItem>(this);
  FListBox->SetItemHeight(24);
  layout->addWidget(FListBox, 1);
  FReading = new QLabel(this);
  FReading->setObjectName(QStringLiteral("SerifProjectReading"));
  FReading->hide();
  layout->addWidget(FReading);
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
    RunGuarded(QStringLiteral("ListBoxDblClick"), [this, Item] {
      const int index = FListBox->row(Item);
      if (FListBox->RowProject(index) && OnProjectOpen) OnProjectOpen(this, index);
    });
  });
}

TFrameSerifProject::~TFrameSerifProject() {
  OnProjectOpen = nullptr;
  if (FListBox) FListBox->OnProjectDelete = nullptr;
}

void TFrameSerifProject::SetProjects(TSerifProjectList* Projects) {
  FProjects = Projects;
  FListBox->SetProjects(Projects);
}

void TFrameSerifProject::ShowList() {
  if (FListBox->IsEditing()) FListBox->EndEdit(false);
  FListBox->clear();
  if (!FProjects) return;
  for (int i = 0; i < FProjects->Count(); ++i) FListBox->AddRow(FProjects->Items(i));
  if (FListBox->count() > 0) FListBox->setCurrentRow(0);
}

void TFrameSerifProject::ShowReading(const QString& Text) {
  FReading->setText(Text);
  FReading->setVisible(!Text.isEmpty());
}

void TFrameSerifProject::tsAddClick() { FListBox->ItemAdd(); }
void TFrameSerifProject::tbCopyClick() { FListBox->ItemCopy(); }
void TFrameSerifProject::tbDeleteClick() { FListBox->ItemDelete(); }
void TFrameSerifProject::tbReNameClick() { FListBox->ItemReName(); }
void TFrameSerifProject::tbUpClick() { FListBox->ItemUp(); }
void TFrameSerifProject::tbDownClick() { FListBox->ItemDown(); }
