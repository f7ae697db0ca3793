/*
 * Lists career statistics as rows of label and value. A table pairs each row's height and text key
 * with a function that formats its value; the constructor loads one copy of the career record and
 * runs every row through it. The public formatters turn raw numbers into times, large totals and
 * percentages, and hold damaged or empty input to something printable.
 */
#include "career/ContextCareerStatistics.h"

#include <cmath>
#include <limits>

#include "core/TextFormat.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "player/Stats.h"
#include "render/Global.h"
#include "render/TextLabel.h"
#include "runtime/ProfileManager.h"

namespace {

constexpr UColor LABEL_COLOUR{0xffff8080u};
constexpr UColor VALUE_COLOUR{0xffffffffu};
// The label and the value stand this far either side of the row's x.
constexpr float ROW_GAP = 5.0f;
constexpr std::int32_t BILLION = 1000000000;

// One row: its y, its label and its value as read from the record.
struct Row {
  float y;
  std::int32_t label;
  // A plain function pointer, so the lambdas in the table must not capture anything; all they need
  // comes from the record passed in.
  UString (*value)(const Stats&);
};

UString count(std::int32_t n) { return formatNumber(n); }

// The rows stand 30 apart from 150 down to -150. Nothing computes the heights, so an inserted row
// means adjusting its neighbours by hand.
const Row ROWS[] = {
    {150.0f, STATSCORE,
     [](const Stats& s) { return ContextCareerStatistics::formatBigCount(s.score, s.scoreBillions); }},
    {120.0f, STATPLAYTIME, [](const Stats& s) { return ContextCareerStatistics::formatFlightTime(s.playTime); }},
    {90.0f, STATMISSIONSFLOWN, [](const Stats& s) { return count(s.missionsFlown); }},
    {60.0f, STATMISSIONSCOMPLETED, [](const Stats& s) { return count(s.missionsCompleted); }},
    {30.0f, STATMISSILESFIRED, [](const Stats& s) { return count(s.missilesUsed); }},
    {0.0f, STATLIVESLOST, [](const Stats& s) { return count(s.livesLost); }},
    {-30.0f, STATSHOTACCURACY,
     [](const Stats& s) { return ContextCareerStatistics::formatPercentage(s.shotsImpacted, s.shotsFired); }},
    {-60.0f, STATPOWERUPSCOLLECTED,
     [](const Stats& s) { return ContextCareerStatistics::formatPercentage(s.powerupsCollected, s.powerupsSpawned); }},
    {-90.0f, STATFOODCOLLECTED,
     [](const Stats& s) { return ContextCareerStatistics::formatPercentage(s.foodCollected, s.foodSpawned); }},
    {-120.0f, STATCOINSCOLLECTED,
     [](const Stats& s) { return ContextCareerStatistics::formatPercentage(s.coinsCollected, s.coinsSpawned); }},
    {-150.0f, STATKILLRATIO,
     [](const Stats& s) { return ContextCareerStatistics::formatPercentage(s.enemiesKilled, s.enemiesSpawned); }},
};

}  // namespace

ContextCareerStatistics::ContextCareerStatistics() : OptionsPage(text(CAREERSTATISTICS)) {
  addBackItem();
  // The rows read this local copy, which is gone when the constructor ends; the labels are built
  // from finished texts.
  Stats career;
  const ProfileManager::StatsImage image = global->profileManager->getCareerStatsImage();
  career.load(image.data());
  for (const Row& row : ROWS) addRow(Vector3f(0.0f, row.y, 0.0f), text(row.label), row.value(career));
}

void ContextCareerStatistics::addRow(const Vector3f& position, const UString& label, const UString& value) {
  const ReadingOrderLayout& layout = sharedState().readingOrderLayout;
  // The sign flips the offset for the mirrored layout: the label stands at -5 normally and at +5
  // when the sign is -1, with the value opposite. The alignment flags come from the same layout,
  // so both texts run away from the row's x.
  auto* labelText =
      new TextLabel(position + Vector3f(-ROW_GAP * layout.layoutSignF, 0.0f, 0.0f), label, &fontMedium(), LABEL_COLOUR);
  labelText->flags = layout.alignMiddleEnd;
  labelText->bShadow = false;
  addChild(labelText);
  auto* valueText =
      new TextLabel(position + Vector3f(ROW_GAP * layout.layoutSignF, 0.0f, 0.0f), value, &fontMedium(), VALUE_COLOUR);
  valueText->flags = layout.alignMiddleStart;
  valueText->bShadow = false;
  addChild(valueText);
}

UString ContextCareerStatistics::formatFlightTime(double seconds) {
  constexpr double LONGEST = std::numeric_limits<std::int32_t>::max();
  // The limits are applied before the cast because converting a double outside the int32 range is
  // undefined behaviour.
  const double held = std::isnan(seconds) ? 0.0 : std::fmin(std::fmax(seconds, 0.0), LONGEST);
  const auto s = static_cast<std::int32_t>(held);
  // 3725 seconds give 01:02:05, and 360000 give 100:00:00, as %02d sets only a minimum width.
  return formatString(u"%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
}

UString ContextCareerStatistics::formatBigCount(std::int32_t low, std::int32_t high) {
  if (high == 0) return formatNumber(low);
  // The record carries out of low only above a thousand million, so low may hold exactly one.
  const auto carried = static_cast<std::int32_t>(static_cast<std::int64_t>(high) + low / BILLION);
  // The nine digits of the rest, with their separators, are those of 1,xxx,xxx,xxx after the "1".
  return formatNumber(carried) + formatNumber(low % BILLION + BILLION).substr(1);
}

UString ContextCareerStatistics::formatPercentage(std::int32_t numerator, std::int32_t denominator) {
  float value = 0.0f;
  // Converting before dividing avoids integer division, which would drop the fraction: 1 of 3
  // gives 33.33%. The guard keeps a career with nothing fired or spawned from dividing by zero.
  if (denominator > 0) value = 100.0f * static_cast<float>(numerator) / static_cast<float>(denominator);
  return formatString(u"%.2lf%%", static_cast<double>(value));
}
