#pragma once
// The engine's sound output as the service table holds it. The runtime's audio service implements
// it; sounds and music streams reach the whole service through the runtime's audio access.

class AudioService {
 public:
  virtual ~AudioService() = default;

  // True while sound is off: sounds and music load and play nothing.
  virtual bool isSoundOff() const = 0;
};
