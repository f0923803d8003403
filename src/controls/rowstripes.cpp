/*
 * Chooses row colours: the active state comes before the stripe.
 */
#include "controls/rowstripes.h"

#include "persistence/colorbgr.h"

TStripeColors StripeColors(int Index, bool Active) {
  if (Active) return {ColorFromBGR(kStripeActiveBGR), QColor(Qt::white)};
  // Comparing with 0 also counts negative odd indexes as odd: -1 % 2 is -1.
  return {ColorFromBGR(Index % 2 != 0 ? kStripeOddBGR : kStripeEvenBGR), QColor(Qt::black)};
}
