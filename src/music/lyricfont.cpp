#include "music/lyricfont.h"

#include <QFontDatabase>
#include <QGuiApplication>

QString LyricJapaneseFontFamily() {
  // Without a QGuiApplication there is no font database; the answer is not
  // kept then, so that it is looked up once the application exists.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QString();
  static const QString family = [] {
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    // Gothic faces first: captions are drawn in a sans-serif face.
    for (const char* preferred : {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "Noto Sans JP",
                                  "TakaoGothic", "VL Gothic", "IPAexGothic"}) {
      const QString name = QString::fromLatin1(preferred);
      if (japanese.contains(name, Qt::CaseInsensitive)) return name;
    }
    return japanese.isEmpty() ? QString() : japanese.front();
  }();
  return family;
}

QFont LyricFont(const QString& Face) {
  QStringList families;
  if (!Face.isEmpty()) families.append(Face);
  const QString japanese = LyricJapaneseFontFamily();
  if (!japanese.isEmpty() && !families.contains(japanese)) families.append(japanese);
  QFont font;
  if (!families.isEmpty()) font.setFamilies(families);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}
