/*
 * Checks a grid that shows an object's properties as text and writes edited text back into them.
 * TRTTIPropertyList does the conversion both ways and answers an unfit text with a message;
 * TListViewRTTI puts declared rows over it, opens the editor each row asks for, and reports
 * OnChange followed by OnDataChange. AddCaption has to come before LoadFromObject, which fills the
 * rows and ties later edits to that object. TConfigPanel wraps such a grid, fits its height to the
 * rows and passes changes on under its own name.
 */
#include "controls/listviewrtti.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include "controls/configpanel.h"
#include "controls/listvieweditplugin.h"
#include "gridsample.h"
#include "widgettestutil.h"

namespace {

// Sets the user's number format for one test.
class TLocaleScope {
 public:
  // The old default is saved in the initializer, before the body replaces it. The destructor puts
  // it back even when a failed ASSERT leaves the test early.
  explicit TLocaleScope(const QLocale& Locale) : FSaved(QLocale()) { QLocale::setDefault(Locale); }
  ~TLocaleScope() { QLocale::setDefault(FSaved); }

 private:
  QLocale FSaved;
};

// German writes a decimal comma and uses the point to group digits, so a text in the C format
// reads differently here.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A grid over a settings object with a few declared rows; the pointer sits
// over the value column.
struct TGridRig {
  // Reports and Settings are declared before Grid and so outlive it; the grid's handlers and
  // loaded object refer to them.
  QStringList Reports;
  TGridSettings Settings;
  TListViewRTTI Grid;

  TGridRig() {
    RegisterLibraryEditors();
    Grid.resize(360, 300);
    // The pointer supplies just the column, always the value column. The row to edit comes from
    // the item index, as Open sets it.
    Grid.CursorPos = [this] { return Grid.viewport()->mapToGlobal(QPoint(Grid.ColumnLeft(1) + 10, 5)); };
    Grid.OnChange = [this](QObject*, const QString& Text, int Column, int Index) {
      Reports << QStringLiteral("change %1 %2 %3").arg(Text).arg(Column).arg(Index);
    };
    Grid.OnDataChange = [this](QObject*) { Reports << "data"; };
  }
  // A row's caption holds the property name, not the title given to AddCaption, so a row titled
  // "幅" reads "Width=320". Sub-item 0 is the value.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Grid.Items()->Count(); ++i)
      rows << Grid.Items()->Caption(i) + "=" + Grid.Items()->SubItem(i, 0);
    return rows;
  }
  // Opens the value editor of Row as a user does: select, Enter.
  QWidget* Open(int Row) {
    Grid.SetItemIndex(Row);
    QTest::keyClick(&Grid, Qt::Key_Return);
    return Grid.ComponentEdit();
  }
  // ASSERT needs a function that returns void and leaves just this helper, so the calling test
  // runs on after a failure.
  void Type(int Row, const QString& Text) {
    auto* edit = qobject_cast<QLineEdit*>(Open(Row));
    ASSERT_NE(edit, nullptr);
    edit->setText(Text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

}  // namespace

TEST(RTTIPropertyList, ReadsEveryKindAsText) {
  TGridSettings settings;
  TRTTIPropertyList list;
  list.LoadFromObject(&settings);
  ASSERT_GE(list.Count(), 9);
  EXPECT_EQ(list.Infos(0).Name, "Visible");  // own properties first, in declaration order
  EXPECT_EQ(list.IndexOf("objectName"), -1);
  struct TCase {
    const char* Name;
    TRTTIPropertyType Type;
    QString Text;
  };
  // The expected texts are the sample object's starting values. "scale" is spelled "Scale" in
  // other tests and must be found either way, so the lookup ignores case. A set-like property has
  // no text form, and an object property shows its class name.
  const TCase cases[] = {
      {"Visible", TRTTIPropertyType::rtBoolean, "True"}, {"scale", TRTTIPropertyType::rtNormal, "0.5"},
      {"Width", TRTTIPropertyType::rtNormal, "320"},     {"Align", TRTTIPropertyType::rtNormal, "alCenter"},
      {"Caption", TRTTIPropertyType::rtNormal, "台詞"},  {"Styles", TRTTIPropertyType::rtUnsupported, ""},
      {"Small", TRTTIPropertyType::rtNormal, "7"},       {"Child", TRTTIPropertyType::rtClass, "TGridChild"},
  };
  for (const TCase& c : cases) {
    const int index = list.IndexOf(c.Name);
    ASSERT_GE(index, 0) << c.Name;
    EXPECT_EQ(list.Infos(index).TypeBool, c.Type) << c.Name;
    EXPECT_EQ(list.GetValue(c.Name), c.Text) << c.Name;
  }
  EXPECT_EQ(list.GetValue("Missing"), "");
  // Loading null empties the list, and lookups by name then give an empty text instead of failing.
  list.LoadFromObject(nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetValue("Width"), "");
}

// Text a property cannot take leaves it as it was and says why.
TEST(RTTIPropertyList, WritesTextThatFitsAndKeepsTheRest) {
  // An empty Refusal means that the text raised no objection. Result is what the property reads
  // afterwards, which for a refused text is its starting value.
  struct TCase {
    const char* Name;
    QString Text;
    QString Result;
    QString Refusal;
  };
  const QString integer = "整数を入力してください。";
  // Small holds 0 to 65535: 70000 must be refused, since cutting it to 16 bits would quietly store
  // 4464. An enumeration takes its identifier or its number, so "0" gives alLeft. Styles cannot be
  // written, yet it returns no message and stays empty. A string property takes any text, the
  // empty one included.
  const TCase cases[] = {
      {"Visible", "False", "False", ""},
      {"Visible", "false", "False", ""},
      {"Visible", "1", "True", ""},
      {"Visible", "yes", "True", "True か False を入力してください。"},
      {"Width", "12", "12", ""},
      {"Width", "abc", "320", integer},
      {"Width", "", "320", integer},
      {"Width", "-5", "-5", ""},
      {"Small", "70000", "7", "0 から 65535 までの整数を入力してください。"},
      {"Small", "-1", "7", "0 から 65535 までの整数を入力してください。"},
      {"Small", "9", "9", ""},
      {"Align", "alRight", "alRight", ""},
      {"Align", "0", "alLeft", ""},
      {"Align", "bogus", "alCenter", "一覧から選んでください。"},
      {"Scale", "0.25", "0.25", ""},
      {"Scale", "1e3", "1000", ""},
      {"Scale", "x", "0.5", "数値を入力してください。"},
      {"Scale", "inf", "0.5", "数値を入力してください。"},
      {"Styles", "3", "", ""},
      {"Caption", "", "", ""},
      {"Caption", "セリフ,=&", "セリフ,=&", ""},
  };
  for (const TCase& c : cases) {
    // A new object for each case, so that a value written by one case cannot pass for the starting
    // value of the next.
    TGridSettings settings;
    TRTTIPropertyList list;
    list.LoadFromObject(&settings);
    EXPECT_EQ(list.SetValue(c.Name, c.Text), c.Refusal) << c.Name << " <- " << c.Text.toStdString();
    EXPECT_EQ(list.GetValue(c.Name), c.Result) << c.Name << " <- " << c.Text.toStdString();
  }
}

TEST(RTTIPropertyList, NumbersFollowTheUsersLocale) {
  TLocaleScope german(kGerman);
  TGridSettings settings;
  settings.SetScale(1234.5);
  TRTTIPropertyList list;
  list.LoadFromObject(&settings);
  // The value is shown with the decimal comma but without a group separator, so the shown text can
  // be typed back in.
  EXPECT_EQ(list.GetValue("Scale"), "1234,5");
  list.SetValue("Scale", "0,25");
  EXPECT_DOUBLE_EQ(settings.Scale(), 0.25);
  list.SetValue("Scale", "1.234,5");  // a group separator is not taken
  EXPECT_DOUBLE_EQ(settings.Scale(), 0.25);
  // The point is the German group separator, so "0.5" is turned down as well and 0.25 stays.
  list.SetValue("Scale", "0.5");
  EXPECT_DOUBLE_EQ(settings.Scale(), 0.25);
}

TEST(ListViewRTTI, ShowsOnlyDeclaredRowsInTheirOrder) {
  TGridRig rig;
  rig.Grid.AddCaption("Width", "幅", "ピクセル", Qt::yellow, EditIdText);
  rig.Grid.AddCaption("Visible", "表示", "", Qt::yellow, EditIdBool);
  rig.Grid.AddCaption("Caption", "題名", "", Qt::yellow, 0);
  rig.Grid.AddCaption("Missing", "無い", "", Qt::yellow, EditIdText);
  rig.Grid.AddCaption("Width", "横幅", "ピクセル", Qt::cyan, EditIdText);  // the same row again
  rig.Grid.LoadFromObject(&rig.Settings);
  // Rows follow the AddCaption order, not the object's, where Visible comes first. Edit type 0
  // hides a row, and a name the object lacks still gets one with an empty value. Declaring Width
  // twice updates the first row in place and adds none.
  EXPECT_EQ(rig.Rows(), (QStringList{"Width=320", "Visible=True", "Missing="}));
  EXPECT_EQ(rig.Grid.RTTINames("Width")->Caption, "横幅");
  EXPECT_EQ(rig.Grid.ColumnCaption(0), "名称");
  EXPECT_EQ(rig.Grid.ColumnCaption(1), "値");
  EXPECT_EQ(rig.Grid.ColumnWidth(0), 160);

  rig.Grid.RTTINames("Caption")->EditType = EditIdText;
  // The changed edit type is picked up by loading again, and the row returns at its declared
  // place, before Missing.
  rig.Grid.LoadFromObject(&rig.Settings);
  EXPECT_EQ(rig.Rows(), (QStringList{"Width=320", "Visible=True", "Caption=台詞", "Missing="}));

  // Unlike the property list, the grid keeps its rows when it is given no object; only the values
  // go blank.
  rig.Grid.LoadFromObject(nullptr);
  EXPECT_EQ(rig.Rows(), (QStringList{"Width=", "Visible=", "Caption=", "Missing="}));
}

TEST(ListViewRTTI, TruthValueEditedWithItsEditorAndSaved) {
  QTemporaryDir dir;
  TGridRig rig;
  rig.Settings.SetFilename(dir.filePath("Config.ini"));
  // This replaces the rig's handler, so it has to log "data" itself. It saves at once, which works
  // only if the new value is already in the object when the call comes.
  rig.Grid.OnDataChange = [&](QObject*) {
    rig.Reports << "data";
    rig.Settings.SaveToFile();
  };
  rig.Grid.AddCaption("Visible", "表示", "", Qt::yellow, EditIdBool);
  rig.Grid.LoadFromObject(&rig.Settings);
  ASSERT_TRUE(ShowActive(rig.Grid));
  auto* box = qobject_cast<QComboBox*>(rig.Open(0));
  ASSERT_NE(box, nullptr);
  // The choices stand in the order False, True, so a true value starts at index 1.
  EXPECT_EQ(box->currentIndex(), 1);
  box->view()->setCurrentIndex(box->view()->model()->index(0, 0));
  QTest::keyClick(box->view(), Qt::Key_Return);
  EXPECT_FALSE(rig.Settings.Visible());
  // The truth-value editor hands over the index of the choice, "0", and the grid turns it into
  // False. The numbers after it are column 1 and row 0.
  EXPECT_EQ(rig.Reports, (QStringList{"change 0 1 0", "data"}));
  EXPECT_EQ(rig.Rows(), QStringList{"Visible=False"});
  QFile file(dir.filePath("Config.ini"));
  // Opened without the Text flag, so the line ending is compared exactly as it is stored.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("Visible=False\r\n"));
}

TEST(ListViewRTTI, TypedValuesUnderTheCAndAGermanLocale) {
  struct TCase {
    QLocale Locale;
    const char* Name;
    QString Shown;
    QString Typed;
    QString After;
  };
  // Shown is the text before the edit, Typed goes into the editor, and After is what the cell
  // reads once Enter was pressed. For "kaputt" and "breit" After equals Shown, because those texts
  // do not convert.
  const TCase cases[] = {
      {QLocale::c(), "Scale", "0.5", "0.75", "0.75"},
      {kGerman, "Scale", "0,5", "0,75", "0,75"},
      {kGerman, "Scale", "0,5", "kaputt", "0,5"},
      {QLocale::c(), "Visible", "True", "False", "False"},
      {QLocale::c(), "Visible", "True", "0", "False"},
      {QLocale::c(), "Width", "320", "640", "640"},
      {QLocale::c(), "Width", "320", "breit", "320"},
      {QLocale::c(), "Styles", "", "3", ""},
      {QLocale::c(), "Align", "alCenter", "alLeft", "alLeft"},
  };
  for (const TCase& c : cases) {
    // The locale has to be set before the grid loads, since loading already formats the number.
    TLocaleScope locale(c.Locale);
    TGridRig rig;
    rig.Grid.AddCaption(c.Name, c.Name, "", Qt::yellow, EditIdText);
    rig.Grid.LoadFromObject(&rig.Settings);
    ASSERT_TRUE(ShowActive(rig.Grid));
    EXPECT_EQ(rig.Grid.Items()->SubItem(0, 0), c.Shown) << c.Name;
    auto* edit = qobject_cast<QLineEdit*>(rig.Open(0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), c.Shown);  // the editor starts from the object's value
    edit->setText(c.Typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(rig.Grid.Items()->SubItem(0, 0), c.After) << c.Name << " " << c.Typed.toStdString();
    // A value not taken changes nothing and says why beside its cell.
    const bool refused = c.Typed == "kaputt" || c.Typed == "breit";
    // Styles counts as taken: no message comes back, so OnDataChange still fires although the
    // value stays empty. The grid goes by the message, not by whether the value changed.
    EXPECT_EQ(rig.Reports.count("data"), refused ? 0 : 1) << c.Typed.toStdString();
    EXPECT_EQ(rig.Grid.RefusalNote()->isVisible(), refused) << c.Typed.toStdString();
    if (refused) {
      EXPECT_TRUE(rig.Grid.RefusalNote()->text().startsWith(
          QStringLiteral("%1: 「%2」は使えません。").arg(c.Name, c.Typed)))
          << rig.Grid.RefusalNote()->text().toStdString();
      // The note must sit below the cell, so that it does not cover the value it speaks of.
      EXPECT_TRUE(rig.Grid.RefusalNote()->geometry().top() >= rig.Grid.CellRect(1, 0).bottom());
      // The next edit takes the note away.
      rig.Type(0, c.Shown);
      EXPECT_FALSE(rig.Grid.RefusalNote()->isVisible());
    }
  }
}

// An enumeration offered as a choice shows and takes the names of its
// choices, by position or by attached number alike, never its identifier.
TEST(ListViewRTTI, EnumerationChoicesShowTheirNames) {
  // The numbers attached to the choices equal their positions, so both edit types must give the
  // same results throughout.
  for (const int editType : {EditIdComboBox, EditIdComboBoxObject}) {
    SCOPED_TRACE(editType);
    TGridRig rig;
    TListViewRowItem* row = rig.Grid.AddCaption("Align", "揃え", "", Qt::yellow, editType);
    row->Strings = {{"左寄せ", 0}, {"中央", 1}, {"右寄せ", 2}};
    rig.Grid.LoadFromObject(&rig.Settings);
    ASSERT_TRUE(ShowActive(rig.Grid));
    // The cell stores the number 1 and not "alCenter"; the editor turns it into the name "中央".
    EXPECT_EQ(rig.Rows(), QStringList{"Align=1"});  // the number its choices go by
    auto* box = qobject_cast<QComboBox*>(rig.Open(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "中央");
    box->view()->setCurrentIndex(box->view()->model()->index(2, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    // Choosing the third entry stores 2, which is alRight in the object and the new text of the
    // cell.
    EXPECT_EQ(rig.Settings.Align(), TGridKinds::alRight);
    EXPECT_EQ(rig.Rows(), QStringList{"Align=2"});
    EXPECT_EQ(rig.Reports.count("data"), 1);
  }
}

// A user who clicks a value and types at once: every key reaches the value,
// whatever editor the row has, and the value is written as when the editor
// had been opened first.
TEST(ListViewRTTI, KeysTypedRightAfterAClickOnACellAreTheNewValue) {
  // The colour is typed as red, green, blue but stored with red in the lowest byte: 255 * 65536 +
  // 128 * 256 + 0 = 16744448.
  struct TCase {
    const char* Name;
    int EditType;
    const char* Typed;
    const char* After;
  } cases[] = {
      {"Width", EditIdText, "640", "Width=640"},
      {"Caption", EditIdText, "台本", "Caption=台本"},
      {"Color", EditIdComboBoxColor, "0,128,255", "Color=16744448"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGridRig rig;
    // Puts the tested property in row 1, so that an edit landing in row 0 by mistake would show.
    rig.Grid.AddCaption("Visible", "表示", "", Qt::yellow, EditIdBool);
    rig.Grid.AddCaption(c.Name, c.Name, "", Qt::yellow, c.EditType);
    rig.Grid.LoadFromObject(&rig.Settings);
    ASSERT_TRUE(ShowActive(rig.Grid));
    const QPoint cell = rig.Grid.CellRect(1, 1).center();
    // The rig's pointer position is fixed near the top; here it has to agree with the cell that is
    // clicked.
    rig.Grid.CursorPos = [&] { return rig.Grid.viewport()->mapToGlobal(cell); };
    QTest::mouseClick(rig.Grid.viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(rig.Grid.ItemIndex(), 1);
    // Each key goes where the keyboard is at that moment, as a user's do.
    for (const QChar ch : QString::fromUtf8(c.Typed)) {
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      // For ASCII characters the upper-case code is also the Qt key code. Others, such as "台",
      // have no key and arrive by their text alone.
      const Qt::Key key = ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::KeyAction::Click, QApplication::focusWidget(), key, QString(ch),
                          Qt::NoModifier);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(rig.Rows().value(1), QString::fromUtf8(c.After));
    // The typed keys must end in a single write on Enter, not in one write per key.
    EXPECT_EQ(rig.Reports.count("data"), 1);
  }
}

TEST(ListViewRTTI, AValueTypedBeforeAReloadGoesToItsObjectOrNowhere) {
  // A list above the grid may reload (an import, a watch) while a value is
  // half typed; Enter afterwards must not write it into another object.
  TGridSettings other;
  enum TReload { SameObject, OtherObject, Emptied };
  for (const TReload reload : {SameObject, OtherObject, Emptied}) {
    SCOPED_TRACE(int(reload));
    TGridRig rig;
    rig.Grid.AddCaption("Width", "幅", "", Qt::yellow, EditIdText);
    rig.Grid.LoadFromObject(&rig.Settings);
    ASSERT_TRUE(ShowActive(rig.Grid));
    auto* edit = qobject_cast<QLineEdit*>(rig.Open(0));
    ASSERT_NE(edit, nullptr);
    edit->setText("70");
    // Loading the same object again must keep the pending edit usable, so that 70 still reaches
    // it. Loading another object or clearing the grid must drop the text.
    if (reload == SameObject) rig.Grid.LoadFromObject(&rig.Settings);
    if (reload == OtherObject) rig.Grid.LoadFromObject(&other);
    if (reload == Emptied) rig.Grid.Clear();
    // The reload may already have closed the editor. Enter is sent only if a user could still
    // press it there.
    if (edit->isVisible()) QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(other.Width(), 320);
    EXPECT_EQ(rig.Settings.Width(), reload == SameObject ? 70 : 320);
    EXPECT_EQ(rig.Reports.count("data"), reload == SameObject ? 1 : 0);
    // However the edit ended, by Enter or by the reload, the grid must not believe that an editor
    // is still open.
    EXPECT_FALSE(rig.Grid.Edited());
  }
}

TEST(ListViewRTTI, RowsArePaintedWithCaptionCellsAndEditorDrawing) {
  TGridRig rig;
  rig.Grid.AddCaption("Width", "幅", "", ColorFromBGR(0x80FFFF), EditIdText);
  rig.Grid.AddCaption("Color", "色", "", ColorFromBGR(0x80FFFF), EditIdComboBoxColor);
  rig.Grid.LoadFromObject(&rig.Settings);
  rig.Grid.SetItemIndex(0);
  rig.Grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.Grid));
  const QImage image = rig.Grid.viewport()->grab().toImage();
  const QRect row0 = rig.Grid.visualRect(rig.Grid.Items()->index(0));
  const QRect row1 = rig.Grid.visualRect(rig.Grid.Items()->index(1));
  // The caption cell looks raised: white along its left and top, grey in the last pixel of column
  // 0, and the declared row colour inside.
  EXPECT_EQ(image.pixelColor(row0.left(), row0.top() + 5), QColor(Qt::white));  // raised edges
  EXPECT_EQ(image.pixelColor(row0.left() + 5, row0.top()), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(row0.left() + rig.Grid.ColumnWidth(0) - 1, row0.top() + 5), Bgr(0x808080));
  EXPECT_EQ(image.pixelColor(row0.left() + 3, row0.bottom() - 4), Bgr(0x80FFFF));
  // Selection tints the value cell of row 0 but leaves its caption colour alone, as the check
  // before shows. Row 1 is not selected and stays white.
  EXPECT_EQ(image.pixelColor(row0.right() - 2, row0.top() + 3), Bgr(0xCCCCCC));  // selected row
  EXPECT_EQ(image.pixelColor(row1.right() - 2, row1.top() + 3), QColor(Qt::white));
  // The colour row's value cell shows the colour editor's swatch: red.
  const int swatchX = row1.left() + rig.Grid.ColumnLeft(1) + 5 + 10;
  EXPECT_EQ(image.pixelColor(swatchX, row1.top() + 8), QColor(255, 0, 0));
}

TEST(ConfigPanel, FitsItsRowsAndReportsChanges) {
  RegisterLibraryEditors();
  TGridSettings settings;
  TConfigPanel panel;
  TListViewRTTI* grid = panel.ListView();
  for (const char* name : {"Width", "Scale", "Visible", "Caption"})
    grid->AddCaption(name, name, "", Qt::yellow, EditIdText);
  int changes = 0;
  // The sender has to be the panel, so an owner need not know that a grid sits inside.
  panel.OnChange = [&](QObject* Sender) {
    EXPECT_EQ(Sender, &panel);
    ++changes;
  };
  panel.ShowConfig(&settings);
  const int header = grid->Header()->sizeHint().height();
  // Four rows take 5 * 24 + 4 = 124 pixels below the header, as the view height counts one row
  // more than there are.
  EXPECT_EQ(panel.height(), header + 5 * 24 + 4);
  EXPECT_EQ(grid->height(), panel.height());
  EXPECT_EQ(grid->ColumnWidth(0), 100);
  EXPECT_EQ(panel.Config(), &settings);

  // Changes the width alone, because the height was fitted to the rows by ShowConfig.
  panel.resize(300, panel.height());
  ASSERT_TRUE(ShowActive(panel));
  grid->CursorPos = [&] { return grid->viewport()->mapToGlobal(QPoint(grid->ColumnLeft(1) + 10, 5)); };
  // Row 3 is Caption, the last of the four names added above.
  grid->SetItemIndex(3);
  QTest::keyClick(grid, Qt::Key_Return);
  auto* edit = qobject_cast<QLineEdit*>(grid->ComponentEdit());
  ASSERT_NE(edit, nullptr);
  edit->setText("序章");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(settings.Caption(), "序章");
  EXPECT_EQ(changes, 1);

  settings.SetWidth(99);
  // The width was set on the object behind the grid's back. View reads the object again, so row 0
  // must now show 99.
  panel.View();
  EXPECT_EQ(grid->Items()->SubItem(0, 0), "99");
}
