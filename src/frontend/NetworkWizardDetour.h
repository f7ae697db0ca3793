#pragma once
// An action that needs the network set up, taken through the network wizard while it is not: the
// screen of the action opens the wizard in its place and, once it is on top again, goes on with
// the action when the wizard was finished (the network is set up now), or stays as it was when the
// wizard was cancelled. The player does not have to ask again for what he asked for.
//
//   if (takeClick(uploadButton) || detour.isBackSetUp())
//     if (detour.isSetUpOrDetour()) pushScreen(new ContextUploadScores);

class NetworkWizardDetour {
 public:
  // True when the network is set up. Otherwise the wizard is pushed, the detour is remembered,
  // and false.
  bool isSetUpOrDetour();
  // True once, on the screen's first tick back from a detour after which the network is set up;
  // false on every other tick. The screen ticks only on top, so this is the tick after the wizard's
  // last page closed.
  bool isBackSetUp();
  // The wizard is open in place of the action.
  bool isAway() const { return bAway; }

 private:
  bool bAway = false;
};
