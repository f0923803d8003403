#pragma once

#include <QString>
#include <QStringList>

// Alias texts the tools' sending tests expect, as the editor reads them.

// Lines with CR LF after each, as alias text ends them.
inline QString CrlfText(const QStringList& Items) {
  return Items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The placement items of a drawing section, all at zero: position, centre
// and rotation about the three axes.
inline QStringList ZeroPlacementLines() {
  return {"X=0.00",     "Y=0.00",       "Z=0.00",       "中心X=0.00",  "中心Y=0.00",
          "中心Z=0.00", "X軸回転=0.00", "Y軸回転=0.00", "Z軸回転=0.00"};
}

// Object 0 as a tool's picture goes in before its filters: layer 2, frames
// 30 to 110, the video file File (the base file the filters draw over)
// shown unmoved at full size.
inline QString BaseVideoObject(const QString& File) {
  return CrlfText(QStringList{"[0]", "layer=2", "frame=30,110", "[0.0]", "effect.name=動画ファイル",
                              "再生位置=0.000,33333.300,再生範囲,0", "再生速度=100.00", "ファイル=" + File,
                              "トラック=0", "ループ再生=0", "音声付き=0", "YUV=", "[0.1]",
                              "effect.name=映像再生"} +
                  ZeroPlacementLines() + QStringList{"拡大率=100.000", "縦横比=0.000", "透明度=0.00"});
}
