#pragma once
// The career statistics page of the career menu: eleven rows read once from the current profile's
// career record when the page is built (score, flight time, missions, missiles, lives and five
// ratios), each a label in red ending at the row's x and a white value starting there, mirrored
// for a right-to-left language. Back closes it; it shows a snapshot and never updates.
//
//   global->contextManager->push(new ContextCareerStatistics);

#include <cstdint>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "frontend/OptionsPage.h"

class ContextCareerStatistics : public OptionsPage {
 public:
  // The title, Back and the eleven rows from the current profile's career statistics.
  ContextCareerStatistics();

  // Two medium-font labels without shadow that meet at the position: the label text before it in
  // reading order, the value after it, each 5 units away.
  void addRow(const Vector3f& position, const UString& label, const UString& value);

  // --- the value texts ---
  // "hh:mm:ss" of the whole seconds; the hours grow past two digits. Seconds that are not a
  // number or lie outside 0 to 2^31 - 1 (a damaged profile) are held to that range.
  static UString formatFlightTime(double seconds);
  // high thousand millions and low, with the language's thousands separator: low alone when high
  // is 0, else high (with whatever of low reaches a thousand million carried into it) and the rest
  // of low as nine digits.
  static UString formatBigCount(std::int32_t low, std::int32_t high);
  // 100 × numerator / denominator in single precision as "%.2lf%%"; 0.00% for a denominator of 0
  // or less.
  static UString formatPercentage(std::int32_t numerator, std::int32_t denominator);
};
