/*
 * Puts a copy of an alias object on the beats of a song, using settings the user edits in a grid.
 * ShowItem loads a project's settings and keeps the song; Execute then builds the copies in
 * FAlias, the list that the builder fills, the alias control places and the drag source offers as
 * a file. A grid change writes the settings to the project's file. FBuilt records that the last
 * run made copies, and the drag depends on it.
 */
#include "music/ui/framemusicaliassync.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/configpanel.h"
#include "controls/dragshellfile.h"
#include "controls/guardedcall.h"
#include "controls/listvieweditplugin.h"
#include "controls/listvieweditplugindialog.h"
#include "controls/listviewrtti.h"
#include "music/musichosteditor.h"
#include "music/musicproject.h"
#include "music/ui/musicmessagelabel.h"
#include "persistence/colorbgr.h"
#include "persistence/debugoutput.h"
#include "persistence/entryname.h"
#include "persistence/usermessage.h"

namespace {

constexpr int kRowColor = 0xF0CAA6;

// The number shown starts at First but the stored value at 0: a First of 1 and a Count of 100
// offer the numbers 1 to 100 with the values 0 to 99.
QList<TRowString> Choices(const QString& Prefix, int First, int Count) {
  QList<TRowString> choices;
  for (int i = 0; i < Count; ++i) choices.append({Prefix + QString::number(First + i), i});
  return choices;
}

}  // namespace

TFrameMusicAliasSync::TFrameMusicAliasSync(QWidget* AOwner, TMusicEditor* Editor)
    : QWidget(AOwner),
      FOwnEditor(Editor ? nullptr : std::make_unique<TMusicHostEditor>()),
      FEditor(Editor ? Editor : FOwnEditor.get()),
      FBtnExecute(new QPushButton(QStringLiteral("AviUtl2に反映"), this)),
      FLabelMessage(NewMusicMessageLabel(this)),
      FPaneConfig(new TConfigPanel(this)),
      FDrag(new TDragShellFile(this)),
      FAliasCtrl(*FEditor) {
  resize(640, 480);
  FAliasCtrl.Alias = &FAlias;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FBtnExecute);
  layout->addWidget(FLabelMessage);
  layout->addWidget(FPaneConfig);
  layout->addStretch(1);
  connect(FBtnExecute, &QPushButton::clicked, this,
          [this] { RunGuarded(QStringLiteral("btnExecuteClick"), [this] { Execute(); }); });
  FPaneConfig->OnChange = [this](QObject*) {
    // ShowItem leaves the file name empty when no usable project is open; edits then stay in
    // memory.
    if (!FAliasSync.Filename().isEmpty()) FAliasSync.SaveToFile();
  };
  FPaneConfig->ListView()->OnSettingInstance = [](TListViewEditPlugin* Instance) {
    if (auto* chooser = qobject_cast<TListViewEditOpenFileDialog*>(Instance))
      chooser->OpenDialog().Filter = QStringLiteral("エリアスファイル (*.Object)");
  };
  // After a build outside the editor, the button drags the copies' file.
  FDrag->Attach(FBtnExecute);
  FDrag->OnDragRequest = [this](QObject*, QStringList& FileNames) {
    const QString file = FAlias.FileName();
    // FileNames stays empty unless the last run made copies, the page works outside the editor and
    // the temporary file still exists.
    if (FBuilt && !FEditor->InEditor() && !file.isEmpty() && QFileInfo::exists(file)) FileNames.append(file);
  };
}

TFrameMusicAliasSync::~TFrameMusicAliasSync() {
  // The children are deleted by the QWidget base after FAliasSync is gone, so the grid has to let
  // go of it here; the callbacks are cleared first so that doing so cannot trigger a save.
  if (FPaneConfig) {
    FPaneConfig->OnChange = nullptr;
    FPaneConfig->ListView()->OnSettingInstance = nullptr;
    FPaneConfig->ShowConfig(nullptr);
  }
  if (FDrag) FDrag->OnDragRequest = nullptr;
}

void TFrameMusicAliasSync::SetUpRows() {
  TListViewRTTI* grid = FPaneConfig->ListView();
  const QColor color = ColorFromBGR(kRowColor);
  grid->AddCaption(QStringLiteral("TrackIndex"), QStringLiteral("トラック"),
                   QStringLiteral("同期トラックを設定"), color, EditIdComboBox)
      ->Strings = Choices(QStringLiteral("トラック "), 0, 100);
  grid->AddCaption(QStringLiteral("SyncStyle"), QStringLiteral("同期モード"),
                   QStringLiteral("同期の種類を設定"), color, EditIdComboBox)
      ->Strings = {{QStringLiteral("テンポ"), 0}};
  grid->AddCaption(QStringLiteral("AliasSyncFile"), QStringLiteral("オブジェクト"),
                   QStringLiteral("同期させるオブジェクトを設定"), color, EditIdOpenFileDialog);
  grid->AddCaption(QStringLiteral("AliasSyncLayer"), QStringLiteral("配置レイヤー"),
                   QStringLiteral("オブジェクト配置レイヤー"), color, EditIdComboBox)
      ->Strings = Choices(QStringLiteral("レイヤー "), 1, 100);
}

void TFrameMusicAliasSync::ShowItem(const QString& ProjectFolder, TMusicProjectItem* Project,
                                    TSongData* SongData) {
  FSongData = SongData;
  // Another project's values must not stay where this project has no file.
  const TMusicAliasSync defaults;
  FAliasSync.Assign(&defaults);
  // Emptied so that, without a project, a later edit does not write into the previous project's
  // file.
  FAliasSync.SetFilename(QString());
  if (Project && IsPlainEntryName(Project->FolderName()) && !ProjectFolder.isEmpty()) {
    const QString folder = ProjectFolder.endsWith(u'/') ? ProjectFolder : ProjectFolder + u'/';
    FAliasSync.SetFilename(folder + Project->FolderName() + u'/' + kMusicAliasSyncFile);
    FAliasSync.LoadFromFile();
  }
  FLabelMessage->clear();
  SetUpRows();
  FPaneConfig->ShowConfig(&FAliasSync);
}

void TFrameMusicAliasSync::Execute() {
  // Lowered before anything can fail: after an early return the button has no file to offer,
  // although FAlias may still hold the previous run.
  FBuilt = false;
  if (!FSongData) {
    FLabelMessage->setText(QStringLiteral("プロジェクトが開かれていません。"));
    return;
  }
  // Everything is checked before the previous copies are touched.
  try {
    FAliasBuild.Prepare(*FSongData, FAliasSync, FEditor->GetFrameSec());
  } catch (const EAliasFileError& e) {
    FLabelMessage->setText(CannotReadFileMessage(FAliasSync.AliasSyncFile(), e.Message()));
    OutputDebugText(QStringLiteral("AliasSync: ") + e.Message());
    return;
  } catch (const Exception& e) {
    FLabelMessage->setText(e.Message());
    OutputDebugText(QStringLiteral("AliasSync: ") + e.Message());
    return;
  }
  // The order matters, since the control and the builder share FAlias: Clear runs while it still
  // holds the previous run, Fill then loads the new one, and Place and the file work from that.
  const int removed = FAliasCtrl.Clear();
  FAliasBuild.Fill(FAlias);
  const int placed = FAliasCtrl.Place();
  FAlias.SaveToTempFile();
  // Only a mode other than tempo gets this far without a beat.
  if (FAlias.Count() == 0) {
    QString text = QStringLiteral("同期モードがテンポではないため、コピーは作りませんでした");
    // The previous copies have already been cleared here, so the message counts them; FBuilt stays
    // false, which keeps the button from dragging.
    if (removed > 0) text += QStringLiteral("（前回の %1 個を削除）").arg(removed);
    FLabelMessage->setText(text + u'。');
    return;
  }
  FBuilt = true;
  if (FEditor->InEditor())
    FLabelMessage->setText(
        QStringLiteral("%1 個のコピーを配置しました（前回の %2 個を削除）。").arg(placed).arg(removed));
  else
    FLabelMessage->setText(
        QStringLiteral("%1 個のコピーを作りました。ボタンをドラッグして AviUtl2 へ。").arg(FAlias.Count()));
}
