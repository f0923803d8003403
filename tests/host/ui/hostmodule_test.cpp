/*
 * Creates and frees the process-wide objects and checks which data folder they work in.
 * CreateModuleObjects settles the folder and makes the registry and the alias writer; calling it
 * again keeps the ones in place, and FreeModuleObjects empties both references.
 */
#include "host/ui/hostmodule.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "host/alias/aliasmanager.h"
#include "host/ui/bootmanager.h"
#include "host/ui/formtoolbar.h"
#include "persistence/appfolder.h"
#include "support/testdatafolder.h"

namespace {

// Module start-up chooses the data folder; nothing made later chooses again,
// so a folder in place stays the one every object uses.
TEST(ModuleStartUp, ChoosesTheDataFolderThatLaterObjectsKeep) {
  TTestDataFolder folder;
  SetAppFolderRoot(QString());
  CreateModuleObjects();
  const QString root = AppFolderRoot();
  EXPECT_TRUE(root.startsWith(folder.Home() + u'/')) << root.toStdString();
  EXPECT_TRUE(root.endsWith(QStringLiteral("/Plenvik/"))) << root.toStdString();
  EXPECT_EQ(GAliasManager->FileName(), root + QStringLiteral("Temp/Temp.object"));

  SetAppFolderRoot(QStringLiteral("Elsewhere"));
  // Read back instead of using the literal, since the stored root has to end in a slash for file
  // names to be appended to it.
  const QString elsewhere = AppFolderRoot();
  ASSERT_NE(elsewhere, root);
  TAliasManager writer;
  EXPECT_EQ(AppFolderRoot(), elsewhere) << "the alias writer";
  EXPECT_EQ(writer.FileName(), elsewhere + QStringLiteral("Temp/Temp.object"));
  QPointer<TFormToolBar> bar = new TFormToolBar;
  EXPECT_EQ(AppFolderRoot(), elsewhere) << "the tool bar";
  delete bar.data();
  FreeModuleObjects();
}

TEST(ModuleStartUp, MakesTheProcessObjectsOnceAndFreesThem) {
  TTestDataFolder folder;
  CreateModuleObjects();
  TBootManager* registry = GBootManager.get();
  TAliasManager* writer = GAliasManager.get();
  ASSERT_NE(registry, nullptr);
  ASSERT_NE(writer, nullptr);
  // The pointers taken above must stay valid, so a second call may not replace the objects.
  CreateModuleObjects();
  EXPECT_EQ(GBootManager.get(), registry);
  EXPECT_EQ(GAliasManager.get(), writer);
  FreeModuleObjects();
  EXPECT_FALSE(GBootManager);
  EXPECT_FALSE(GAliasManager);
  // Freeing again with nothing left must do no harm.
  FreeModuleObjects();
}

}  // namespace
