#pragma once

#include <memory>

#include "explorer/ui/explorerlistview.h"

class TAliasManager;

// The plain view: report rows; a drag carries the entry's file itself.
class TExplorerListViewNormal : public TExplorerListView<TExplorerFileNormalItem> {
  Q_OBJECT
 public:
  explicit TExplorerListViewNormal(QWidget* AOwner = nullptr);
  TExplorerStyle Style() const override { return TExplorerStyle::esNormal; }
};

// The alias view: report rows; a drag carries the entry's ".object" file.
class TExplorerListViewAlias : public TExplorerListView<TExplorerFileAliasItem> {
  Q_OBJECT
 public:
  explicit TExplorerListViewAlias(QWidget* AOwner = nullptr);
  TExplorerStyle Style() const override { return TExplorerStyle::esAlias; }
};

// The sound view: report rows; a drag carries a sound object made from the
// entry's settings, written only once the drag starts.
class TExplorerListViewSound : public TExplorerListView<TExplorerFileSoundItem> {
  Q_OBJECT
 public:
  explicit TExplorerListViewSound(QWidget* AOwner = nullptr);
  TExplorerStyle Style() const override { return TExplorerStyle::esSound; }
  // The writer the drag uses; GAliasManager unless set.
  void SetAliasManager(TAliasManager* Manager) { FAliasManager = Manager; }

 protected:
  void DragRequest(QStringList& FileNames) override;
  // Writes the alias file; a sound without length gives none, and no drag.
  void DragStarting() override;

 private:
  TAliasManager* FAliasManager = nullptr;
};

// The view of a style: 1 picture, 2 sound, 3 alias, any other value plain.
std::unique_ptr<TExplorerListViewBase> CreateExplorerListView(int Style, QWidget* AOwner = nullptr);
