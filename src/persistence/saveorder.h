#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The order of the saves of one stored file. A save made aside writes values
// taken earlier than a save made at once after it: without an order between
// them the older values could land last, and the file would go back. Every
// whole-file save goes through here (SaveWholeFile takes its ticket at the
// call), so the order belongs to the file, whichever window, worker or
// import asks.

// A place in that order, taken where the values to save are taken (for a save
// made aside: on the thread that owns them, before the worker starts). Every
// ticket is later than every ticket taken before it, for any file. Copies
// share one place, given up when the last copy goes. Any thread.
class TSaveTicket {
 public:
  // None: RunInOrder refuses it.
  TSaveTicket() = default;
  explicit TSaveTicket(const QString& FileName);

  bool IsNull() const { return !FPlace; }
  QString FileName() const;
  quint64 Number() const;

 private:
  friend bool RunInOrder(const TSaveTicket& Ticket, const std::function<void()>& Write);
  struct TPlace;
  std::shared_ptr<const TPlace> FPlace;
};

// Runs Write, which writes Ticket's file, in the file's order: never while
// another save of that file runs, and not at all once a save with a later
// ticket has written the file (false then). A Write that returns marks the
// file written at Ticket; one that throws leaves the mark as it was, and its
// exception goes on to the caller. A null ticket is a programming error
// (std::logic_error). Any thread; a caller waits while another save of the
// same file writes.
bool RunInOrder(const TSaveTicket& Ticket, const std::function<void()>& Write);

// What a stored file holds as far as the object that saves it knows: a save
// with nothing changed leaves the file and its time alone. Kept true when
// that object's saves made aside end after later ones: the bytes are known
// again only once the last save asked has ended. Owner's thread only,
// except Write.
class TKnownFileBytes {
 public:
  // One save asked: its ticket and the bytes known when it was asked (empty
  // when none are known).
  struct TSave {
    TSaveTicket Ticket;
    QByteArray Known;
  };
  enum class TOutcome { Written, Unchanged, Superseded };

  // The file's bytes as just read, or empty when they are not known; the
  // ends of saves asked before are of no account any more.
  void Read(QByteArray Bytes);
  const QByteArray& Bytes() const { return FBytes; }

  // A save of FileName asked now: until it ends, nothing is known.
  TSave Ask(const QString& FileName);
  // Writes Bytes in the file's order unless they are what was known when the
  // save was asked and the file is still there. EFileError when it cannot be
  // written; the old file then stays. Any thread.
  static TOutcome Write(const TSave& Save, const QByteArray& Bytes);
  // The save has ended with Outcome, having made Bytes. True when it was the
  // last one asked: the file's bytes are known again. A save that failed
  // needs no end: nothing is known until a later one ends.
  bool Ended(const TSave& Save, TOutcome Outcome, QByteArray Bytes);

  // Ask, Write and Ended at once, for a save made on the owner's thread.
  // True when it wrote; EFileError as Write.
  bool SaveHere(const QString& FileName, QByteArray Bytes);

 private:
  QByteArray FBytes;
  quint64 FLastAsked = 0;
};
