#pragma once

#include <QImage>
#include <QList>

#include "controls/listboxedit.h"

class TExplorerHistList;

// The history rows: row i shows entry i of the history, its style icon in a
// square as high as the row at the left edge (none for the plain style, the
// name indented all the same) and its Name beside it in the striped colours.
// The history is not owned; the page keeps rows and entries in step.
class TListBoxExplorerHist : public TListBoxEditColor {
  Q_OBJECT
 public:
  explicit TListBoxExplorerHist(QWidget* AOwner = nullptr);

  void SetHists(const TExplorerHistList* Hists) { FHists = Hists; }
  // Image s - 1 is the icon of style s.
  void SetImageList(const QList<QImage>& Images) { FImageList = Images; }
  const QList<QImage>& ImageList() const { return FImageList; }

 protected:
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State) override;

 private:
  const TExplorerHistList* FHists = nullptr;
  QList<QImage> FImageList;
};
