#include <QApplication>

// Entry of the stand-alone program. Tool registration and the choice between
// a tool named on the command line and the tool bar join as those windows land.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Plenvik"));
  return 0;
}
