#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What to list in a folder: folders, and hidden ones too.
inline constexpr int kFolderListFolders = 0x20;
inline constexpr int kFolderListHidden = 0x80;

// One folder of the tree: its display name, icon indices (0 closed, 1 open),
// whether it has sub-folders, and its full path.
class TListViewEditPluginFolder {
 public:
  QString Name() const { return FName; }
  int IndexIcon() const { return FIndexIcon; }
  int IndexSelect() const { return FIndexSelect; }
  bool IsChild() const { return FIsChild; }
  // The folder's full path (without a trailing "/", except the root "/").
  QString PIDListFull() const { return FPath; }
  void Assign(const TListViewEditPluginFolder& Source) { *this = Source; }
  // Fills the entry for folder Relative inside Parent ("" for a root path).
  void GetFileInfo(const QString& Relative, const QString& Parent, int Flags);

 private:
  QString FName;
  int FIndexIcon = 0;
  int FIndexSelect = 1;
  bool FIsChild = false;
  QString FPath;
};

// The folders of one level, read when asked; nothing is kept open.
class TListViewEditPluginFolderList {
 public:
  TListViewEditPluginFolder* Add();
  int Count() const { return int(FItems.size()); }
  TListViewEditPluginFolder* GetFolders(int Index) const;
  void Clear() { FItems.clear(); }
  // Lists the folders in Parent (the roots, "/" and the home folder, when
  // Parent is empty), sorted by name. False, with the list empty, when
  // Parent cannot be read.
  bool GetFolder(const QString& Parent, int Flags);

 private:
  std::vector<std::unique_ptr<TListViewEditPluginFolder>> FItems;
};

// "フォルダを選択": a tree of folders from the roots down, each level read
// when it is first expanded. Folder() gives the chosen folder with a trailing
// "/". Reading never processes events, so nothing re-enters the tree.
class TFormListViewEditPluginFolder : public QDialog {
  Q_OBJECT
 public:
  explicit TFormListViewEditPluginFolder(QWidget* AOwner = nullptr);

  int Flags() const { return FFlags; }
  void SetFlags(int Value) { FFlags = Value; }
  // The selected folder with a trailing "/"; empty when none is selected.
  QString Folder() const;
  // The folder to select when the window shows.
  void SetFolder(const QString& Value) { FFolder = Value; }

  // Builds the tree without selecting a folder; true.
  bool Execute();
  // Rebuilds the tree: the roots, the first one expanded.
  void BuildTree();
  // Expands the tree down to Path and selects it; nothing when its root is missing.
  void SelectFolder(const QString& Path);

  QTreeWidget* Tree() const { return FTree; }
  QPushButton* BtnOk() const { return FBtnOk; }
  QPushButton* BtnCancel() const { return FBtnCancel; }

  std::function<void(QObject* Sender)> OnClick;
  // Runs the window modally (exec()); replaced by tests.
  std::function<int(TFormListViewEditPluginFolder& Form)> ShowModal;

 protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QTreeWidgetItem* AddNode(QTreeWidgetItem* Parent, const TListViewEditPluginFolder& Folder);
  void Expanding(QTreeWidgetItem* Item);
  void Panel1Resize();

  int FFlags = kFolderListFolders | kFolderListHidden;
  QString FFolder;
  bool FClickDisabled = false;
  QTreeWidget* FTree;
  QWidget* FPanel1;
  QPushButton* FBtnOk;
  QPushButton* FBtnCancel;
};

// A path with exactly one trailing "/".
QString WithTrailingSlash(const QString& Path);
