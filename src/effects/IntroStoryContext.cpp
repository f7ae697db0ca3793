/*
 * Runs a timed sequence of child elements from one clock. Each tick compares the frame's step with
 * the cue times, and a cue that falls due builds its text, logo or scroll and hands it to the
 * child list. The timed pieces carry their own lifetimes and fades, so the context keeps no
 * pointer to them. The covering overlay belongs to the global context manager and is looked up
 * each time it is needed.
 */
#include "effects/IntroStoryContext.h"

#include "core/Logger.h"
#include "frontend/ContextScrollText.h"
#include "frontend/TitleLogo.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "render/ScreenTransition.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
constexpr UColor NOTICE_COLOUR{0xc0ffffffu};
// The legal notice stands this far above the bottom edge.
constexpr std::int32_t NOTICE_LIFT = 10;

// The story's paragraphs, each a run of text keys, with an empty line before each.
struct Paragraph {
  // Both ends are inclusive. rollStory steps the key by one, so the keys between them must have
  // consecutive values.
  std::int32_t first;
  std::int32_t last;
};
constexpr Paragraph STORY[] = {
    {INTRO21, INTRO25}, {INTRO31, INTRO35}, {INTRO41, INTRO46}, {INTRO51, INTRO54}, {INTRO61, INTRO65},
};

Context* makeIntroStory() { return new IntroStoryContext; }
const ScreenRegistry::Filler introStory(ScreenRegistry::INTRO_STORY, &makeIntroStory);

// Yields an empty string while no language table is loaded, so the elements can still be built.
UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

std::int32_t screenHeight() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480; }

// Null while there is no context manager; both callers test for that.
ScreenTransition* transition() {
  return global && global->contextManager ? global->contextManager->transitionOverlay : nullptr;
}

}  // namespace

IntroStoryContext::IntroStoryContext() {
  bAutoDelete = true;
  bSkippable = true;
  bShowPointer = false;
  if (global) underlay = global->backgroundContext;
}

void IntroStoryContext::onActivate(bool) {
  // Setting progress along with the target covers the screen at once. The closing cue sets the
  // target alone, so the overlay still has to move there.
  if (ScreenTransition* cover = transition()) cover->progress = cover->target = 1.0f;
  XAF_LOG(u"Showing the intro story.");
}

void IntroStoryContext::tickContents(double time, double dt) {
  // A frame ending at 2.01 with a step of 0.02 began at 1.99, before the 2.0 cue, so the cue
  // fires; the next frame begins at 2.01 and does not repeat it.
  if (isCueDue(PRESENTS_TIME, time, dt)) showPresents();
  if (isCueDue(TITLE_TIME, time, dt)) showTitle();
  if (isCueDue(STORY_TIME, time, dt)) rollStory();
  if (isCueDue(COVER_TIME, time, dt))
    if (ScreenTransition* cover = transition()) cover->target = 1.0f;
  if (time > END_TIME) bFinished = true;
  // Comes last, so a child added by a cue above is ticked in the same frame.
  XafBase::tick(time, dt);
}

void IntroStoryContext::showPresents() {
  auto* presents = new TextLabel(Vector3f(), text(TKPRESENTS), &fontMedium(), WHITE);
  presents->flags = TEXT_TOP | TEXT_HCENTRE | TEXT_VCENTRE;
  presents->lifetime = 3.0;
  presents->fadeInTime = presents->fadeOutTime = 0.5;
  presents->bShadow = false;
  addChild(presents);
}

void IntroStoryContext::showTitle() {
  auto* logo = new TitleLogo;
  logo->lifetime = 10.0;
  logo->fadeInTime = logo->fadeOutTime = 1.0;
  addChild(logo);

  // The origin is the screen centre with y upwards: a height of 480 gives 10 - 240 = -230.
  const auto noticeY = static_cast<float>(NOTICE_LIFT - screenHeight() / 2);
  auto* notice = new TextLabel(Vector3f(0.0f, noticeY, 0.0f), text(COPYRIGHT), &fontSmall(), NOTICE_COLOUR);
  notice->flags = TEXT_HCENTRE | TEXT_BOTTOM;
  notice->lifetime = 4.0;
  notice->fadeInTime = 1.0;
  notice->fadeOutTime = 0.5;
  notice->bShadow = false;
  addChild(notice);
}

void IntroStoryContext::rollStory() {
  auto* roll = new ContextScrollText;
  roll->addTitle(text(INTRO11));
  for (const Paragraph& paragraph : STORY) {
    roll->addText(UString(), UString());
    for (std::int32_t key = paragraph.first; key <= paragraph.last; ++key) roll->addText(text(key), UString());
  }
  addChild(roll);
}
