#include "controls/shellfoldertree.h"

#include <QDir>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/guardedcall.h"
#include "controls/shellicons.h"

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

QDir::Filters FolderFilters(int Flags) {
  QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
  if (Flags & kFolderListHidden) filters |= QDir::Hidden;
  return filters;
}

bool HasSubFolders(const QString& Path, int Flags) {
  QDirIterator it(Path, FolderFilters(Flags));
  return it.hasNext();
}

// The desktop's folder icons: 0 closed, 1 open.
QIcon FolderIcon(int Index) {
  return Index == 1 ? ShellIcons().OpenFolderIcon()
                    : ShellIcons().IconOfType(QStringLiteral("inode/directory"));
}

}  // namespace

QString WithTrailingSlash(const QString& Path) { return Path.endsWith(u'/') ? Path : Path + u'/'; }

void TListViewEditPluginFolder::GetFileInfo(const QString& Relative, const QString& Parent, int Flags) {
  FPath = Parent.isEmpty() ? Relative : WithTrailingSlash(Parent) + Relative;
  FName = Parent.isEmpty() ? FPath : Relative;
  FIndexIcon = 0;
  FIndexSelect = 1;
  FIsChild = HasSubFolders(FPath, Flags);
}

TListViewEditPluginFolder* TListViewEditPluginFolderList::Add() {
  FItems.push_back(std::make_unique<TListViewEditPluginFolder>());
  return FItems.back().get();
}

TListViewEditPluginFolder* TListViewEditPluginFolderList::GetFolders(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[std::size_t(Index)].get() : nullptr;
}

bool TListViewEditPluginFolderList::GetFolder(const QString& Parent, int Flags) {
  Clear();
  if (Parent.isEmpty()) {
    for (const QString& root : {QStringLiteral("/"), QDir::homePath()})
      Add()->GetFileInfo(root, QString(), Flags);
    return true;
  }
  const QDir dir(Parent);
  if (!dir.exists() || !dir.isReadable()) return false;
  for (const QString& name : dir.entryList(FolderFilters(Flags), QDir::Name | QDir::IgnoreCase))
    Add()->GetFileInfo(name, Parent, Flags);
  return true;
}

TFormListViewEditPluginFolder::TFormListViewEditPluginFolder(QWidget* AOwner)
    : QDialog(AOwner),
      ShowModal([](TFormListViewEditPluginFolder& Form) { return Form.exec(); }),
      FTree(new QTreeWidget(this)),
      FPanel1(new QWidget(this)),
      FBtnOk(new QPushButton(QStringLiteral("OK"), FPanel1)),
      FBtnCancel(new QPushButton(QStringLiteral("キャンセル"), FPanel1)) {
  setWindowTitle(QStringLiteral("フォルダを選択"));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);
  FTree->setHeaderHidden(true);
  FTree->setColumnCount(1);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FPanel1->setFixedHeight(31);
  auto* buttons = new QHBoxLayout(FPanel1);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  buttons->addWidget(FBtnOk);
  buttons->addWidget(FBtnCancel, 1);
  FBtnOk->setFixedWidth(177);
  FBtnOk->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FTree, 1);
  layout->addWidget(FPanel1);
  resize(505, 231);
  connect(FBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
    RunGuarded(QStringLiteral("FolderTree expand"), [&] { Expanding(Item); });
  });
  connect(FTree, &QTreeWidget::itemClicked, this, [this] {
    // The click that expanded a node is not a choice.
    if (FClickDisabled) {
      FClickDisabled = false;
      return;
    }
    if (OnClick) RunGuarded(QStringLiteral("FolderTree click"), [this] { OnClick(this); });
  });
}

QTreeWidgetItem* TFormListViewEditPluginFolder::AddNode(QTreeWidgetItem* Parent,
                                                        const TListViewEditPluginFolder& Folder) {
  auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(FTree);
  item->setText(0, Folder.Name());
  item->setIcon(0, FolderIcon(Folder.IndexIcon()));
  item->setData(0, kPathRole, Folder.PIDListFull());
  item->setData(0, kLoadedRole, false);
  item->setChildIndicatorPolicy(Folder.IsChild() ? QTreeWidgetItem::ShowIndicator
                                                 : QTreeWidgetItem::DontShowIndicator);
  return item;
}

void TFormListViewEditPluginFolder::Expanding(QTreeWidgetItem* Item) {
  FClickDisabled = true;
  if (Item->data(0, kLoadedRole).toBool()) return;
  Item->setData(0, kLoadedRole, true);
  TListViewEditPluginFolderList folders;
  folders.GetFolder(Item->data(0, kPathRole).toString(), FFlags);
  FTree->setUpdatesEnabled(false);
  for (int i = 0; i < folders.Count(); ++i) AddNode(Item, *folders.GetFolders(i));
  FTree->setUpdatesEnabled(true);
  if (folders.Count() == 0) Item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TFormListViewEditPluginFolder::BuildTree() {
  FTree->setUpdatesEnabled(false);
  FTree->clear();
  TListViewEditPluginFolderList roots;
  roots.GetFolder(QString(), FFlags);
  for (int i = 0; i < roots.Count(); ++i) AddNode(nullptr, *roots.GetFolders(i));
  if (FTree->topLevelItemCount() > 0) FTree->topLevelItem(0)->setExpanded(true);
  FTree->setUpdatesEnabled(true);
}

bool TFormListViewEditPluginFolder::Execute() {
  BuildTree();
  return true;
}

void TFormListViewEditPluginFolder::SelectFolder(const QString& Path) {
  if (Path.isEmpty()) return;
  const QString target = WithTrailingSlash(Path);
  const QStringList parts = target.split(u'/');
  // The first part names the root: "/" itself for an absolute path.
  const QString rootPath = parts.front() + u'/';
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < FTree->topLevelItemCount() && !node; ++i)
    if (WithTrailingSlash(FTree->topLevelItem(i)->data(0, kPathRole).toString()) == rootPath)
      node = FTree->topLevelItem(i);
  if (!node) return;
  QString prefix = rootPath;
  for (int level = 1; level < parts.size() && !parts[level].isEmpty(); ++level) {
    node->setExpanded(true);
    prefix += parts[level] + u'/';
    QTreeWidgetItem* next = nullptr;
    for (int c = 0; c < node->childCount() && !next; ++c)
      if (WithTrailingSlash(node->child(c)->data(0, kPathRole).toString()) == prefix) next = node->child(c);
    if (!next) return;  // a level that is not there: the selection stays as it was
    node = next;
  }
  FTree->setCurrentItem(node);
  FTree->scrollToItem(node, QAbstractItemView::PositionAtTop);
  FTree->setFocus(Qt::OtherFocusReason);
}

QString TFormListViewEditPluginFolder::Folder() const {
  const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
  if (selected.isEmpty()) return QString();
  return WithTrailingSlash(selected.front()->data(0, kPathRole).toString());
}

void TFormListViewEditPluginFolder::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  RunGuarded(QStringLiteral("FolderTree show"), [this] {
    BuildTree();
    SelectFolder(FFolder);
    FClickDisabled = false;
  });
}

void TFormListViewEditPluginFolder::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  Panel1Resize();
}

void TFormListViewEditPluginFolder::Panel1Resize() { FBtnOk->setFixedWidth(width() / 2); }
