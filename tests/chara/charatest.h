#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

// Expected file and alias texts: every line followed by CR LF.
inline QByteArray Lines(std::initializer_list<const char*> Items) {
  QByteArray text;
  for (const char* line : Items) text += QByteArray(line) + "\r\n";
  return text;
}

inline const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

#include <QFile>
#include <QTemporaryDir>

#include "chara/psd/psdtreebuilder.h"

// A 400 by 600 character with three elements of two parts each (their order
// is that of the derivation: found walking the tree backwards) and a body.
inline psdtest::Document ThreeElementDocument() {
  using namespace psdtest;
  Document d = TreeDocument({Group("Eyes", {Leaf("*Open"), Leaf("*Closed", true)}),
                             Group("Mouth", {Leaf("*A"), Leaf("*I", true)}),
                             Group("Brows", {Leaf("*Up"), Leaf("*Down", true)}), Leaf("Body")});
  d.Width = 400;
  d.Height = 600;
  return d;
}

// A 200 by 100 picture: red on the left half, blue on the right.
inline psdtest::Document RedBlueDocument() {
  using namespace psdtest;
  Document d;
  d.Width = 200;
  d.Height = 100;
  d.Layers = {SolidLayer("!red", 0, 0, 100, 100, 255, 0, 0),
              SolidLayer("!blue", 100, 0, 200, 100, 0, 0, 255)};
  return d;
}

// Writes Document as Name in Dir and returns its path.
inline QString WritePsd(const QTemporaryDir& Dir, const QString& Name, const psdtest::Document& Document) {
  const QString path = Dir.filePath(Name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(psdtest::Write(Document));
  return path;
}
