/*
 * Binds keys to the virtual item operations and keeps the rows that carry the projects. A key goes
 * to the shortcut table first and reaches the base list only when the table does not handle it.
 * Deletion comes in two steps, ConfirmDelete and then DeleteProjectAt, so that the caller can
 * check the row again in between.
 */
#include "controls/projectmanagerlistbox.h"

#include <QKeyEvent>

#include "controls/formconfirmdialog.h"
#include "controls/listboxrows.h"
#include "controls/shortcutaction.h"
#include "persistence/debugoutput.h"

TProjectManagerListBoxBase::TProjectManagerListBoxBase(QWidget* AOwner)
    : TListBoxEditColor(AOwner),
      FDialog(new TFormConfirmDialog(this)),
      FShortcuts(std::make_unique<TShortcutAction>()) {
  // These operations are pure virtual here; the handlers may call them because they run on a key
  // press, after the derived object is complete.
  FShortcuts->Add(Qt::Key_Up, Qt::ControlModifier, [this] { ItemUp(); });
  FShortcuts->Add(Qt::Key_Down, Qt::ControlModifier, [this] { ItemDown(); });
  FShortcuts->Add(Qt::Key_F2, Qt::NoModifier, [this] { ItemReName(); });
  FShortcuts->Add(Qt::Key_D, Qt::ControlModifier, [this] { ItemAdd(); });
  FShortcuts->Add(Qt::Key_C, Qt::ControlModifier, [this] { ItemCopy(); });
  FShortcuts->Add(Qt::Key_Delete, Qt::NoModifier, [this] { ItemDelete(); });
}

// Defined here because the unique_ptr needs the complete TShortcutAction, which the header only
// declares.
TProjectManagerListBoxBase::~TProjectManagerListBoxBase() = default;

void TProjectManagerListBoxBase::AddRow(TProjectInfo* Project) { InsertRow(count(), Project); }

void TProjectManagerListBoxBase::InsertRow(int Index, TProjectInfo* Project) {
  InsertObjectRow(*this, Index, Project->ProjectName(), Project);
}

TProjectInfo* TProjectManagerListBoxBase::RowProject(int Index) const {
  // The cast gives null for a row object of another type as well.
  return qobject_cast<TProjectInfo*>(RowObject(*this, Index));
}

int TProjectManagerListBoxBase::SelectedIndex() const { return SelectedRow(*this); }

void TProjectManagerListBoxBase::SelectRow(int Index) { SelectOnlyRow(*this, Index); }

void TProjectManagerListBoxBase::ExchangeRows(int Index1, int Index2) {
  ExchangeObjectRows(*this, Index1, Index2);
}

bool TProjectManagerListBoxBase::ConfirmDelete(int Index) {
  // A row without a project is named by its text, so Index must be an existing row.
  const TProjectInfo* project = RowProject(Index);
  const QString question =
      DeleteQuestion(project ? project->ProjectName() : item(Index)->text(), 1,
                     QStringLiteral("プロジェクトのフォルダとその中のファイルも消えます。"));
  return FDialog->Execute(question) == TFormConfirmDialog::kResultOk;
}

void TProjectManagerListBoxBase::DeleteProjectAt(TRTTIPersistentIniListBase& Projects, int Index,
                                                 const std::function<bool(int)>& ProjectDelete) {
  // Only a folder error is handled here; other exceptions reach the caller, which then leaves its
  // row in place.
  try {
    ProjectDelete(Index);
  } catch (const EProjectFolderError& E) {
    // The entry names something that is not its own folder: forget the
    // entry, keep whatever the name points at.
    OutputDebugText(DescribeException(QStringLiteral("ProjectDelete"), E));
    Projects.Delete(Index);
  }
}

void TProjectManagerListBoxBase::keyPressEvent(QKeyEvent* Event) {
  if (!FShortcuts->HandleKeyEvent(Event)) TListBoxEditColor::keyPressEvent(Event);
}
