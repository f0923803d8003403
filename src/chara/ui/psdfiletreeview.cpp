/*
 * Shows the layer tree in a QTreeWidget and fills each folder on its first expansion through a
 * worker. ShowTree builds the top nodes; an expansion reaches NodeExpanding, which starts a worker
 * with the folder's children; its events come back through event(), where AddChildNode turns each
 * into a node. The items hold raw tree pointers, which are used only while the image's load count
 * equals the one recorded by ShowTree. A generation number, raised by StopThread, marks events of
 * earlier workers as stale.
 */
#include "chara/ui/psdfiletreeview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "chara/psd/psdimage.h"
#include "chara/psd/psdlayerpicture.h"
#include "chara/psdfiletreeviewthread.h"
#include "controls/guardedcall.h"

namespace {

// The tree role holds the TPsdFileTree pointer as an integer, the state role the index of the
// state image.
constexpr int kTreeRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kStateGap = 2;

// Paints a node's state icon left of its picture and text.
class TStateIconDelegate : public QStyledItemDelegate {
 public:
  TStateIconDelegate(const TPsdFileTreeView* View)
      : QStyledItemDelegate(const_cast<TPsdFileTreeView*>(View)), FView(View) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // An item without state data reads as 0; the clamp keeps the index inside the array of three
    // images.
    const int state = std::clamp(Index.data(kStateRole).toInt(), 0, 2);
    const QImage& icon = FView->StateImage(state);
    const int top = Option.rect.top() + (Option.rect.height() - icon.height()) / 2;
    Painter->drawImage(QPoint(Option.rect.left(), top), icon);
    // The base class paints into a copy whose left edge is moved by 16 + 2 = 18 pixels, so
    // picture, text and highlight start right of the state icon.
    QStyleOptionViewItem rest(Option);
    rest.rect.setLeft(Option.rect.left() + icon.width() + kStateGap);
    QStyledItemDelegate::paint(Painter, rest, Index);
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // Asks for the same 18 pixels that paint takes away; without them the text would be cut short.
    return QSize(size.width() + TPsdFileTreeView::kStateSize + kStateGap,
                 std::max(size.height(), int(TPsdFileTreeView::kStateSize)));
  }

 private:
  const TPsdFileTreeView* FView;
};

}  // namespace

// Lists are compared by address, so an entry means something only while its tree exists; the view
// clears the record on each rebuild.
bool TPsdFileTreeViewExpands::IsExpand(const TPsdFileTrees* Trees) const {
  return Trees && std::find(FItems.begin(), FItems.end(), Trees) != FItems.end();
}

void TPsdFileTreeViewExpands::AddExpand(const TPsdFileTrees* Trees) {
  if (Trees && !IsExpand(Trees)) FItems.push_back(Trees);
}

TPsdFileTreeView::TPsdFileTreeView(QWidget* AOwner) : QTreeWidget(AOwner) {
  setHeaderHidden(true);
  setColumnCount(1);
  setIconSize(QSize(kPictureSize, kPictureSize));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  // Rows are clicked to toggle layers, so a double click must not open or close the folder as
  // well.
  setExpandsOnDoubleClick(false);
  // The selection stays visible while another control has the focus.
  QPalette colours = palette();
  colours.setColor(QPalette::Inactive, QPalette::Highlight,
                   colours.color(QPalette::Active, QPalette::Highlight));
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   colours.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(colours);
  // setItemDelegate takes no ownership; the delegate is freed because its constructor makes the
  // view its parent.
  setItemDelegate(new TStateIconDelegate(this));
  MakeStateImages();
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
    RunGuarded(QStringLiteral("Layer tree expanding"), [&] { NodeExpanding(Item); });
  });
  // Collapsing raises the same mark as expanding, so mousePressEvent can tell that a press went to
  // the arrow.
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem*) { FExpanding = true; });
}

// The worker was given a pointer to this view, so it must end before the members go.
TPsdFileTreeView::~TPsdFileTreeView() { StopThread(); }

void TPsdFileTreeView::MakeStateImages() {
  QFont font;
  font.setFamilies({QStringLiteral("MS UI Gothic")});
  font.setPixelSize(13);
  const QString marks[3] = {QString(), QStringLiteral("○"), QStringLiteral("●")};
  for (int i = 0; i < 3; ++i) {
    QImage& image = FImageStates[size_t(i)];
    image = QImage(kStateSize, kStateSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    if (marks[i].isEmpty()) continue;
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(2, 2, kStateSize - 2, kStateSize - 2), Qt::AlignLeft | Qt::AlignTop, marks[i]);
  }
}

// The worker is stopped before clear() because it was given one of the items about to be deleted.
// FShownLoad goes back to -1, as no load is shown until ShowTree records one.
void TPsdFileTreeView::SetPsdImage(TPSDImage* Value) {
  StopThread();
  clear();
  FExpands.Clear();
  FSelectTree = nullptr;
  FSelectTrees = nullptr;
  FPsdImage = Value;
  FShownLoad = -1;
}

bool TPsdFileTreeView::ImageCurrent() const { return FPsdImage && FPsdImage->LoadCount() == FShownLoad; }

TPsdFileTree* TPsdFileTreeView::TreeOf(const QTreeWidgetItem* Item) const {
  if (!Item || !ImageCurrent()) return nullptr;
  return reinterpret_cast<TPsdFileTree*>(Item->data(0, kTreeRole).value<quintptr>());
}

int TPsdFileTreeView::StateIndexOf(const QTreeWidgetItem* Item) {
  return Item ? Item->data(0, kStateRole).toInt() : 0;
}

TPsdFileTree* TPsdFileTreeView::SelectTreeOwner() const {
  // The load check comes before FSelectTree is dereferenced, since the node may be gone after a
  // reload, and back() needs at least one owner.
  if (!FSelectTree || !ImageCurrent() || FSelectTree->Owners().empty()) return nullptr;
  return FSelectTree->Owners().back();
}

bool TPsdFileTreeView::IsThread() const { return FThread && FThreading; }

// Deletes the worker first and clears the queue afterwards, so that nothing it posted remains. It
// also serves to dispose of a worker that has finished, and without one it still raises the
// generation.
void TPsdFileTreeView::StopThread() {
  if (FThread) {
    FThread->Stop();
    TPsdFileTreeViewThread::AcquirePosted();
    delete FThread;
    FThread = nullptr;
  }
  FThreading = false;
  // Whatever the worker posted refers to nodes that may go next.
  ++FGeneration;
  QCoreApplication::removePostedEvents(this, TPsdTreeChildEvent::kType);
  QCoreApplication::removePostedEvents(this, TPsdTreeDoneEvent::kType);
}

QTreeWidgetItem* TPsdFileTreeView::NewNode(TPsdFileTree* Tree) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, Tree->Layer()->Name());
  item->setData(0, kTreeRole, QVariant::fromValue(quintptr(Tree)));
  // Visibility maps to the state index: hidden is 0 + 1 = 1, visible is 1 + 1 = 2.
  item->setData(0, kStateRole, int(Tree->Visible()) + 1);
  // A folder opens before its children are there: they come when it does.
  item->setChildIndicatorPolicy(Tree->IsChildren() ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicator);
  Tree->FNode = item;
  return item;
}

void TPsdFileTreeView::ShowTree() {
  StopThread();
  setUpdatesEnabled(false);
  clear();
  FExpands.Clear();
  FSelectTree = nullptr;
  FSelectTrees = nullptr;
  MakeStateImages();
  if (FPsdImage) {
    // Must be set before the expansion below: NodeExpanding asks TreeOf, which returns nullptr
    // while the load counts differ, and the first folder would stay empty.
    FShownLoad = FPsdImage->LoadCount();
    for (TPsdFileTree* node : FPsdImage->Trees()) addTopLevelItem(NewNode(node));
  }
  setUpdatesEnabled(true);
  if (topLevelItemCount() > 0) expandItem(topLevelItem(0));
  // That expansion was not the user's: its mark must not eat their next click.
  FExpanding = false;
}

// Goes over all existing nodes, as one toggle can change other layers too. Folders not yet filled
// need nothing, because NewNode reads the visibility when their nodes are made.
void TPsdFileTreeView::ShowTreeCheck() {
  if (!ImageCurrent()) return;
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    if (const TPsdFileTree* tree = TreeOf(*it)) (*it)->setData(0, kStateRole, int(tree->Visible()) + 1);
}

void TPsdFileTreeView::NodeExpanding(QTreeWidgetItem* Item) {
  FExpanding = true;
  // A folder opened while another fills keeps what it has; it fills when it
  // is opened again after that.
  if (IsThread()) return;
  TPsdFileTree* tree = TreeOf(Item);
  // A folder already recorded is not filled again; otherwise reopening it would add its children
  // twice.
  if (!tree || !tree->IsChildren() || FExpands.IsExpand(&tree->Trees())) return;
  // Recorded here, before the worker starts, so the worker shares nothing.
  FExpands.AddExpand(&tree->Trees());
  // No worker is running here, but FThread may still point to a finished one, which is deleted
  // before the pointer is overwritten. This also raises FGeneration before the new worker receives
  // it.
  StopThread();
  std::vector<TPsdFileTree*> children;
  children.reserve(size_t(tree->Trees().Count()));
  for (TPsdFileTree* child : tree->Trees()) children.push_back(child);
  FThreading = true;
  FThread = new TPsdFileTreeViewThread(this, Item, std::move(children), FGeneration);
}

void TPsdFileTreeView::AddChildNode(QTreeWidgetItem* Parent, TPsdFileTree* Tree) {
  QTreeWidgetItem* item = NewNode(Tree);
  QImage picture;
  RunGuarded(QStringLiteral("Layer picture"), [&] { picture = LayerPicture(*Tree->Layer(), kPictureSize); });
  // A layer that yields no picture gets a white square of the same size, so its text lines up with
  // the others.
  if (picture.isNull()) {
    picture = QImage(kPictureSize, kPictureSize, QImage::Format_ARGB32);
    picture.fill(Qt::white);
  }
  item->setIcon(0, QIcon(QPixmap::fromImage(picture)));
  Parent->addChild(item);
}

bool TPsdFileTreeView::event(QEvent* Event) {
  TPsdFileTreeViewThread::AcquirePosted();
  if (Event->type() == TPsdTreeChildEvent::kType) {
    const auto* child = static_cast<TPsdTreeChildEvent*>(Event);
    // Checked before Parent and Tree are touched, since both may be deleted when the event is from
    // an earlier worker.
    if (child->Generation != FGeneration) return true;
    if (ImageCurrent())
      RunGuarded(QStringLiteral("Layer tree child"), [&] { AddChildNode(child->Parent, child->Tree); });
    // The worker is told even when a reload kept the child from being added.
    if (FThread) FThread->ChildHandled();
    return true;
  }
  if (Event->type() == TPsdTreeDoneEvent::kType) {
    // A stale end must not mark a newer worker as finished. The worker object itself stays until
    // the next StopThread.
    if (static_cast<TPsdTreeDoneEvent*>(Event)->Generation == FGeneration) FThreading = false;
    return true;
  }
  return QTreeWidget::event(Event);
}

// The mark is cleared before the base class handles the press, because that call may open or close
// a folder and raise it through the signals. Styles that act on the release raise it too late, so
// the position test below catches those arrow clicks. A mark left by a release or the keyboard is
// dropped at the next press.
void TPsdFileTreeView::mousePressEvent(QMouseEvent* Event) {
  FExpanding = false;
  QTreeWidget::mousePressEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  const QPoint pos = Event->position().toPoint();
  QTreeWidgetItem* item = itemAt(pos);
  TPsdFileTree* tree = TreeOf(item);
  if (!tree) return;
  // Recorded before the arrow test, so a click on the arrow also updates SelectTree and
  // SelectTrees.
  FSelectTree = tree;
  FSelectTrees = &tree->Trees();
  // Left of the node's own rectangle lie the indentation and the expand
  // arrow: a click there opens or closes, it never toggles.
  const QRect rect = visualItemRect(item);
  const bool branch = layoutDirection() == Qt::RightToLeft ? pos.x() > rect.right() : pos.x() < rect.left();
  if (FExpanding || branch) {
    FExpanding = false;
    return;
  }
  tree->SetVisible(!tree->Visible());
  // The icons are refreshed before the callback runs, so it finds the view matching the layers.
  ShowTreeCheck();
  DoTreeClick();
}

void TPsdFileTreeView::DoTreeClick() {
  if (OnTreeClick) RunGuarded(QStringLiteral("Layer tree click"), [&] { OnTreeClick(this); });
}

// Events must be processed while waiting, because IsThread turns false only when event() receives
// the worker's end; just sleeping would run into the timeout. Without a worker it returns true at
// once, whatever the limit.
bool TPsdFileTreeView::WaitThread(int TimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (IsThread()) {
    if (clock.elapsed() > TimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}
