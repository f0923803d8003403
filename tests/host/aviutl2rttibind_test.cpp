/*
 * Tests the binding layer that copies values between an object's properties and the items of the
 * focused editor object. It works upwards: number parsing and formatting first, then single float
 * items with their limits, then whole loads and saves through TSampleBind. The fixture supplies a
 * simulated editor through the global edit handle, and the editor's call log shows which items
 * were read or written, and in what order. The number format is process-wide state, so each test
 * sets it for a scope and restores it afterwards.
 */
#include "host/aviutl2rttibind.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

#include "bindsample.h"
#include "host/editorlink.h"
#include "simeditor/simulatededitor.h"

namespace {

// Contains an ampersand, a comma and an equals sign, characters that a text list format might
// treat as special. They must cross the editor unchanged, as must the doubled ampersand, the
// backslashes and the CR LF below.
const QString kFileText = QStringLiteral("C:\\chara\\a&b,c=d.psd");
const QString kVisibleText = QStringLiteral("v1&c\\\\x,&&\r\nnext");

// The process's number format for the length of a test.
class TDefaultLocale {
 public:
  explicit TDefaultLocale(const QLocale& Locale) { QLocale::setDefault(Locale); }
  ~TDefaultLocale() { QLocale::setDefault(FSaved); }

 private:
  // Default member initialization runs before the constructor body, so this holds the default as
  // it was before the body replaces it. Nested scopes therefore unwind in the right order.
  QLocale FSaved;
};

// A character object with the placement and PSD view items, focused in the
// simulated editor whose edit handle the wrappers use.
class AviUtl2RTTIBind : public ::testing::Test {
 public:
  TSimulatedEditor Editor;
  TSimulatedEditor::TObject* Object = nullptr;
  // Fixes the C format for each fixture test; a test that needs German puts a second scope on top.
  TDefaultLocale Locale{QLocale::c()};

  void SetUp() override {
    GEditHandle = Editor.EditHandle();
    Object = Editor.AddObject(1, 0, 100);
    // The values are picked by case: plain numbers, one above its limit (150), an empty text, a
    // text that is no number and the word nan.
    Object->Sections = {
        {"標準描画",
         {{"X", "12.5"},
          {"Y", "-3"},
          {"Z", "0"},
          {"拡大率", "150"},
          {"透明度", ""},
          {"Z軸回転", "abc"},
          {"縦横比", "nan"},
          {"合成モード", "乗算"}}},
        {"Ovelund PSD View",
         {{"レイヤー", "3"}, {"ファイル", kFileText}, {"表示", kVisibleText}, {"倍率", "0.5"}}},
    };
    Editor.SetFocus(Object);
  }
  // The handle is global, so it must be cleared before the simulated editor it came from is
  // destroyed with the fixture.
  void TearDown() override { GEditHandle = nullptr; }

  // Keeps only item reads and writes, both of which end in the same name, and drops the first
  // argument so that expected lines show effect, item and value.
  QStringList ItemCalls() const {
    QStringList calls;
    for (const TSimulatedEditor::TCall& call : Editor.Calls)
      if (call.Entry.endsWith("ObjectItemValue")) calls.append(call.Entry + " " + call.Args.mid(1).join('|'));
    return calls;
  }
};

// Refuses every object, as a bind for one kind of object does for the others.
class TRefusingBind : public TSampleBind {
 public:
  // Returning false must stop both loading and saving before an item is touched.
  bool CanBindObject(TEditObjectHandle) override { return false; }
};

}  // namespace

TEST(AviUtl2RTTIBindItem, RealTextIsParsedThenRaisedToMinThenLoweredToMax) {
  TDefaultLocale locale(QLocale::c());
  struct TCase {
    const char* Text;
    double Min, Max, Expected;
  };
  // Text that is not a finite number, such as 12abc, nan or inf, gives the minimum, here 0. The
  // upper limit is applied last, which shows when the limits are reversed: 7 with limits 10 and 5
  // is raised to 10, then lowered to 5.
  const TCase cases[] = {
      {"42.5", 0, 100, 42.5}, {" 7 ", 0, 100, 7}, {"1E1", 0, 100, 10},    {"150", 0, 100, 100},
      {"-5", 0, 100, 0},      {"", 0, 100, 0},    {"abc", 0, 100, 0},     {"12abc", 0, 100, 0},
      {"nan", 0, 100, 0},     {"inf", 0, 100, 0}, {"-inf", 0, 100, 0},    {"1,5", 0, 100, 0},
      {"1,000", 0, 5000, 0},  {"7", 10, 5, 5},    {"-20", -50, -10, -20}, {"0.001", 0.01, 10, 0.01},
  };
  for (const TCase& c : cases) {
    TAviUtl2RTTIBindItemFloat item("e", "i", c.Min, c.Max);
    item.SetValue(QString::fromUtf8(c.Text));
    EXPECT_DOUBLE_EQ(item.Value(), c.Expected) << c.Text;
  }
  // Before a value is set, the item holds its minimum, not zero.
  TAviUtl2RTTIBindItemFloat fresh("e", "i", 3, 9);
  EXPECT_EQ(fresh.Value(), 3);
  EXPECT_EQ(fresh.GetValue(), "3");
}

TEST(AviUtl2RTTIBindItem, RealsFollowTheProcessNumberFormat) {
  struct TCase {
    double Value;
    const char* C;
    const char* German;
  };
  // Covers fifteen significant digits, no sign on zero, a capital E in exponents, and no group
  // separators in either locale.
  const TCase cases[] = {
      {12.5, "12.5", "12,5"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {-0.0, "0", "0"},
      {1e20, "1E20", "1E20"},
      {1234567, "1234567", "1234567"},
  };
  for (const TCase& c : cases) {
    // Fifteen digits need not give the same double back; the text's own value must come back.
    const double written = QByteArray(c.C).toDouble();
    {
      TDefaultLocale locale(QLocale::c());
      EXPECT_EQ(FormatProcessReal(c.Value), c.C);
      EXPECT_EQ(ParseProcessReal(c.C), written) << c.C;
    }
    TDefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatProcessReal(c.Value), c.German);
    EXPECT_EQ(ParseProcessReal(c.German), written) << c.German;
    // Text with a decimal point must still be read under a comma locale, so values written under
    // the C format remain usable.
    EXPECT_EQ(ParseProcessReal(c.C), written) << c.C;
  }
  TDefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
  // Group separators are refused outright in German as well, so the result is empty instead of a
  // guess at the number.
  EXPECT_FALSE(ParseProcessReal("1.234,5"));
}

TEST_F(AviUtl2RTTIBind, LoadReadsEveryBoundItemAndLeavesTheRestAlone) {
  TSampleBind bind;
  ASSERT_TRUE(bind.LoadFromAviUtl2Object());
  EXPECT_EQ(bind.X(), 12.5);
  EXPECT_EQ(bind.Y(), -3);
  EXPECT_EQ(bind.Z(), 0);
  EXPECT_EQ(bind.Zoom(), 100);        // 150, lowered to the maximum
  EXPECT_EQ(bind.Alpha(), 0);         // empty text: the minimum
  EXPECT_EQ(bind.Rotation(), -3600);  // "abc": the minimum
  EXPECT_EQ(bind.Aspect(), -100);     // "nan": the minimum
  EXPECT_EQ(bind.Blend(), "乗算");
  EXPECT_EQ(bind.Layer(), 3);
  EXPECT_EQ(bind.FileName(), kFileText);
  EXPECT_EQ(bind.Visible(), kVisibleText);
  EXPECT_EQ(bind.Scale(), 0.5);
  EXPECT_EQ(bind.Memo(), "memo");
  // Memo and Count have no bound item, so they keep their initial values.
  EXPECT_EQ(bind.Count(), 7);
  // Eight items from the first effect and four from the second, read in the order they were added.
  EXPECT_EQ(ItemCalls().size(), 12);
  EXPECT_TRUE(ItemCalls().first().startsWith("GetObjectItemValue 標準描画|X"));
  EXPECT_TRUE(ItemCalls().last().startsWith("GetObjectItemValue Ovelund PSD View|倍率"));
}

TEST_F(AviUtl2RTTIBind, AnItemTheEditorDoesNotGiveKeepsItsValue) {
  TSampleBind bind;
  ASSERT_TRUE(bind.LoadFromAviUtl2Object());
  // Removing X shifts the list, so index 0 in the next line is Y.
  Object->Sections[0].Items.removeFirst();   // X
  Object->Sections[0].Items[0].Value = "8";  // Y
  ASSERT_TRUE(bind.LoadFromAviUtl2Object());
  // X keeps 12.5 from the first load; a missing item must not reset the property to its minimum.
  EXPECT_EQ(bind.X(), 12.5);
  EXPECT_EQ(bind.Y(), 8);
}

TEST_F(AviUtl2RTTIBind, SaveWritesEveryBoundItemChangedOrNot) {
  TSampleBind bind;
  bind.SetX(-7.25);
  // Above the maximum of 100, so the item is written as 100 while the property stays 250.
  bind.SetZoom(250);
  bind.SetAlpha(30);
  bind.SetLayer(4);
  bind.SetBlend("加算");
  bind.SetFileName(kFileText);
  bind.SetVisible(kVisibleText);
  bind.SetMemo("not bound");
  ASSERT_TRUE(bind.SaveToAviUtl2Object());
  // Untouched properties such as Y and Scale are written too, with their defaults, so a save
  // overwrites whatever those items held.
  EXPECT_EQ(ItemCalls(), QStringList({
                             "SetObjectItemValue 標準描画|X|-7.25",
                             "SetObjectItemValue 標準描画|Y|0",
                             "SetObjectItemValue 標準描画|Z|0",
                             "SetObjectItemValue 標準描画|拡大率|100",
                             "SetObjectItemValue 標準描画|透明度|30",
                             "SetObjectItemValue 標準描画|Z軸回転|0",
                             "SetObjectItemValue 標準描画|縦横比|0",
                             "SetObjectItemValue 標準描画|合成モード|加算",
                             "SetObjectItemValue Ovelund PSD View|レイヤー|4",
                             "SetObjectItemValue Ovelund PSD View|ファイル|" + kFileText,
                             "SetObjectItemValue Ovelund PSD View|表示|" + kVisibleText,
                             "SetObjectItemValue Ovelund PSD View|倍率|1",
                         }));
  EXPECT_EQ(Object->Sections[1].Value("表示"), kVisibleText);
  EXPECT_EQ(bind.Zoom(), 250);  // the object keeps its own value; only the item is limited
}

TEST_F(AviUtl2RTTIBind, ValuesSurviveARoundTripInACommaLocale) {
  TDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
  TSampleBind bind;
  bind.SetX(0.25);
  bind.SetScale(2.5);
  ASSERT_TRUE(bind.SaveToAviUtl2Object());
  // The item text uses the process format, so the load below has to parse the comma back to 0.25.
  EXPECT_EQ(Object->Sections[0].Value("X"), "0,25");
  EXPECT_EQ(Object->Sections[1].Value("倍率"), "2,5");

  TSampleBind back;
  ASSERT_TRUE(back.LoadFromAviUtl2Object());
  EXPECT_EQ(back.X(), 0.25);
  EXPECT_EQ(back.Scale(), 2.5);
}

TEST_F(AviUtl2RTTIBind, NothingMovesWithoutABindableFocusedObject) {
  struct TCase {
    const char* Name;
    std::function<void(AviUtl2RTTIBind&)> Arrange;
    std::function<std::unique_ptr<TSampleBind>()> Make;
  };
  const TCase cases[] = {
      {"no focused object", [](AviUtl2RTTIBind& T) { T.Editor.SetFocus(nullptr); },
       [] { return std::make_unique<TSampleBind>(); }},
      {"outside the editor", [](AviUtl2RTTIBind&) { GEditHandle = nullptr; },
       [] { return std::make_unique<TSampleBind>(); }},
      {"refused object", [](AviUtl2RTTIBind&) {}, [] { return std::make_unique<TRefusingBind>(); }},
  };
  for (const TCase& c : cases) {
    // The previous case may have cleared the handle or the focus, so the full setup is restored
    // before the next one is arranged.
    GEditHandle = Editor.EditHandle();
    Editor.SetFocus(Object);
    Editor.ClearCalls();
    c.Arrange(*this);
    std::unique_ptr<TSampleBind> bind = c.Make();
    // 99 differs from both the default 0 and the editor's 12.5, so an unwanted load or save would
    // show on one side or the other.
    bind->SetX(99);
    const QString before = bind->SerializeToText();
    EXPECT_FALSE(bind->LoadFromAviUtl2Object()) << c.Name;
    EXPECT_FALSE(bind->SaveToAviUtl2Object()) << c.Name;
    EXPECT_EQ(bind->SerializeToText(), before) << c.Name;
    EXPECT_TRUE(ItemCalls().isEmpty()) << c.Name;
    EXPECT_EQ(Object->Sections[0].Value("X"), "12.5") << c.Name;
  }
}
