#pragma once

#include <QImage>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <vector>

class TPSDImage;
class TPsdFileTree;
class TPsdFileTrees;
class TPsdFileTreeViewThread;

// The children lists already filled into a layer tree view (not owning).
class TPsdFileTreeViewExpands {
 public:
  // False for nullptr.
  bool IsExpand(const TPsdFileTrees* Trees) const;
  // Adds Trees unless it is nullptr or present.
  void AddExpand(const TPsdFileTrees* Trees);
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }

 private:
  std::vector<const TPsdFileTrees*> FItems;
};

// The layer tree of a PSD image: one node per layer or folder with a state
// icon ("○" hidden, "●" visible) and a 32 x 32 picture of the layer. A left
// click on a node toggles its layer through the layer-name rules and fires
// OnTreeClick once; a click on a folder's expand arrow only opens or closes
// it. A folder is filled when it is first expanded, by a worker that hands
// its children over one at a time, so a large folder never stalls the
// window. The image is not owned and must outlive the view or be replaced
// first; its layer tree must not change while a worker runs. After the
// image is loaded again the owner calls ShowTree (until then the view
// ignores clicks and the worker's children). User-interface thread only.
class TPsdFileTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TPsdFileTreeView(QWidget* AOwner = nullptr);
  ~TPsdFileTreeView() override;

  TPSDImage* PsdImage() const { return FPsdImage; }
  // Stops a worker and empties the view; ShowTree shows the new image.
  void SetPsdImage(TPSDImage* Value);

  // Rebuilds the view from the image: a top node per node of its root list,
  // the first one expanded (which starts filling its children). Stops and
  // joins a running worker first and drops the children it had posted.
  void ShowTree();
  // Every node's state icon again from its layer's visibility.
  void ShowTreeCheck();
  // A worker is filling a folder.
  bool IsThread() const;

  // The children list and the node of the last click, and the node's folder
  // (nullptr when none). Valid until the next ShowTree.
  TPsdFileTrees* SelectTrees() const { return FSelectTrees; }
  TPsdFileTree* SelectTree() const { return FSelectTree; }
  TPsdFileTree* SelectTreeOwner() const;

  // The layer node Item shows; nullptr for none and after the image was
  // loaded again without a ShowTree.
  TPsdFileTree* TreeOf(const QTreeWidgetItem* Item) const;
  // 0 blank, 1 hidden, 2 visible.
  static int StateIndexOf(const QTreeWidgetItem* Item);
  const QImage& StateImage(int Index) const { return FImageStates[size_t(Index)]; }
  const TPsdFileTreeViewExpands& Expands() const { return FExpands; }
  // Processes events until no worker runs (tests, benchmarks); false when
  // TimeoutMs passed first.
  bool WaitThread(int TimeoutMs);

  static constexpr int kPictureSize = 32;
  static constexpr int kStateSize = 16;

  // After a click changed a layer's visibility.
  std::function<void(QObject* Sender)> OnTreeClick;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  bool event(QEvent* Event) override;
  virtual void DoTreeClick();

 private:
  void NodeExpanding(QTreeWidgetItem* Item);
  void AddChildNode(QTreeWidgetItem* Parent, TPsdFileTree* Tree);
  QTreeWidgetItem* NewNode(TPsdFileTree* Tree);
  void StopThread();
  bool ImageCurrent() const;
  void MakeStateImages();

  TPSDImage* FPsdImage = nullptr;
  // The image's load when the view was built: nodes of another load are gone.
  int FShownLoad = -1;
  bool FExpanding = false;
  TPsdFileTreeViewExpands FExpands;
  bool FThreading = false;
  TPsdFileTreeViewThread* FThread = nullptr;
  // Events of an older worker or an older tree carry another number.
  int FGeneration = 0;
  TPsdFileTrees* FSelectTrees = nullptr;
  TPsdFileTree* FSelectTree = nullptr;
  std::array<QImage, 3> FImageStates;
};
