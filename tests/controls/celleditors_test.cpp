/*
 * Checks the cell editors of a list view: their registration under fixed ids, what an open editor
 * shows and reports, and how cells are drawn without one. The editors sit in a registry shared by
 * the whole process, so an instance left open would reach into the next test; the rig clears them
 * when it is destroyed. Tests that need an open editor give the rig a value and a list of choices,
 * send keys to the widget and compare the recorded reports. The parsing and drawing of colours are
 * also called directly.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <stdexcept>

#include "controls/listvieweditplugincolor.h"
#include "controls/listvieweditplugins.h"
#include "widgettestutil.h"

namespace {

// Opens one editor on a parent window and records what it reports.
struct TEditorRig {
  // Holds "edited " plus the new value for an accepted edit and "cancel" for a dropped one, in the
  // order they came. Comparing the whole list also catches a second report.
  QStringList Reports;
  QWidget Parent;
  // Set by BeginEdit. It stays null for an editor that opens without a widget, such as the
  // read-only one.
  QWidget* Component = nullptr;
  TListViewRowItem Row;
  TListViewEditPlugin* Editor = nullptr;

  TEditorRig() { Parent.resize(300, 200); }
  // The body of a destructor runs before the members are destroyed, so Reports and Parent still
  // exist if closing an editor calls back or touches its widget.
  ~TEditorRig() { ListViewEditPluginList().ClearInstances(); }

  bool Open(int EditId, const QString& Value, const QList<TRowString>& Strings = {}) {
    // The text editor is expected to have the focus, which a widget gets in an active window.
    if (!ShowActive(Parent)) return false;
    Row.Value = Value;
    Row.Strings = Strings;
    Editor = ListViewEditPluginList().BeginEdit(
        &Parent, Component, EditId, QRect(10, 10, 200, 24), Row,
        [this](QObject*, const QString& Text) { Reports << "edited " + Text; },
        [this](QObject*) { Reports << "cancel"; });
    // Null stands for an id the registry does not have, such as -1. True therefore says that an
    // editor was found, not that Component is set.
    return Editor != nullptr;
  }
  // Null when the component is missing or is another kind of widget.
  QComboBox* Box() const { return qobject_cast<QComboBox*>(Component); }
  QStringList Entries() const {
    QStringList entries;
    for (int i = 0; i < Box()->count(); ++i) entries << Box()->itemText(i);
    return entries;
  }
  // Picks an entry the way a user does: in the open drop-down list.
  void Pick(int Index) {
    // Needs the list to be open already, which the choice editors do by themselves on opening.
    // ASSERT_TRUE leaves just this method, not the calling test, and needs it to return void.
    QAbstractItemView* view = Box()->view();
    ASSERT_TRUE(view->isVisible());
    // This moves the highlight. The Return key after it makes the choice and sets off the report.
    view->setCurrentIndex(view->model()->index(Index, 0));
    QTest::keyClick(view, Qt::Key_Return);
  }
};

// Whether an editor's drawing of a cell puts anything on it.
bool DrawsInk(int EditId, const TListViewRowItem& Row) {
  QImage image(200, 24, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  ListViewEditPluginList().Draw(EditId, painter, QRect(0, 0, 200, 24), Row);
  // The painter has to let go of the image before its pixels are read.
  painter.end();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

class CellEditors : public ::testing::Test {
 protected:
  // Runs before each test of the fixture in the same process, so registering again must add
  // nothing; LibraryEditorsSitAtTheirIdsOnce checks that.
  void SetUp() override { RegisterLibraryEditors(); }
};

}  // namespace

TEST(CellEditorRegistry, IdsAreRegistrationPositions) {
  // A list of its own starts at id 0 and leaves the shared registry alone.
  TListViewEditPluginList list;
  EXPECT_EQ(list.RegisterPlugin<TListViewEditPluginEdit>(), 0);
  // Six fillers take the ids 1 to 6, so the next editor gets 7. The same class may be registered
  // repeatedly and gets a new id each time.
  for (int i = 1; i < 7; ++i) list.RegisterPlugin<TListViewEditPluginReadOnly>();
  EXPECT_EQ(list.RegisterPlugin<TListViewEditPluginBool>(), 7);
  EXPECT_EQ(list.Count(), 8);
  // With eight editors the last id is 7, so 8 is one past the end and gives null.
  EXPECT_EQ(list.CreateInstance(8), nullptr);
  ASSERT_NE(list.CreateInstance(7), nullptr);
  EXPECT_EQ(list.Instance(7)->Id(), 7);
  EXPECT_NE(qobject_cast<TListViewEditPluginBool*>(list.Instance(7)), nullptr);
}

TEST(CellEditorRegistry, AnEditorRegisteredOutOfOrderIsRefused) {
  TListViewEditPluginList list;
  list.RegisterPluginAs<TListViewEditPluginEdit>(EditIdNone, "EditIdNone");
  try {
    list.RegisterPluginAs<TListViewEditPluginBool>(EditIdBool, "EditIdBool");
    ADD_FAILURE() << "registered out of order";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Cell editor EditIdBool would be registered as id 1; its id is 3.");
  }
  // The refused editor took no position, so id 1 is still free for EditIdReadOnly.
  EXPECT_EQ(list.Count(), 1);
  list.RegisterPluginAs<TListViewEditPluginReadOnly>(EditIdReadOnly, "EditIdReadOnly");
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(CellEditors, LibraryEditorsSitAtTheirIdsOnce) {
  struct TCase {
    int Id;
    const char* ClassName;
  };
  // The row number has to equal the id. TListViewEditPluginEdit stands at 0 and at 2, as two
  // registrations of one class.
  const TCase cases[] = {{EditIdNone, "TListViewEditPluginEdit"},
                         {EditIdReadOnly, "TListViewEditPluginReadOnly"},
                         {EditIdText, "TListViewEditPluginEdit"},
                         {EditIdBool, "TListViewEditPluginBool"},
                         {EditIdComboBoxStr, "TListViewEditPluginComboBoxStr"},
                         {EditIdComboBox, "TListViewEditPluginComboBox"},
                         {EditIdComboBoxObject, "TListViewEditPluginComboBoxObject"},
                         {EditIdComboBoxColor, "TListViewEditPluginComboBoxColor"}};
  TListViewEditPluginList& registry = ListViewEditPluginList();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(cases[i].Id, i);
    ASSERT_NE(registry.CreateInstance(cases[i].Id), nullptr) << i;
    EXPECT_STREQ(registry.Instance(cases[i].Id)->metaObject()->className(), cases[i].ClassName) << i;
  }
  // Drops the eight instances made above, so that none is left for a later test that counts them.
  registry.ClearInstances();
  const int count = registry.Count();
  RegisterLibraryEditors();
  EXPECT_EQ(registry.Count(), count);
}

TEST_F(CellEditors, OneEditorOpenInTheWholeProcess) {
  TEditorRig first, second;
  ASSERT_TRUE(first.Open(EditIdText, "a"));
  // Closing may delete the widget or merely hide it. The QPointer turns null in the first case,
  // and the check below accepts both.
  QPointer<QWidget> firstBox = first.Component;
  int settings = 0;
  // Set after the first editor was opened, so the hook is expected once, for the second.
  ListViewEditPluginList().OnSettingInstance = [&](TListViewEditPlugin* Instance) {
    EXPECT_EQ(Instance->Id(), EditIdBool);
    ++settings;
  };
  ASSERT_TRUE(second.Open(EditIdBool, "True"));
  // The registry outlives this test and the hook refers to the local settings, so it is taken out
  // again.
  ListViewEditPluginList().OnSettingInstance = nullptr;
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(first.Reports, QStringList{"cancel"});  // the first one was closed
  EXPECT_TRUE(firstBox.isNull() || firstBox->isHidden());
  int open = 0;
  // Instance gives null for an id without an instance, so the sum counts the editors that exist.
  for (int id = 0; id < ListViewEditPluginList().Count(); ++id)
    open += ListViewEditPluginList().Instance(id) != nullptr;
  EXPECT_EQ(open, 1);

  TEditorRig bad;
  EXPECT_FALSE(bad.Open(ListViewEditPluginList().Count(), "x"));
  EXPECT_FALSE(bad.Open(-1, "x"));
}

TEST_F(CellEditors, TextEditorAcceptsWithEnterAndCancelsOtherwise) {
  for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
    TEditorRig rig;
    ASSERT_TRUE(rig.Open(EditIdText, "old"));
    auto* edit = qobject_cast<QLineEdit*>(rig.Component);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "old");
    EXPECT_EQ(edit->geometry(), QRect(10, 10, 200, 24));
    EXPECT_TRUE(edit->hasFocus());
    // Both rounds put in the same text, so the key alone decides between "edited new" and
    // "cancel".
    edit->setText("new");
    QTest::keyClick(edit, Qt::Key(key));
    EXPECT_EQ(rig.Reports, key == Qt::Key_Return ? QStringList{"edited new"} : QStringList{"cancel"});
    EXPECT_TRUE(edit->isHidden());
  }
  TEditorRig readOnly;
  ASSERT_TRUE(readOnly.Open(EditIdReadOnly, "x"));
  EXPECT_EQ(readOnly.Component, nullptr);
}

TEST_F(CellEditors, TruthValueEditor) {
  struct TCase {
    QString Value;
    QList<TRowString> Strings;
    QStringList Entries;
    int Preselected;
    QString Shown;
  };
  const QList<TRowString> two{{"いいえ", 0}, {"はい", 0}};
  const QList<TRowString> three{{"a", 0}, {"b", 0}, {"c", 0}};
  // Two strings replace the texts False and True, the first for false: "1" preselects and shows
  // はい. Three strings leave the defaults in place, as none do. An empty value preselects False but
  // shows nothing, and "2" matches neither entry, so the index is -1.
  const TCase cases[] = {
      {"True", {}, {"False", "True"}, 1, "True"}, {"False", {}, {"False", "True"}, 0, "False"},
      {"1", two, {"いいえ", "はい"}, 1, "はい"},  {"True", three, {"False", "True"}, 1, "True"},
      {"", {}, {"False", "True"}, 0, ""},         {"2", two, {"いいえ", "はい"}, -1, ""},
  };
  for (const TCase& c : cases) {
    TEditorRig rig;
    ASSERT_TRUE(rig.Open(EditIdBool, c.Value, c.Strings));
    ASSERT_NE(rig.Box(), nullptr);
    EXPECT_EQ(rig.Entries(), c.Entries) << c.Value.toStdString();
    EXPECT_EQ(rig.Box()->currentIndex(), c.Preselected) << c.Value.toStdString();
    EXPECT_EQ(BoolCellText(rig.Row), c.Shown) << c.Value.toStdString();
  }
  TEditorRig rig;
  ASSERT_TRUE(rig.Open(EditIdBool, "True"));
  rig.Pick(0);
  // The value came in as the word True but goes out as an index: entry 0 is reported as 0, not as
  // False.
  EXPECT_EQ(rig.Reports, QStringList{"edited 0"});
  EXPECT_TRUE(rig.Box()->isHidden());
}

TEST_F(CellEditors, ChoiceEditorsMapValuesToEntries) {
  // The attached integers 3, 7 and 11 differ from the positions 0 to 2, so an editor that mixed
  // them up would be noticed.
  const QList<TRowString> sizes{{"小", 3}, {"中", 7}, {"大", 11}};
  struct TCase {
    const char* Name;
    int EditId;
    QString Value;
    int Preselected;
    int Pick;
    QString Written;
  };
  // The three editors read a value differently. The first looks for the text and falls back to
  // entry 0, the second takes a position, the third looks for the attached integer: "7" is entry
  // 1, and picking entry 2 writes 11. A position past the end or an unknown integer preselects
  // nothing, while "abc" as a position counts as 0.
  const TCase cases[] = {
      {"text choice ignores case", EditIdComboBoxStr, "中", 1, 2, "大"},
      {"text choice unknown value takes the first", EditIdComboBoxStr, "xx", 0, 0, "小"},
      {"index choice", EditIdComboBox, "2", 2, 0, "0"},
      {"index past the last", EditIdComboBox, "5", -1, 1, "1"},
      {"index of no number", EditIdComboBox, "abc", 0, 1, "1"},
      {"attached integer anywhere", EditIdComboBoxObject, "7", 1, 2, "11"},
      {"attached integer missing", EditIdComboBoxObject, "8", -1, 0, "3"},
  };
  for (const TCase& c : cases) {
    TEditorRig rig;
    ASSERT_TRUE(rig.Open(c.EditId, c.Value, sizes)) << c.Name;
    ASSERT_NE(rig.Box(), nullptr) << c.Name;
    EXPECT_EQ(rig.Box()->currentIndex(), c.Preselected) << c.Name;
    rig.Pick(c.Pick);
    EXPECT_EQ(rig.Reports, QStringList{"edited " + c.Written}) << c.Name;
  }
  // Without choices the editor opens, but there is no box to show.
  TEditorRig empty;
  ASSERT_TRUE(empty.Open(EditIdComboBoxStr, "x"));
  EXPECT_EQ(empty.Component, nullptr);
}

TEST_F(CellEditors, ChoiceCellsDrawTheMatchingEntryOrNothing) {
  TListViewRowItem row;
  row.Strings = {{"小", 3}, {"中", 7}};
  struct TCase {
    int EditId;
    QString Value;
    bool Drawn;
  };
  // With two entries, position 2 is past the end and draws nothing. "x" draws nothing either,
  // although the open editor preselects entry 0 for such a value. EditIdComboBoxStr draws its text
  // even when it is not among the entries.
  const TCase cases[] = {
      {EditIdComboBox, "1", true},       {EditIdComboBox, "2", false},       {EditIdComboBox, "x", false},
      {EditIdComboBoxObject, "7", true}, {EditIdComboBoxObject, "1", false}, {EditIdBool, "True", true},
      {EditIdBool, "5", false},          {EditIdComboBoxStr, "any", true},
  };
  for (const TCase& c : cases) {
    row.Value = c.Value;
    const QList<TRowString> keep = row.Strings;
    // The truth value editor would take the two strings as its own texts, so they are removed for
    // its cases and put back for the next one.
    if (c.EditId == EditIdBool) row.Strings.clear();
    EXPECT_EQ(DrawsInk(c.EditId, row), c.Drawn) << c.EditId << " " << c.Value.toStdString();
    row.Strings = keep;
  }
}

TEST(ColorCell, TypedColoursParse) {
  struct TCase {
    const char* Text;
    std::optional<int> Color;
  };
  // Red is the lowest byte: 255 + 128 * 256 + 0 * 65536 is 33023. Nine digits without separators
  // are three groups of three, so eight digits fail, and 999000000 fails because 999 is above 255.
  // An empty optional means that the text is no colour.
  const TCase cases[] = {
      {"255,128,0", 33023},
      {"255 128 0", 33023},
      {" 255 , 128 , 0 ", 33023},
      {"255128000", 33023},
      {"#FF8000", 33023},
      {"#ff8000", 33023},
      {"0,0,0", 0},
      {"255,255,255", 0xFFFFFF},
      {"256,0,0", {}},
      {"255,128", {}},
      {"1,2,3,4", {}},
      {"#FF80", {}},
      {"#GG8000", {}},
      {"25512800", {}},
      {"999000000", {}},
      {"", {}},
      {"   ", {}},
      {"a,b,c", {}},
      {"-1,0,0", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ParseColorText(c.Text), c.Color) << c.Text;
  EXPECT_EQ(ColorSwatchText(255 + 0 * 256 + 64 * 65536), "R255 G000 B064");
  EXPECT_EQ(DefaultColorChoices().size(), 16);
  EXPECT_EQ(DefaultColorChoices()[12].Object, 0x800000);
}

TEST(ColorCell, SwatchIsDrawnInTheColour) {
  QImage image(200, 24, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The low byte FF is red 255, the middle byte 80 is green 128 and blue is 0, which is the fill
  // expected below.
  DrawColorSwatch(painter, QRect(0, 0, 200, 24), 0x0080FF);
  painter.end();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));     // outline
  EXPECT_EQ(image.pixelColor(33, 16), QColor(Qt::black));   // outline, far corner
  EXPECT_EQ(image.pixelColor(10, 8), QColor(255, 128, 0));  // fill
  // One pixel past the right outline at column 33: the swatch leaves the rest of the cell
  // untouched.
  EXPECT_EQ(image.pixelColor(34, 8), QColor(Qt::white));
}

TEST_F(CellEditors, ColourListSwitchesToTypingOnOtherKeys) {
  TEditorRig rig;
  ASSERT_TRUE(rig.Open(EditIdComboBoxColor, QString::number(0x00FF00)));
  ASSERT_NE(rig.Box(), nullptr);
  EXPECT_EQ(rig.Row.Strings.size(), 16);  // the row keeps the standard colours
  // Green is found by its number among the standard colours and is entry 2, from where the Down
  // key moves to 3.
  EXPECT_EQ(rig.Box()->currentIndex(), 2);
  QAbstractItemView* view = rig.Box()->view();
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->currentIndex().row(), 3);
  // The editor was opened under EditIdComboBoxColor, which is registered with this class, so a
  // static_cast is enough.
  auto* editor = static_cast<TListViewEditPluginComboBoxColor*>(rig.Editor);
  EXPECT_TRUE(editor->EditBox()->isHidden());

  // The keypad types a digit whatever its key code.
  QTest::keyClick(view, Qt::Key_1, Qt::KeypadModifier);
  QLineEdit* edit = editor->EditBox();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->text(), "1");
  EXPECT_EQ(edit->placeholderText(), "R,G,B または #RRGGBB");
  // The key that switched to typing is already in the box as "1", so these keys complete it to
  // "10,20,30". The report is then 10 + 5120 + 1966080 = 1971210.
  QTest::keyClicks(edit, "0,20,30");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(rig.Reports, QStringList{"edited " + QString::number(10 + 20 * 256 + 30 * 65536)});
  EXPECT_TRUE(edit->isHidden());
  EXPECT_TRUE(rig.Box()->isHidden());
}

TEST_F(CellEditors, ColourTypedWrongCancels) {
  TEditorRig rig;
  // A colour given by the row takes the place of the 16 standard ones, so the list has one entry.
  ASSERT_TRUE(rig.Open(EditIdComboBoxColor, "0", {{"", 0x0000FF}}));
  EXPECT_EQ(rig.Entries().size(), 1);
  QTest::keyClick(rig.Box()->view(), Qt::Key_X);
  auto* editor = static_cast<TListViewEditPluginComboBoxColor*>(rig.Editor);
  // 300 is above 255, so the text is no colour. Return then cancels instead of reporting a value
  // cut to fit.
  QTest::keyClicks(editor->EditBox(), "300,0,0");
  QTest::keyClick(editor->EditBox(), Qt::Key_Return);
  EXPECT_EQ(rig.Reports, QStringList{"cancel"});
}
