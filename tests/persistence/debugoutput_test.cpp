#include "persistence/debugoutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <optional>

namespace {

// Sends what the process writes to standard error into a file while it
// lives: what a user would see in the terminal.
class TStderrCapture {
 public:
  TStderrCapture() {
    FFile.open();
    std::fflush(stderr);
    FSaved = dup(STDERR_FILENO);
    dup2(FFile.handle(), STDERR_FILENO);
  }
  ~TStderrCapture() { Restore(); }
  // Ends the capture; what was written.
  QString Text() {
    Restore();
    QFile file(FFile.fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

 private:
  void Restore() {
    if (FSaved < 0) return;
    std::fflush(stderr);
    dup2(FSaved, STDERR_FILENO);
    close(FSaved);
    FSaved = -1;
  }
  QTemporaryFile FFile;
  int FSaved = -1;
};

// Sets the variable to Value (unset for null) while it lives.
class TTerminalVariable {
 public:
  explicit TTerminalVariable(const char* Value) {
    if (Value)
      qputenv(kDebugTerminalVariable, Value);
    else
      qunsetenv(kDebugTerminalVariable);
  }
  ~TTerminalVariable() {
    if (FSaved.isNull())
      qunsetenv(kDebugTerminalVariable);
    else
      qputenv(kDebugTerminalVariable, FSaved);
  }

 private:
  QByteArray FSaved = qgetenv(kDebugTerminalVariable);
};

// Qt's own handler in place while it lives, as at a program's start.
class TQtOwnHandler {
 public:
  TQtOwnHandler() : FOuter(qInstallMessageHandler(nullptr)) {}
  ~TQtOwnHandler() { qInstallMessageHandler(FOuter); }

 private:
  QtMessageHandler FOuter;
};

QStringList GRecorded;
void Record(QtMsgType, const QMessageLogContext&, const QString& Message) { GRecorded << Message; }

Q_LOGGING_CATEGORY(lcOther, "plenvik.other", QtInfoMsg)

}  // namespace

TEST(DebugTerminalGate, DebugOutputReachesTheTerminalOnlyWhenTheVariableAsks) {
  struct TCase {
    const char* Value;
    bool Shown;
  };
  const TCase cases[] = {{nullptr, false}, {"", false}, {"0", false},
                         {"yes", false},   {"1", true}, {"2", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value ? c.Value : "(unset)");
    TQtOwnHandler qtOwn;
    TTerminalVariable variable(c.Value);
    std::optional<TDebugTerminalGate> gate(std::in_place);
    EXPECT_EQ(gate->Open(), c.Shown);
    TStderrCapture terminal;
    OutputDebugText(QStringLiteral("FormCreate start"));
    qCInfo(lcOther) << "other category";
    qWarning("a warning");
    const QString text = terminal.Text();
    gate.reset();
    EXPECT_EQ(text.contains(QStringLiteral("FormCreate start")), c.Shown) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("other category"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("a warning"))) << text.toStdString();
  }
}

// Inside an editor with a log of its own, or under a test's capture, the
// debug output is theirs to keep or show.
TEST(DebugTerminalGate, HandlersBeforeAndAfterItStillSeeTheDebugOutput) {
  TTerminalVariable variable(nullptr);
  GRecorded.clear();
  const QtMessageHandler outer = qInstallMessageHandler(&Record);
  {
    TDebugTerminalGate gate;
    EXPECT_TRUE(gate.Open());
    OutputDebugText(QStringLiteral("RegisterTool 1"));
  }
  EXPECT_EQ(qInstallMessageHandler(outer), &Record) << "freeing the gate puts the earlier handler back";
  EXPECT_EQ(GRecorded, QStringList{"RegisterTool 1"});

  TQtOwnHandler qtOwn;
  TDebugTerminalGate gate;
  static QStringList seen;
  seen.clear();
  static QtMessageHandler below = nullptr;
  below =
      qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
        seen << Message;
        below(Type, Context, Message);
      });
  TStderrCapture terminal;
  OutputDebugText(QStringLiteral("RegisterTool 2"));
  const QString text = terminal.Text();
  qInstallMessageHandler(below);
  EXPECT_EQ(seen, QStringList{"RegisterTool 2"});
  EXPECT_FALSE(text.contains(QStringLiteral("RegisterTool 2"))) << text.toStdString();
}
