#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class TCharaPSDItem;
class TPSDImageAviUtl2;
class TPsdFileTreeView;

// The layer page of the costume editor: the character's layer tree, where
// each click shows or hides a layer and makes the picture's selection the
// costume's layer selection at once. The costume and the picture are not
// owned; the picture must outlive the page.
class TFrameCharaPSDDress : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDDress(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDDress() override;

  // Shows the picture's layers for Psd; the picture already holds the
  // costume's layer selection.
  void ShowDress(TCharaPSDItem* Psd);
  // The tree's visibility marks again, after the picture changed elsewhere.
  void View();

  TPSDImageAviUtl2* PsdImage() const { return FPsdImage; }
  void SetPsdImage(TPSDImageAviUtl2* Value);
  TCharaPSDItem* Config() const { return FConfig; }
  TPsdFileTreeView* TreeView() const;

  // A click changed the costume's layer selection.
  std::function<void(QObject* Sender)> OnChange;
  // The right button went down on the tree.
  std::function<void(QObject* Sender)> OnEditCancel;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void TreeClick();

  QPointer<TCharaPSDItem> FConfig;
  QPointer<TPsdFileTreeView> FTreeView;
  // Compared only: its events may come while the tree view is half gone.
  QPointer<QWidget> FTreeViewport;
  TPSDImageAviUtl2* FPsdImage = nullptr;
};
