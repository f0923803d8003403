/*
 * Assembles MIDI files in memory from nested pieces: events start with a delta time, a track is
 * events joined with +, and File wraps each track in a chunk behind the header. Lengths and the
 * track count are computed from the data. Nothing adds an end-of-track event, so a caller who
 * wants one appends EndOfTrack.
 */
#pragma once

// Builds small Standard MIDI Files byte by byte for the reader tests.
#include <QByteArray>
#include <QList>
#include <initializer_list>

namespace smf {

// Takes ints so that callers can pass computed values without narrowing errors; only the low 8
// bits of each survive.
inline QByteArray Bytes(std::initializer_list<int> Values) {
  QByteArray bytes;
  for (int value : Values) bytes.append(char(value));
  return bytes;
}

// Seven bits per byte, highest group first, with the top bit set on all but the last: 480 becomes
// 83 60 hex, and 0 still yields one byte.
inline QByteArray VarLen(quint32 Value) {
  QByteArray bytes(1, char(Value & 0x7F));
  while (Value >>= 7) bytes.prepend(char((Value & 0x7F) | 0x80));
  return bytes;
}
inline QByteArray BE16(quint16 Value) { return Bytes({Value >> 8, Value & 0xFF}); }
inline QByteArray BE32(quint32 Value) { return BE16(quint16(Value >> 16)) + BE16(quint16(Value & 0xFFFF)); }

inline QByteArray On(quint32 Delta, int Key, int Velocity, int Channel = 0) {
  return VarLen(Delta) + Bytes({0x90 | Channel, Key, Velocity});
}
inline QByteArray Off(quint32 Delta, int Key, int Channel = 0) {
  return VarLen(Delta) + Bytes({0x80 | Channel, Key, 64});
}
inline QByteArray Meta(quint32 Delta, int Type, const QByteArray& Data) {
  return VarLen(Delta) + Bytes({0xFF, Type}) + VarLen(quint32(Data.size())) + Data;
}
inline QByteArray Lyric(quint32 Delta, const QByteArray& Text) { return Meta(Delta, 0x05, Text); }
inline QByteArray Name(quint32 Delta, const QByteArray& Text) { return Meta(Delta, 0x03, Text); }
// The tempo takes three bytes, so it must stay below 2^24: 500000 gives 07 A1 20 hex.
inline QByteArray Tempo(quint32 Delta, quint32 Microseconds) {
  return Meta(Delta, 0x51,
              Bytes({int(Microseconds >> 16), int((Microseconds >> 8) & 0xFF), int(Microseconds & 0xFF)}));
}
inline QByteArray EndOfTrack(quint32 Delta = 0) { return Meta(Delta, 0x2F, QByteArray()); }

inline QByteArray Chunk(const char* Id, const QByteArray& Data) {
  return QByteArray(Id, 4) + BE32(quint32(Data.size())) + Data;
}
inline QByteArray Header(int Format, int Tracks, int Division) {
  return Chunk("MThd", BE16(quint16(Format)) + BE16(quint16(Tracks)) + BE16(quint16(Division)));
}
// A whole file: header and one "MTrk" chunk per track.
inline QByteArray File(int Division, const QList<QByteArray>& Tracks, int Format = 1) {
  QByteArray bytes = Header(Format, int(Tracks.size()), Division);
  for (const QByteArray& track : Tracks) bytes += Chunk("MTrk", track);
  return bytes;
}

}  // namespace smf
