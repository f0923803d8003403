/*
 * Builds the piano roll's settings page: a drop-down for the layout above a property grid whose
 * rows come from a caption table and the settings class's Qt meta-object. The inner frame binds
 * the grid to a settings object; the outer frame decides whether that grid is visible and passes
 * changes on. Drop-down and grid edit the same Style value, so a change on one side is carried to
 * the other, and comparisons with the stored value keep the two from triggering each other without
 * end. Both frames hold plain pointers to objects they do not own, replaced through ShowConfig.
 */
#include "music/ui/framemusicpianorollconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controls/configpanel.h"
#include "controls/guardedcall.h"
#include "controls/listvieweditplugin.h"
#include "controls/listviewrtti.h"
#include "music/musicpianoroll.h"
#include "music/musicpianorollconfig.h"

namespace {

// Name has to equal the property's name exactly, because AddPianoRollConfigRows uses it to leave
// that property out of its second pass. A misspelt name would give the setting a second row under
// its own name. Caption and Hint are read as UTF-8, Name as Latin-1.
struct TCaptionRow {
  const char* Name;
  const char* Caption;
  const char* Hint;
};

// The size rows first, as the settings page has always shown them; the
// keyboard's shift and margin have captions of their own.
const TCaptionRow kCaptionRows[] = {
    {"Scale", "拡大率", "表示の拡大率（1.0 = 1920x1080 基準）"},
    {"BaseWidth", "基準幅", "論理画面の基準幅（px）"},
    {"BaseHeight", "基準高さ", "論理画面の基準高さ（px）"},
    {"WhiteKeyWidth", "白鍵 幅", "白鍵1つあたりの横幅（px）"},
    {"WhiteKeyHeight", "白鍵 高さ", "白鍵1つあたりの縦幅（px）"},
    {"WhiteKeyMargin", "白鍵 間隔", "白鍵同士の間隔（px）"},
    {"BlackKeyWidth", "黒鍵 幅", "黒鍵の横幅（px）"},
    {"BlackKeyHeight", "黒鍵 高さ", "黒鍵の縦幅（px）"},
    {"BlackKeyTopOffset", "黒鍵 上オフセット", "白鍵上端からのオフセット量（px）"},
    {"BlackKeyPadding", "黒鍵 余白", "黒鍵の見た目用余白（px）"},
    {"KeyShift", "鍵盤 シフト", "鍵盤をずらす量（白鍵の数、正で右または下へ）"},
    {"KeyBottomMargin", "白鍵 下余白",
     "鍵盤上端から表示下端まで（横向きでは左端から打鍵線まで）の距離（px）"},
};

// What the user reads for each stored choice: the identifiers are the file's
// words, not the user's.
const std::pair<const char*, const char*> kChoiceNames[] = {
    {"prsVertical", "縦（鍵盤が下、ノートが降りる）"},
    {"prsHorizontal", "横（鍵盤が左、ノートが左へ進む）"},
    {"smCircle", "円"},
    {"smRect", "四角"},
    {"cvTrackDOS", "トラック別（基本色）"},
    {"cvTrackRainbow", "トラック別（虹色）"},
    {"cvTrackSoft", "トラック別（淡い色）"},
    {"cvTrackDark", "トラック別（濃い色）"},
    {"cvKeyDOS", "音高別（基本色）"},
    {"cvKeyRainbow", "音高別（虹色）"},
    {"cvKeyScaleC_Blue", "音高別（ハ長調の音を青）"},
    {"cvKeyLowDarkHighLight", "音高別（低音は暗く高音は明るく）"},
    {"cvKeyWhiteBrightBlackDark", "音高別（白鍵は明るく黒鍵は暗く）"},
    {"cvKeyTwelveTone", "音高別（十二音）"},
    {"cvKeyOctaveBand", "音高別（オクターブごと）"},
    {"cvKeyPitchGradient", "音高別（音の高さで段階的に）"},
    {"cgsLinear", "なめらか"},
    {"cgsStep", "段階"},
};

// A colour is recognised by the property's name, not its type: the name must end in "Color", with
// that capital. A colour setting named otherwise would get the plain text editor.
int EditTypeOf(const QMetaProperty& Property) {
  if (Property.isEnumType()) return EditIdComboBoxObject;
  if (Property.metaType().id() == QMetaType::Bool) return EditIdBool;
  if (QByteArray(Property.name()).endsWith("Color")) return EditIdComboBoxColor;
  return EditIdText;
}

}  // namespace

QString PianoRollChoiceName(const char* Identifier) {
  for (const auto& [identifier, name] : kChoiceNames)
    if (qstrcmp(identifier, Identifier) == 0) return QString::fromUtf8(name);
  // A new enum value without an entry in kChoiceNames still appears in the lists, under its
  // identifier.
  return QString::fromLatin1(Identifier);
}

void AddPianoRollConfigRows(TListViewRTTI& Grid) {
  const QColor buttonFace = QApplication::palette().color(QPalette::Button);
  const QMetaObject& meta = TMusicPianoRollConfig::staticMetaObject;
  // Names already given a captioned row; the second loop skips them so that no setting appears
  // twice.
  QStringList declared;
  for (const TCaptionRow& row : kCaptionRows) {
    const QString name = QString::fromLatin1(row.Name);
    Grid.AddCaption(name, QString::fromUtf8(row.Caption), QString::fromUtf8(row.Hint), buttonFace,
                    EditIdText);
    declared << name;
  }
  // Starting at propertyOffset leaves out properties inherited from a base class. A property newly
  // declared on the settings class gets a row here without any change to this function.
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    const QString name = QString::fromLatin1(property.name());
    if (declared.contains(name)) continue;
    // No caption: the grid shows the setting's own name.
    TListViewRowItem* row = Grid.AddCaption(name, QString(), QString(), buttonFace, EditTypeOf(property));
    if (property.isEnumType()) {
      // Each choice pairs the text the user reads with the enum's numeric value, in the order the
      // enum declares its keys.
      const QMetaEnum values = property.enumerator();
      for (int k = 0; k < values.keyCount(); ++k)
        row->Strings.append({PianoRollChoiceName(values.key(k)), values.value(k)});
    }
  }
}

TFrameMusicPianoRollConfigV::TFrameMusicPianoRollConfigV(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The grid is as high as its rows, taller than the page: it scrolls.
  auto* scroll = new QScrollArea(this);
  // The panel follows the viewport's width; without this it would keep its own size inside the
  // scroll area.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Created without a parent because setWidget hands it to the scroll area, which then deletes it.
  FConfigPanel = new TConfigPanel;
  scroll->setWidget(FConfigPanel);
  layout->addWidget(scroll);
  FConfigPanel->OnChange = [this](QObject*) {
    if (OnConfigChange) OnConfigChange(this);
  };
}

// The panel is a child widget, so it is deleted only in the QWidget destructor, after this
// object's own members are gone. Dropping the handler first keeps a late change from calling into
// a half-destroyed frame. The QPointer is null if the panel went earlier.
TFrameMusicPianoRollConfigV::~TFrameMusicPianoRollConfigV() {
  if (FConfigPanel) FConfigPanel->OnChange = nullptr;
}

void TFrameMusicPianoRollConfigV::ShowConfig(TMusicPianoRollConfig* Config) {
  FConfig = Config;
  if (!FConfigPanel) return;
  // Rows are declared anew on each call, so the old ones have to go first or every setting would
  // be listed twice.
  FConfigPanel->ListView()->Clear();
  AddPianoRollConfigRows(*FConfigPanel->ListView());
  FConfigPanel->ShowConfig(Config);
}

TFrameMusicPianoRollConfig::TFrameMusicPianoRollConfig(QWidget* AOwner) : QWidget(AOwner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panelMenu = new QWidget(this);
  panelMenu->setFixedHeight(25);
  auto* menu = new QHBoxLayout(panelMenu);
  menu->setContentsMargins(0, 0, 0, 0);
  auto* panel1 = new QLabel(QStringLiteral("種類"), panelMenu);
  panel1->setFixedWidth(73);
  panel1->setAlignment(Qt::AlignCenter);
  menu->addWidget(panel1);
  // The document has one kind, so the box offers what a user means by the
  // kind of a piano roll: its layout, the same setting as the grid's
  // "Style" row. Both always show the layout in force.
  FCBoxStyle = new QComboBox(panelMenu);
  // The enum value is stored as the item's data, and ShowStyle and StyleChange work with that
  // data. The position of an entry in the box therefore carries no meaning.
  const QMetaEnum layouts = QMetaEnum::fromType<TMusicPianoRollConfig::TMusicPianoRollStyle>();
  for (int k = 0; k < layouts.keyCount(); ++k)
    FCBoxStyle->addItem(PianoRollChoiceName(layouts.key(k)), layouts.value(k));
  menu->addWidget(FCBoxStyle, 1);
  layout->addWidget(panelMenu);
  FPanelV = new QWidget(this);
  auto* v = new QVBoxLayout(FPanelV);
  v->setContentsMargins(0, 0, 0, 0);
  FFrameV = new TFrameMusicPianoRollConfigV(FPanelV);
  v->addWidget(FFrameV);
  layout->addWidget(FPanelV, 1);
  // A grid edit may have changed Style, so the box is brought in line before the change is
  // reported outward.
  FFrameV->OnConfigChange = [this](QObject*) {
    ShowStyle();
    if (OnConfigChange) OnConfigChange(this);
  };
  // Connected after the items are added: the first addItem moves the current index from -1 to 0,
  // which would otherwise emit a change nobody made.
  connect(FCBoxStyle, &QComboBox::currentIndexChanged, this,
          [this] { RunGuarded(QStringLiteral("PianoRoll cBoxStyleChange"), [this] { StyleChange(); }); });
}

TFrameMusicPianoRollConfig::~TFrameMusicPianoRollConfig() {
  if (FFrameV) FFrameV->OnConfigChange = nullptr;
}

// Two different styles are in play: Base().Style() is the document's and decides whether the grid
// is shown, while Config().Style() is the layout the box displays. With a null document the grid
// stays hidden and the box keeps its last entry, but StyleChange then ignores any choice.
void TFrameMusicPianoRollConfig::ShowConfig(TMusicPianoRoll* PianoRoll) {
  FPianoRoll = PianoRoll;
  FPanelV->hide();
  if (!PianoRoll) return;
  if (FFrameV && PianoRoll->Base().Style() == TPianoRollStyle::prsVertical) {
    FFrameV->ShowConfig(&PianoRoll->Config());
    FPanelV->show();
  }
  ShowStyle();
}

void TFrameMusicPianoRollConfig::ShowStyle() {
  if (!FPianoRoll) return;
  // findData gives -1 when no entry carries the stored value; the box then shows no choice, and
  // StyleChange returns on the negative index.
  const int index = FCBoxStyle->findData(int(FPianoRoll->Config().Style()));
  if (index != FCBoxStyle->currentIndex()) FCBoxStyle->setCurrentIndex(index);
}

void TFrameMusicPianoRollConfig::StyleChange() {
  if (!FPianoRoll || FCBoxStyle->currentIndex() < 0) return;
  const auto style = TMusicPianoRollStyle(FCBoxStyle->currentData().toInt());
  // Ends the round trip. When the grid sets a new Style, ShowStyle moves the box, the box emits
  // its signal and this method runs, but the value already matches, so nothing is written and
  // OnConfigChange is not raised a second time.
  if (style == FPianoRoll->Config().Style()) return;
  FPianoRoll->Config().SetStyle(style);
  // Comes after SetStyle, so the grid reads the new value and not the old one.
  if (FFrameV && FFrameV->ConfigPanel()) FFrameV->ConfigPanel()->View();
  if (OnConfigChange) OnConfigChange(this);
}
