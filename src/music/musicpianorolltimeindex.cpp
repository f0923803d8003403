/*
 * Answers which spans meet a time range by keeping them sorted by start beside a binary tree of
 * latest ends. Build drops spans with a NaN bound, sorts the rest and fills the tree upwards from
 * its leaves. Find turns the range's end into a count of candidates, and Collect walks down the
 * tree, skipping subtrees that end too early.
 */
#include "music/musicpianorolltimeindex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

void TMusicPianoRollTimeIndex::Clear() {
  FEntryCount = 0;
  FFrom.clear();
  FTo.clear();
  FEntry.clear();
  FLatest.clear();
  FLeafBase = 1;
}

void TMusicPianoRollTimeIndex::Build(const std::vector<TSpan>& Spans) {
  Clear();
  FEntryCount = int(Spans.size());
  std::vector<int> order;
  order.reserve(Spans.size());
  for (int i = 0; i < FEntryCount; ++i)
    if (!std::isnan(Spans[size_t(i)].From) && !std::isnan(Spans[size_t(i)].To)) order.push_back(i);
  // Ties keep entry order, so that equal inputs give equal indexes.
  std::stable_sort(order.begin(), order.end(),
                   [&](int A, int B) { return Spans[size_t(A)].From < Spans[size_t(B)].From; });
  const size_t n = order.size();
  FFrom.reserve(n);
  FTo.reserve(n);
  FEntry = order;
  for (int entry : order) {
    FFrom.push_back(Spans[size_t(entry)].From);
    FTo.push_back(Spans[size_t(entry)].To);
  }
  while (size_t(FLeafBase) < n) FLeafBase *= 2;
  // The tree is heap-shaped: node 1 is the root, node k has children 2k and 2k + 1, and slot 0 is
  // unused. Five spans give FLeafBase 8 and 16 slots; leaves 13 to 15 stay at minus infinity.
  FLatest.assign(size_t(FLeafBase) * 2, -std::numeric_limits<double>::infinity());
  for (size_t i = 0; i < n; ++i) FLatest[size_t(FLeafBase) + i] = FTo[i];
  for (int node = FLeafBase - 1; node >= 1; --node)
    FLatest[size_t(node)] = std::max(FLatest[size_t(node) * 2], FLatest[size_t(node) * 2 + 1]);
}

void TMusicPianoRollTimeIndex::Find(double From, double To, std::vector<int>& Result) const {
  if (std::isnan(From) || std::isnan(To) || From > To || FFrom.empty()) return;
  // Only spans starting at or before To can meet the range; of those, the
  // tree leads to the ones ending at or after From.
  const int count = int(std::upper_bound(FFrom.begin(), FFrom.end(), To) - FFrom.begin());
  if (count == 0) return;
  const size_t first = Result.size();
  Collect(1, 0, FLeafBase - 1, count, From, Result);
  // Collect visits leaves in start order, so only the part appended here is sorted; the caller's
  // earlier results keep their places.
  std::sort(Result.begin() + std::ptrdiff_t(first), Result.end());
}

void TMusicPianoRollTimeIndex::Collect(int Node, int NodeFirst, int NodeLast, int Count, double From,
                                       std::vector<int>& Result) const {
  // The Count test also keeps padding leaves out of FEntry, even when From is minus infinity.
  if (NodeFirst >= Count || FLatest[size_t(Node)] < From) return;
  if (NodeFirst == NodeLast) {
    Result.push_back(FEntry[size_t(NodeFirst)]);
    return;
  }
  const int middle = NodeFirst + (NodeLast - NodeFirst) / 2;
  Collect(Node * 2, NodeFirst, middle, Count, From, Result);
  Collect(Node * 2 + 1, middle + 1, NodeLast, Count, From, Result);
}
