#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "chara/ui/charapsdlistview.h"

class QToolButton;
class TCharaItem;
class TCharaList;
class TFormConfirmDialog;
class TFrameToolBarAction;
class QLabel;
class TPSDImageAviUtl2;

// A character clicked in the list.
using TFrameListViewPSDListClick = std::function<void(QObject* Sender, TCharaItem* Chara)>;

// The left column of the character windows: the character list under its
// action bar (open, delete after a question, refresh, expressions, up,
// down). The list given to ShowList is not owned, nor is the window's
// picture. User-interface thread only.
class TFrameListViewChara : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameListViewChara(QWidget* AOwner = nullptr);
  ~TFrameListViewChara() override;

  void ShowList(TCharaList* Charas);
  void SetThumbnailSize(int W, int H);
  // Adds the PSDs among FileNames (and in the folders among them): their
  // headers are read on a worker while the frame shows a busy cursor and a
  // line of progress; then the readable ones are added in order and the
  // unreadable named in one message. Done, when set, runs once they are in,
  // with whether any was added. A drop made while another is read waits
  // for it.
  void DropANMFiles(const QStringList& FileNames, std::function<void(bool Added)> Done = {});
  // True while a drop's files are read or wait to be.
  bool Dropping() const { return !FDrops.empty(); }
  // Lets events run until no drop is left or Milliseconds have passed; true
  // when none is left.
  bool WaitDrops(int Milliseconds);
  // The line that tells a drop is being read.
  QLabel* DropStatus() const { return FDropStatus; }

  // The window's picture, kept for the window.
  void SetPSDImage(TPSDImageAviUtl2* Value) { FPSDImage = Value; }
  TPSDImageAviUtl2* PSDImage() const { return FPSDImage; }
  int ItemIndex() const;
  void SetItemIndex(int Value);

  // The list view while it exists.
  TCharaPSDListView* ListView() const;
  TFrameToolBarAction* ToolBar() const { return FFrameToolBar; }
  TFormConfirmDialog* Dialog() const;
  QWidget* PanelTool() const { return FPanelTool; }

  // Runs the file-open dialog (several ".psd" files) and gives the chosen
  // paths, none when cancelled; tests replace it.
  std::function<QStringList(QWidget* Owner)> DlgOpen;
  // Shows an error text to the user (files refused by a drop or the open
  // dialog); a warning box unless replaced. A thumbnail that cannot be drawn
  // is no message: the window tells about the character when it is chosen.
  std::function<void(const QString& Message)> OnError;

  TFrameListViewPSDListClick OnListClick;
  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender)> OnElementReLoad;
  // Raised by "更新" once the list's thumbnails are drawn again: the
  // window reads the selected character's files again.
  std::function<void(QObject* Sender)> OnRefresh;

  // Tells the user beside the "表情" button what it did.
  void ShowFaceNote(const QString& Text);

  // The actions of the bar.
  void OpenFiles();
  void DeleteConfirmed();

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ShowToolBar();
  // A button is enabled only where a press acts: the list's buttons need a
  // character, delete and the moves a selected one that can go that way.
  void UpdateToolButtons();
  void ListClick();
  // A character chosen in the list: its name as the hint, and the window
  // shows it.
  void ShowChosen(TCharaItem* Chara);
  void FrameResize();
  // The tool panel as high as the rows its buttons take at the frame's width.
  void FitToolPanel();
  void RaiseListClick(TCharaItem* Chara);
  // Reads the first waiting drop on a worker.
  void StartDrop();
  void DropProgress(int Done, int Count);
  void DropRead(const std::vector<TCharaPSDListView::TCheckedPsd>& Checked);
  void ShowError(const QString& Message);

  struct TDrop {
    QStringList FileNames;
    std::function<void(bool Added)> Done;
  };
  std::deque<TDrop> FDrops;
  std::thread FDropWorker;
  // Set when the frame goes: the worker stops between two files.
  std::shared_ptr<std::atomic<bool>> FDropCancel = std::make_shared<std::atomic<bool>>(false);
  QLabel* FDropStatus;

  QWidget* FPanelTool;
  TFrameToolBarAction* FFrameToolBar;
  QPointer<QToolButton> FFaceButton;
  QPointer<QToolButton> FDeleteButton;
  QPointer<QToolButton> FRefreshButton;
  QPointer<QToolButton> FUpButton;
  QPointer<QToolButton> FDownButton;
  QPointer<TCharaPSDListView> FListView;
  QPointer<TFormConfirmDialog> FDialog;
  TCharaList* FCharas = nullptr;
  TPSDImageAviUtl2* FPSDImage = nullptr;
};
