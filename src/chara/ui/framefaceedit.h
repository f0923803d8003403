#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class TListViewFaceParts;
class TPSDElementList;
class TPSDImageAviUtl2;

// The caption a combo box shows for "no part of this element".
inline const QString kFaceNoPart = QStringLiteral("(なし)");

// The rows of the expression editor: one per element, its caption on the
// left and a drop-down of "(なし)" and the element's part captions. A change
// is written straight into the expression (a new entry for an element it
// has none for) and reported. The expression is not owned; the element copy
// is. User-interface thread only.
class TFaceElementEditPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TFaceElementEditPanel(QWidget* AOwner = nullptr);
  ~TFaceElementEditPanel() override;

  // A copy of the character's elements, captions filled from names.
  TPSDElementList& Elements() { return *FElements; }
  TListViewFaceParts* Faces() const { return FFaces; }
  void SetFaces(TListViewFaceParts* Value) { FFaces = Value; }

  // Builds the rows again (scrolled to the top) and shows the expression's
  // choices in them.
  void ShowFaces();

  int RowCount() const { return FRows.size(); }
  QString RowCaption(int Row) const;
  QComboBox* RowCombo(int Row) const;
  QScrollArea* ScrollBox() const { return FScrollBox; }

  std::function<void(QObject* Sender)> OnChange;

 protected:
  virtual void DoChange();

 private:
  struct TRowPanel {
    QWidget* Panel;
    QLabel* LabelPanel;
    QComboBox* ComboBox;
  };
  void BuildRows();
  void ComboChange(int Row);

  std::unique_ptr<TPSDElementList> FElements;
  TListViewFaceParts* FFaces = nullptr;
  QScrollArea* FScrollBox;
  QWidget* FRowHost;
  QList<TRowPanel> FRows;
  bool FShowing = false;
};

// The expression editor: the element rows over the window's picture, which
// follows every change (reset to the PSD's own visibility, then the whole
// expression applied). Nothing here is owned but the rows.
class TFrameFaceEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameFaceEdit(QWidget* AOwner = nullptr);
  ~TFrameFaceEdit() override;

  TPSDImageAviUtl2* PsdImage() const { return FPsdImage; }
  void SetPsdImage(TPSDImageAviUtl2* Value) { FPsdImage = Value; }
  TPSDElementList* Elements() const { return FElements; }
  // Keeps the list and gives the rows a copy in which empty element and
  // part captions take their names.
  void SetElements(TPSDElementList* Value);
  TListViewFaceParts* Faces() const { return FFaces; }
  void SetFaces(TListViewFaceParts* Value);
  // Edits Faces: applied to the picture and shown in the rows.
  void ShowImage(TListViewFaceParts* Faces);

  TFaceElementEditPanel* PanelElement() const { return FPanelElement; }

  std::function<void(QObject* Sender)> OnChange;

 protected:
  virtual void DoChange();

 private:
  void PanelChange();

  TFaceElementEditPanel* FPanelElement;
  TPSDImageAviUtl2* FPsdImage = nullptr;
  TPSDElementList* FElements = nullptr;
  TListViewFaceParts* FFaces = nullptr;
};
