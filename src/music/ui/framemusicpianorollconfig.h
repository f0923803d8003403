#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/configpanel.h"

class QComboBox;
class QLabel;
class TListViewRTTI;
class TMusicPianoRoll;
class TMusicPianoRollConfig;

// Declares the piano-roll settings' rows on Grid, in this order: the ten
// captioned size rows, the keyboard's shift and margin, then every other
// setting in file order under its own name, each with the editor of its
// kind (a choice among the user's names for the styles and the colour
// scheme, a truth value, a colour, or text). Every row's caption cell has the
// button-face colour.
void AddPianoRollConfigRows(TListViewRTTI& Grid);
// The name the user reads for a stored choice of the piano-roll settings
// ("prsVertical"); an identifier it does not know stands for itself.
QString PianoRollChoiceName(const char* Identifier);

// The settings of the vertical document style in a property grid. An edit
// writes the setting into the document's settings and raises OnConfigChange.
class TFrameMusicPianoRollConfigV : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicPianoRollConfigV(QWidget* AOwner = nullptr);
  ~TFrameMusicPianoRollConfigV() override;

  // Rebuilds the rows and shows Config (not owned).
  void ShowConfig(TMusicPianoRollConfig* Config);
  TConfigPanel* ConfigPanel() const { return FConfigPanel; }

  std::function<void(QObject* Sender)> OnConfigChange;

 private:
  QPointer<TConfigPanel> FConfigPanel;
  TMusicPianoRollConfig* FConfig = nullptr;
};

// The settings page of the piano roll: a "種類" bar whose drop-down chooses
// the layout (the settings' Style, as the grid's row does; each follows the
// other) over the settings of the document's style. Forwards their changes.
class TFrameMusicPianoRollConfig : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameMusicPianoRollConfig(QWidget* AOwner = nullptr);
  ~TFrameMusicPianoRollConfig() override;

  // Shows the settings of PianoRoll (not owned) for its style.
  void ShowConfig(TMusicPianoRoll* PianoRoll);
  TFrameMusicPianoRollConfigV* FrameV() const { return FFrameV; }
  QComboBox* CBoxStyle() const { return FCBoxStyle; }

  std::function<void(QObject* Sender)> OnConfigChange;

 private:
  // The box shows the layout in force.
  void ShowStyle();
  // The user chose a layout in the box.
  void StyleChange();

  QWidget* FPanelV;
  QComboBox* FCBoxStyle;
  QPointer<TFrameMusicPianoRollConfigV> FFrameV;
  TMusicPianoRoll* FPianoRoll = nullptr;
};
