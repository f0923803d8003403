#pragma once

#include "controls/listvieweditplugindialog.h"
#include "controls/shellfoldertree.h"

// Id 12, the plug-in only: a folder chosen in the folder tree window, written
// with a trailing "/". The window opens at the cell's top-left corner.
class TListViewEditFolderDlg2 : public TListViewEditPluginDialog {
  Q_OBJECT
 public:
  void BeginEdit(QWidget* Parent, QWidget*& Component, const QRect& Rect, TListViewRowItem& Row) override;
  // The editor's window, made with its bar.
  TFormListViewEditPluginFolder* Form() const { return FForm; }

 protected:
  std::optional<QString> DoDialog() override;

 private:
  QPointer<TFormListViewEditPluginFolder> FForm;
};

// Registers the folder-tree editor (id 12) after the dialog editors, once.
// Only the plug-in's start-up calls it: the desktop program has no id 12.
void RegisterFolderTreeEditor();
