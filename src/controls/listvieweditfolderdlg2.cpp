/*
 * Plugs a folder tree window into the dialog cell editor: BeginEdit makes and places the window,
 * and DoDialog runs it modally, giving no value on a cancel or an empty folder.
 */
#include "controls/listvieweditfolderdlg2.h"

#include "controls/shellfoldertree.h"

void RegisterFolderTreeEditor() {
  RegisterDialogEditors();
  TListViewEditPluginList& list = ListViewEditPluginList();
  // Ids are positions, so a valid id means the class is already in; registering it again would
  // throw in CheckNextId.
  if (list.IsValid(EditIdFolderTree)) return;
  list.RegisterPluginAs<TListViewEditFolderDlg2>(EditIdFolderTree, "EditIdFolderTree");
}

void TListViewEditFolderDlg2::BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect,
                                        TListViewRowItem& Row) {
  TListViewEditPluginDialog::BeginEdit(Parent, Component, Rect, Row);
  // A child of the bar, so it goes with the editor.
  if (!FForm) FForm = new TFormListViewEditPluginFolder(Frame());
  FForm->setWindowFlag(Qt::Dialog);
  FForm->move(Parent->mapToGlobal(Rect.topLeft()));
}

std::optional<QString> TListViewEditFolderDlg2::DoDialog() {
  FForm->SetFolder(Frame()->Rows().Value);
  if (FForm->ShowModal(*FForm) != QDialog::Accepted) return std::nullopt;
  const QString folder = FForm->Folder();
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}
