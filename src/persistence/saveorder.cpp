#include "persistence/saveorder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "persistence/textfile.h"

namespace {

// The saves of one file: one writes at a time, and the ticket of the last
// one written keeps older ones out.
struct TFileOrder {
  std::mutex Writing;
  quint64 Written = 0;  // under Writing
  int Tickets = 0;      // under the registry's lock
};

// A file's order lives while tickets for it do, so a program that saves
// thousands of thumbnails keeps no record of each. Ticket numbers count on
// across every file, so an order made again for a file can only hold later
// tickets than any it had before.
struct TRegistry {
  std::mutex Lock;
  quint64 Last = 0;
  QHash<QString, std::shared_ptr<TFileOrder>> Files;
};

TRegistry& Registry() {
  // Never freed: a ticket may be given up by a thread still running at exit.
  static TRegistry* registry = new TRegistry;
  return *registry;
}

// One spelling per file: "a/../Scene.ini" and a relative name order with the
// absolute one.
QString KeyOf(const QString& FileName) { return QDir::cleanPath(QFileInfo(FileName).absoluteFilePath()); }

}  // namespace

struct TSaveTicket::TPlace {
  QString FileName;
  QString Key;
  quint64 Number = 0;
  std::shared_ptr<TFileOrder> Order;

  ~TPlace() {
    TRegistry& registry = Registry();
    const std::lock_guard lock(registry.Lock);
    if (--Order->Tickets > 0) return;
    const auto found = registry.Files.constFind(Key);
    if (found != registry.Files.constEnd() && *found == Order) registry.Files.erase(found);
  }
};

TSaveTicket::TSaveTicket(const QString& FileName) {
  auto place = std::make_shared<TPlace>();
  place->FileName = FileName;
  place->Key = KeyOf(FileName);
  TRegistry& registry = Registry();
  const std::lock_guard lock(registry.Lock);
  std::shared_ptr<TFileOrder>& order = registry.Files[place->Key];
  if (!order) order = std::make_shared<TFileOrder>();
  ++order->Tickets;
  place->Order = order;
  place->Number = ++registry.Last;
  FPlace = std::move(place);
}

QString TSaveTicket::FileName() const { return FPlace ? FPlace->FileName : QString(); }

quint64 TSaveTicket::Number() const { return FPlace ? FPlace->Number : 0; }

bool RunInOrder(const TSaveTicket& Ticket, const std::function<void()>& Write) {
  if (!Ticket.FPlace) throw std::logic_error("RunInOrder: a save without a ticket");
  TFileOrder& order = *Ticket.FPlace->Order;
  const std::lock_guard lock(order.Writing);
  // A save asked later has written the file: these values are older.
  if (Ticket.Number() < order.Written) return false;
  Write();
  order.Written = Ticket.Number();
  return true;
}

void TKnownFileBytes::Read(QByteArray Bytes) {
  FBytes = std::move(Bytes);
  FLastAsked = 0;
}

TKnownFileBytes::TSave TKnownFileBytes::Ask(const QString& FileName) {
  TSave save{TSaveTicket(FileName), std::exchange(FBytes, QByteArray())};
  FLastAsked = save.Ticket.Number();
  return save;
}

TKnownFileBytes::TOutcome TKnownFileBytes::Write(const TSave& Save, const QByteArray& Bytes) {
  // Known bytes mean that every save asked before had ended when this one
  // was asked: the file held them then, and any save since is a later one.
  if (!Save.Known.isEmpty() && Bytes == Save.Known && QFileInfo::exists(Save.Ticket.FileName()))
    return TOutcome::Unchanged;
  return SaveWholeFileInOrder(Save.Ticket, Bytes) ? TOutcome::Written : TOutcome::Superseded;
}

bool TKnownFileBytes::Ended(const TSave& Save, TOutcome Outcome, QByteArray Bytes) {
  // A save asked since holds later values; its end tells what the file holds.
  if (Save.Ticket.Number() != FLastAsked) return false;
  switch (Outcome) {
    case TOutcome::Written:
      FBytes = std::move(Bytes);
      return true;
    case TOutcome::Unchanged:
      FBytes = Save.Known;
      return true;
    case TOutcome::Superseded:
      break;
  }
  return false;
}

bool TKnownFileBytes::SaveHere(const QString& FileName, QByteArray Bytes) {
  const TSave save = Ask(FileName);
  const TOutcome outcome = Write(save, Bytes);
  Ended(save, outcome, std::move(Bytes));
  return outcome == TOutcome::Written;
}
