#pragma once

#include <vector>

// Finds the entries of a list whose time span meets a time range without
// looking at the others: the spans sorted by start, with a tree of the
// latest end over every run of them. A frame of a long song asks for the
// few notes on screen; a long note that started far back is still found.
class TMusicPianoRollTimeIndex {
 public:
  struct TSpan {
    double From = 0;  // From <= To
    double To = 0;
  };

  // Replaces the index by one of Spans, entry i being Spans[i]. A span with a
  // bound that is not a number is left out: no range meets it.
  void Build(const std::vector<TSpan>& Spans);
  void Clear();
  // The number of entries Build was given.
  int EntryCount() const { return FEntryCount; }

  // Appends to Result, in ascending entry order, every entry whose span
  // meets From..To (both included). Nothing when From > To or either is not
  // a number.
  void Find(double From, double To, std::vector<int>& Result) const;

 private:
  void Collect(int Node, int NodeFirst, int NodeLast, int Count, double From, std::vector<int>& Result) const;

  int FEntryCount = 0;
  std::vector<double> FFrom;    // span starts, ascending
  std::vector<double> FTo;      // ends, in the same order
  std::vector<int> FEntry;      // entry numbers, in the same order
  std::vector<double> FLatest;  // tree: latest end below each node (leaves from FLeafBase)
  int FLeafBase = 1;
};
