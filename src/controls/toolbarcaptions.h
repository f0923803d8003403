#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QFrame;
class TImageList;

// The tool bar's strip of large captioned icon buttons. Items are numbered by
// a tag in the order they are added and every click reports that tag; an item
// may carry a sub-menu that opens while the pointer rests on it and closes a
// second after the pointer left both. User-interface thread only; the image
// list is never owned and must outlive the controls that show it.

using TToolbarIconClickEvent = std::function<void(QObject* Sender, int Tag)>;
using TToolbarIconHoverEvent = std::function<void(QObject* Sender, bool IsHover)>;
using TToolbarCaptionSubClickEvent = std::function<void(QObject* Sender, int Tag)>;
using TToolbarCaptionClickEvent = std::function<void(QObject* Sender, int Tag)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

// The colour a hovered item is drawn in.
QColor ToolbarHoverColor();
// The button face of the current style.
QColor ToolbarFaceColor(const QWidget* Widget);

// An owner-painted icon button with a normal and a hover look.
class TToolbarIconItem : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool IsHoverEnabled READ IsHoverEnabled WRITE SetIsHoverEnabled)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE AssignIcon)
  Q_PROPERTY(bool IsHover READ IsHover WRITE SetIsHover)
  Q_PROPERTY(bool IsPressed READ IsPressed)
 public:
  explicit TToolbarIconItem(QWidget* Parent = nullptr);

  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  QColor NormalColor() const { return FNormalColor; }
  void SetNormalColor(const QColor& Value);
  QColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(const QColor& Value);
  bool IsHoverEnabled() const { return FIsHoverEnabled; }
  void SetIsHoverEnabled(bool Value) { FIsHoverEnabled = Value; }
  int ImageIndex() const { return FImageIndex; }
  bool IsHover() const { return FIsHover; }
  void SetIsHover(bool Value);
  bool IsPressed() const { return FIsPressed; }
  // A dotted frame inside the icon: the keyboard focus of the item it
  // belongs to.
  bool ShowsFocus() const { return FShowsFocus; }
  void SetShowsFocus(bool Value);
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  // A menu that pops up below the icon when the pointer enters it (not owned).
  QMenu* HoverPopup() const { return FHoverPopup; }
  void SetHoverPopup(QMenu* Value) { FHoverPopup = Value; }

  // Sets the icon and rebuilds both looks; SetIcon also sizes the control.
  void AssignIcon(int AImageIndex);
  void SetIcon(int AImageIndex, int AWidthPPX, int AHeightPPX);

  const QImage& NormalPicture() const { return FBmpNormal; }
  const QImage& HoverPicture() const { return FBmpHover; }

  TToolbarIconClickEvent OnClickEx;
  TToolbarIconHoverEvent OnHoverChanged;
  TNotifyEvent OnClick;

 protected:
  virtual void DoClickEx(int ATag);
  virtual void DoHoverChanged(bool AIsHover);
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void RebuildPictures();
  bool HasIcon() const { return FImageIndex >= 0; }

  TImageList* FImages = nullptr;
  QColor FNormalColor;
  QColor FHoverColor;
  bool FIsHover = false;
  bool FIsPressed = false;
  bool FShowsFocus = false;
  bool FIsHoverEnabled = true;
  int FImageIndex = -1;
  int FWidthPPX = 0;
  int FHeightPPX = 0;
  int FTag = 0;
  QImage FBmpNormal;
  QImage FBmpHover;
  QPointer<QMenu> FHoverPopup;
};

// One row of a sub-menu: icon, check mark and caption.
class TToolbarCaptionSubItem : public QWidget {
  Q_OBJECT
 public:
  explicit TToolbarCaptionSubItem(QWidget* Parent = nullptr);

  void Setup(TImageList* AImages, int AImageIndex, const QString& ACaption, int ATag, int AHeight);
  QString CaptionText() const { return FCaption; }
  void SetCaptionText(const QString& Value);
  int TagValue() const { return FTagValue; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool IsHover() const { return FIsHover; }
  TToolbarIconItem* Icon() const { return FIcon; }
  QLabel* CaptionPanel() const { return FCaptionPanel; }
  // "● " and the caption when checked, else an ideographic space, a blank
  // and the caption, so that captions line up.
  QString DisplayText() const;

  TToolbarCaptionSubClickEvent OnItemClick;
  std::function<void(bool IsHover)> OnRowHoverChanged;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Refresh();
  void SetHover(bool Value);

  TToolbarIconItem* FIcon;
  QLabel* FCaptionPanel;
  QString FCaption;
  int FTagValue = 0;
  bool FChecked = false;
  bool FIsHover = false;
};

// The sub-menu window: a borderless, stay-on-top list of rows that never
// takes the focus from the window under it.
class TToolbarCaptionSubs : public QWidget {
  Q_OBJECT
 public:
  explicit TToolbarCaptionSubs(QWidget* Parent = nullptr);

  // A new row with tag = the number of rows before it.
  TToolbarCaptionSubItem* AddCaption(int AImageIndex, const QString& ACaption, bool AChecked);
  int Count() const { return int(FItems.size()); }
  TToolbarCaptionSubItem* SubMenus(int Index) const { return FItems.at(std::size_t(Index)); }
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value) { FImages = Value; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value) { FItemHeight = Value; }
  // The pointer is over the window or one of its rows.
  bool IsHover() const;
  void Relayout();

  TToolbarCaptionSubClickEvent OnButtonClick;
  TToolbarIconHoverEvent OnHoverChanged;
  TNotifyEvent OnMenuHide;

 protected:
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void RowClicked(int Tag);
  void HoverMayHaveChanged();

  QFrame* FPanel;
  std::vector<TToolbarCaptionSubItem*> FItems;  // children of FPanel
  TImageList* FImages = nullptr;
  int FItemHeight = 24;
  bool FIsHover = false;
  bool FWindowHover = false;
  bool FInRelayout = false;
};

// One strip item: icon with its caption below, or a separator. A button
// item takes the focus by Tab, shows it in the hover colour with a dotted
// frame, and Space or Enter click it.
class TToolbarCaptionItem : public QWidget {
  Q_OBJECT
 public:
  explicit TToolbarCaptionItem(QWidget* Parent = nullptr);
  ~TToolbarCaptionItem() override;

  // An image index of -1 makes a separator. The item is as wide as the icon
  // or, when the caption is wider, as the caption.
  void Setup(TImageList* AImages, int AImageIndex, const QString& ACaption, int ATag, int AIconHeight,
             int ACaptionHeight);
  // Adds a row to the item's sub-menu.
  TToolbarCaptionSubItem* AddCaption(const QString& ACaption, int AImageIndex, bool AChecked);
  void HideSubmenu();

  TToolbarCaptionSubs* SubMenus() const { return FSubMenus.get(); }
  QString CaptionText() const { return FCaption; }
  int TagValue() const { return FTagValue; }
  TToolbarIconItem* Icon() const { return FIcon; }
  QLabel* CaptionPanel() const { return FCaptionPanel; }
  bool IsHover() const { return FIsHover; }
  bool IsSeparator() const { return FIsSeparator; }
  QTimer& HideTimer() { return FTimer; }

  TToolbarCaptionClickEvent OnItemClick;
  TToolbarCaptionClickEvent OnSubMenuHide;

 protected:
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void HoverChanged(bool Value);
  void RefreshColors();
  void RunSubMenuRule();
  void TimerTick();

  TToolbarIconItem* FIcon;
  QLabel* FCaptionPanel;
  QString FCaption;
  int FTagValue = 0;
  QTimer FTimer;
  std::unique_ptr<TToolbarCaptionSubs> FSubMenus;
  bool FIsHover = false;
  bool FIsSeparator = false;
};

// The strip: items left to right, the tag counter and the click event.
class TToolbarCaptions : public QWidget {
  Q_OBJECT
 public:
  explicit TToolbarCaptions(QWidget* Parent = nullptr);
  ~TToolbarCaptions() override;

  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value) { FImages = Value; }
  int CaptionPadding() const { return FCaptionPadding; }
  void SetCaptionPadding(int Value) { FCaptionPadding = Value; }
  QColor NormalColor() const { return FNormalColor; }
  void SetNormalColor(const QColor& Value) { FNormalColor = Value; }
  QColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(const QColor& Value) { FHoverColor = Value; }

  // A new item with the next tag; captions measure in the strip's font and
  // the icon takes the rest of the strip's height.
  TToolbarCaptionItem* AddCaption(const QString& ACaption, int AImageIndex, const QString& AHint);
  // A separator: takes no tag.
  void AddSeparator();
  void Clear();
  void Relayout();
  // The items' widths added up.
  int GetRequiredWidth() const;
  bool IsHover() const;
  void HideSubMenu();
  int Count() const { return int(FItems.size()); }
  TToolbarCaptionItem* Items(int Index) const { return FItems.at(std::size_t(Index)); }

  TToolbarCaptionClickEvent OnButtonClick;
  TNotifyEvent OnMenuHide;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  std::vector<TToolbarCaptionItem*> FItems;  // children of the strip
  TImageList* FImages = nullptr;
  int FTagCount = 0;
  int FCaptionPadding = 4;
  QColor FNormalColor;
  QColor FHoverColor;
  bool FInRelayout = false;
};
