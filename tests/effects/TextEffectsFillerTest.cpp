// The effects seam as the program fills it: game code's message lines and speech bubbles are the
// effects' own, driven through the seam's entries.

#include <gtest/gtest.h>

#include <memory>

#include "TextEffectsTest.h"
#include "effects/Messenger.h"
#include "effects/SpeechBubble.h"
#include "player/GameEffects.h"

namespace {

using TextEffectsFillerTest = TextEffectsTest;

TEST_F(TextEffectsFillerTest, MessageLinesAndBubblesAreTheEffectsOwn) {
  GameEffects& effects = GameEffects::get(u"test");

  // The two flags are given different values, so a seam that swapped them would fail the checks on
  // bAnimated and bRemoveWhenEmpty below.
  std::unique_ptr<XafBase> line(effects.makeMessenger(font.get(), Vector3f(0.0f, 50.0f, 0.0f), true, false));
  // The seam hands back a base pointer; the cast yields null for any other type, and the assertion
  // then stops the test before the fields are read.
  auto* messenger = dynamic_cast<Messenger*>(line.get());
  ASSERT_NE(nullptr, messenger);
  EXPECT_EQ(font.get(), messenger->pFont);
  EXPECT_EQ(Vector3f(0.0f, 50.0f, 0.0f), messenger->position);
  EXPECT_TRUE(messenger->bAnimated);
  EXPECT_FALSE(messenger->bRemoveWhenEmpty);
  effects.setMessengerText(*line, u"abc", 2.0);
  EXPECT_NE(nullptr, line->firstChild);
  // Empty text must leave the line without children, whatever time comes with it.
  effects.setMessengerText(*line, u"", 2.0);
  EXPECT_EQ(nullptr, line->firstChild);

  std::unique_ptr<Renderable> bubble(effects.makeSpeechBubble(1, false));
  auto* speech = dynamic_cast<SpeechBubble*>(bubble.get());
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(1, speech->style);
  EXPECT_FALSE(speech->bRemoveWhenDone);
  // With a time of 0 the duration comes from the text: 40 letters give 4.0 s.
  effects.setSpeechBubbleText(*bubble, UString(40, u'a'), 0.0);
  EXPECT_DOUBLE_EQ(4.0, speech->timeLeft);
  // A time above 0 is taken as given and replaces the 4.0 s still left.
  effects.setSpeechBubbleText(*bubble, u"hi", 1.5);
  EXPECT_DOUBLE_EQ(1.5, speech->timeLeft);
  std::unique_ptr<Renderable> shortLived(effects.makeSpeechBubble(0, true));
  // The reference cast throws std::bad_cast on a wrong type, so no null check is needed.
  EXPECT_TRUE(dynamic_cast<SpeechBubble&>(*shortLived).bRemoveWhenDone);
}

}  // namespace
