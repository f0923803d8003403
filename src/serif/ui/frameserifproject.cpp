/*
 * Puts a toolbar over a project list and passes its buttons on to the list box, which does the
 * actual work on the projects. All six buttons go through Run, which first clears the note left by
 * an earlier copy. The owner supplies the list with SetProjects and then calls ShowList to fill
 * the rows; a double click goes back to the owner as a row number. Two labels below the list stay
 * hidden until they are given text.
 */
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
  FNote = new QLabel(this);
  FNote->setObjectName(QStringLiteral("SerifProjectNote"));
  FNote->setWordWrap(true);
  FNote->setContentsMargins(4, 2, 4, 2);
  FNote->hide();
  layout->addWidget(FNote);
  // A copy takes the cast, the watchers and the settings but no scene: said
  // at once, so that nobody deletes the original believing the lines went
  // with the copy.
  FListBox->OnProjectCopy = [this](QObject*, const TProjectInfo* Project) {
    ShowNote(QStringLiteral("「%1」を作りました。配役・監視・設定を写しました。シーンとセリフは写していません"
                            "（元の台本に残っています）")
                 .arg(Project->ProjectName()));
  };
  connect(FListBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
    RunGuarded(QStringLiteral("ListBoxDblClick"), [this, Item] {
      const int index = FListBox->row(Item);
      // A row without a project opens nothing. The index passed on is the row's position in the
      // list.
      if (FListBox->RowProject(index) && OnProjectOpen) OnProjectOpen(this, index);
    });
  });
}

TFrameSerifProject::~TFrameSerifProject() {
  OnProjectOpen = nullptr;
  if (FListBox) {
    FListBox->OnProjectDelete = nullptr;
    // The copy handler writes to this page's note, so it is removed before the list box is deleted
    // as a child widget.
    FListBox->OnProjectCopy = nullptr;
  }
}

// The page and the list box both keep the pointer, so they must be given the same list. The rows
// are not touched here; that takes a call to ShowList.
void TFrameSerifProject::SetProjects(TSerifProjectList* Projects) {
  FProjects = Projects;
  FListBox->SetProjects(Projects);
}

void TFrameSerifProject::ShowList() {
  // An open edit in place is ended before its row is cleared.
  if (FListBox->IsEditing()) FListBox->EndEdit(false);
  FListBox->clear();
  if (!FProjects) return;
  // Rows follow the order of FProjects, so a row number can be used as an index into it.
  for (int i = 0; i < FProjects->Count(); ++i) FListBox->AddRow(FProjects->Items(i));
  // Reloading moves the current row back to the first one; an empty list is left without one.
  if (FListBox->count() > 0) FListBox->setCurrentRow(0);
}

void TFrameSerifProject::ShowReading(const QString& Text) {
  FReading->setText(Text);
  // Empty text hides the label, so it takes no room in the layout.
  FReading->setVisible(!Text.isEmpty());
}

void TFrameSerifProject::ShowNote(const QString& Text) {
  FNote->setText(Text);
  FNote->setVisible(!Text.isEmpty());
}

// Item is a member of the list box's base class, which lets one method serve every button. The
// note is cleared before the action and not after it, since a copy sets a new note through
// OnProjectCopy while the action runs.
void TFrameSerifProject::Run(void (TProjectManagerListBoxBase::*Item)()) {
  // What the last copy made stays in view until the next button acts.
  ShowNote(QString());
  (FListBox->*Item)();
}

void TFrameSerifProject::tsAddClick() { Run(&TProjectManagerListBoxBase::ItemAdd); }
void TFrameSerifProject::tbCopyClick() { Run(&TProjectManagerListBoxBase::ItemCopy); }
void TFrameSerifProject::tbDeleteClick() { Run(&TProjectManagerListBoxBase::ItemDelete); }
void TFrameSerifProject::tbReNameClick() { Run(&TProjectManagerListBoxBase::ItemReName); }
void TFrameSerifProject::tbUpClick() { Run(&TProjectManagerListBoxBase::ItemUp); }
void TFrameSerifProject::tbDownClick() { Run(&TProjectManagerListBoxBase::ItemDown); }
