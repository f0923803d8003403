#pragma once

// Describes a layer tree top-down, as a painting program shows it, and turns
// it into PSD records (bottom-most first, folders closed by end records).
#include <vector>

#include "psdtestwriter.h"

namespace psdtest {

struct Node {
  QString Name;
  std::vector<Node> Children;
  bool Folder = false;
  bool Hidden = false;
};

inline Node Leaf(const QString& Name, bool Hidden = false) { return Node{Name, {}, false, Hidden}; }
inline Node Group(const QString& Name, std::vector<Node> Children, bool Hidden = false) {
  return Node{Name, std::move(Children), true, Hidden};
}

inline void AppendRecords(const std::vector<Node>& TopDown, std::vector<Layer>& Out) {
  for (auto it = TopDown.rbegin(); it != TopDown.rend(); ++it) {
    Layer l;
    if (it->Folder) {
      Out.push_back(FolderEnd());
      AppendRecords(it->Children, Out);
      l = FolderLayer("", 1);
    } else {
      l = SolidLayer("", 0, 0, 1, 1, 10, 20, 30);
    }
    l.UnicodeName = it->Name;
    l.Name = it->Name.toLatin1();
    l.Flags = it->Hidden ? 2 : 0;
    Out.push_back(l);
  }
}

inline Document TreeDocument(const std::vector<Node>& TopDown) {
  Document d;
  AppendRecords(TopDown, d.Layers);
  return d;
}

}  // namespace psdtest
