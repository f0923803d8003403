#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class TCharaPSDAnimeItem;
class TCharaPSDAnimeList;
class QSplitter;
class TConfigPanel;
class TFrameCharaPSDAnimeList;
class TFrameCharaPSDAnimePatternList;
class TListViewRTTI;
class TPSDElementList;

// The grid rows of an animation's settings.
void SetCharaPSDAnimeRows(TListViewRTTI& Grid);

// The "パターン" sub-page: the animations at the left; for the selected one
// its pattern and its settings. The animation half shows only while an
// animation is selected. The lists are not owned.
class TFrameCharaPSDAnimePattern : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameCharaPSDAnimePattern(QWidget* AOwner = nullptr);
  ~TFrameCharaPSDAnimePattern() override;

  // Shows the animations and selects and shows the first.
  void ShowList(TCharaPSDAnimeList* Animes, TPSDElementList* Elements);
  TCharaPSDAnimeItem* Anime() const;

  TFrameCharaPSDAnimeList* FrameList() const { return FFrameList; }
  TFrameCharaPSDAnimePatternList* FramePattern() const { return FFramePattern; }
  TConfigPanel* PanelConfig() const { return FPanelConfig; }
  QWidget* PanelAnime() const { return FPanelAnime; }

  std::function<void(QObject* Sender)> OnChange;

 protected:
  virtual void DoChange();
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The animation half is shown exactly while an animation is selected, and
  // it shows that animation (none after its animation was deleted).
  void ApplySelection();
  void ShowAnime(TCharaPSDAnimeItem* Anime);
  // Until the user moves the splitter, a narrow page gives the animation
  // half the larger part: its values are what the user reads there.
  void FitSplitter();
  // The settings grid's caption column as wide as its captions.
  void FitCaptions();

  QSplitter* FSplitter;
  bool FSplitterMoved = false;
  QWidget* FPanelList;
  QWidget* FPanelAnime;
  TFrameCharaPSDAnimeList* FFrameList;
  TFrameCharaPSDAnimePatternList* FFramePattern;
  TConfigPanel* FPanelConfig;
  TCharaPSDAnimeList* FAnimes = nullptr;
  TPSDElementList* FElements = nullptr;
  QPointer<TCharaPSDAnimeItem> FAnime;
  bool FDestroying = false;
};
