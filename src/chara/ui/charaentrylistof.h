#pragma once

#include <QString>

#include "chara/ui/charaentrylistview.h"

// The entry list view over one stored list type: the typed glue between the
// shared operations and TList (TRTTIPersistentIniList<TItem>), whose items
// are named thumbnail cut-outs. The list is not owned.
template <typename TList, typename TItem>
class TCharaEntryListOf : public TCharaEntryListView {
 public:
  using TCharaEntryListView::TCharaEntryListView;

  // Entry Index; null outside the list or without one.
  TItem* Entry(int Index) const {
    return FList && Index >= 0 && Index < FList->Count() ? FList->Items(Index) : nullptr;
  }
  void SaveList() override {
    if (FList) FList->SaveToFile();
  }
  bool HasList() const override { return FList != nullptr; }

 protected:
  TList* List() const { return FList; }
  void SetList(TList* Value) { FList = Value; }

  bool HasEntry(int Index) const override { return Entry(Index) != nullptr; }
  void SetEntryName(int Index, const QString& Name) override { Entry(Index)->SetName(Name); }
  int EntryCount() const override { return FList ? FList->Count() : 0; }
  QString EntryName(int Index) const override { return Entry(Index)->Name(); }
  void NewEntry(int Index) override {
    if (Index == EntryCount())
      FList->AddNew();
    else
      FList->InsertNew(Index);
  }
  void CopyEntry(int From, int To) override {
    const TItem* source = Entry(From);
    TItem* copy = FList->InsertNew(To);
    copy->Assign(source);
    copy->SetName(source->Name() + QStringLiteral("(コピー)"));
  }
  void DeleteEntry(int Index) override { FList->Delete(Index); }
  ThumbnailScaleItem* ScaleItem(int Index) const override { return Entry(Index); }

 private:
  TList* FList = nullptr;
};
