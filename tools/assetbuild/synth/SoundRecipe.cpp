/*
 * Reads recipe text into a SoundRecipe, one statement a line. SoundRecipe::parse makes a
 * RecipeReader for each line, which turns words into checked values and throws a SynthError with
 * that line's number. A layer line starts from a default Layer and hands its key=value words to
 * setLayerKey; other statements set one field of the recipe. Rules that span lines, such as length
 * against loop and what a loop's layers may do, are checked after the last line, so statements can
 * stand in any order.
 */
#include "SoundRecipe.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace synth {

namespace {

// Empty parts are kept, so "1,,2" gives three parts and the middle one fails as a number instead
// of vanishing. The result has at least one part, even for empty text.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

// Reads the statements of one recipe, each problem thrown with its line.
class RecipeReader {
 public:
  explicit RecipeReader(int line) : line(line) {}

  [[noreturn]] void fail(const std::string& problem) const {
    throw SynthError("line " + std::to_string(line) + ": " + problem);
  }

  // std::from_chars ignores the locale and stops at the first character it can't use, so end must
  // reach the end of the text: "50Hz" fails. isfinite turns away "inf" and "nan".
  double number(const std::string& text, const std::string& what) const {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
      fail(what + " is not a number: " + text);
    return value;
  }
  double positive(const std::string& text, const std::string& what) const {
    const double value = number(text, what);
    if (value <= 0.0) fail(what + " must be above 0: " + text);
    return value;
  }
  double nonNegative(const std::string& text, const std::string& what) const {
    const double value = number(text, what);
    if (value < 0.0) fail(what + " must not be below 0: " + text);
    return value;
  }
  // The count is checked first, so callers may index up to least - 1 without a test of their own.
  std::vector<double> numbers(const std::string& text, const std::string& what, std::size_t least,
                              std::size_t most) const {
    const std::vector<std::string> parts = split(text, ',');
    if (parts.size() < least || parts.size() > most)
      fail(what + " takes " + std::to_string(least) + " to " + std::to_string(most) + " values: " + text);
    std::vector<double> values;
    for (const std::string& part : parts) values.push_back(number(part, what));
    return values;
  }
  // Pitch and cut-off sweeps ask for the exponential kind, the fm index for the other; the flag
  // also adds "above 0" to the message.
  Sweep sweep(const std::string& text, const std::string& what, bool bExponential) const {
    Sweep value;
    if (!value.parse(text, bExponential))
      fail(what + " is not a sweep of numbers" + (bExponential ? " above 0" : "") + ": " + text);
    return value;
  }
  Waveform waveform(const std::string& name) const {
    const std::optional<Waveform> waveform = waveformOfName(name);
    if (!waveform) fail("unknown wave " + name);
    return *waveform;
  }

  // Writes straight into the layer, so a key given twice keeps its last value; steps and formant
  // clear their lists first for the same effect. Keys left out keep the Layer's defaults.
  void setLayerKey(Layer& layer, const std::string& key, const std::string& value) const {
    if (key == "freq") {
      layer.freq = sweep(value, key, true);
    } else if (key == "steps") {
      layer.steps.clear();
      for (const std::string& step : split(value, ',')) layer.steps.push_back(positive(step, key));
    } else if (key == "step") {
      layer.stepTime = positive(value, key);
    } else if (key == "amp") {
      layer.amp = nonNegative(value, key);
    } else if (key == "at") {
      layer.start = nonNegative(value, key);
    } else if (key == "dur") {
      layer.duration = positive(value, key);
    } else if (key == "env") {
      const std::vector<double> stages = numbers(value, key, 4, 4);
      for (double stage : stages)
        if (stage < 0.0) fail("env stages must not be below 0: " + value);
      if (stages[2] > 1.0) fail("env's sustain is 0 to 1: " + value);
      layer.envelope = Envelope(stages[0], stages[1], stages[2], stages[3]);
    } else if (key == "pw") {
      layer.pulseWidth = positive(value, key);
    } else if (key == "fm") {
      // Cut at the first comma: "2,5>1" gives the ratio 2 and leaves "5>1" to be read as the index
      // sweep.
      const std::size_t comma = value.find(',');
      if (comma == std::string::npos) fail("fm takes RATIO,INDEX: " + value);
      layer.fmRatio = positive(value.substr(0, comma), key);
      layer.fmIndex = sweep(value.substr(comma + 1), key, false);
    } else if (key == "vibrato" || key == "wobble") {
      const std::vector<double> values = numbers(value, key, 2, 2);
      // Just the rate is held above 0; the depth may be any finite number.
      if (values[0] <= 0.0) fail(key + "'s rate must be above 0: " + value);
      (key == "vibrato" ? layer.vibratoRate : layer.wobbleRate) = values[0];
      (key == "vibrato" ? layer.vibratoDepth : layer.wobbleDepth) = values[1];
    } else if (key == "tremolo") {
      const std::vector<std::string> parts = split(value, ',');
      if (parts.size() < 2 || parts.size() > 3) fail("tremolo takes HZ,DEPTH[,WAVE]: " + value);
      layer.tremoloRate = positive(parts[0], key);
      layer.tremoloDepth = nonNegative(parts[1], key);
      if (layer.tremoloDepth > 1.0) fail("tremolo's depth is 0 to 1: " + value);
      if (parts.size() == 3) layer.tremoloWave = waveform(parts[2]);
    } else if (key == "lowpass") {
      layer.lowpass = sweep(value, key, true);
    } else if (key == "highpass") {
      layer.highpass = sweep(value, key, true);
    } else if (key == "bandpass") {
      layer.bandpass = sweep(value, key, true);
    } else if (key == "q") {
      layer.q = positive(value, key);
    } else if (key == "onepole") {
      layer.onePole = positive(value, key);
    } else if (key == "formant") {
      layer.vowels.clear();
      for (const std::string& name : split(value, '>')) {
        const std::optional<FormantFilter::Vowel> vowel = FormantFilter::vowelOfName(name);
        if (!vowel) fail("unknown vowel " + name);
        layer.vowels.push_back(*vowel);
      }
    } else if (key == "repeat") {
      // "3,0.2,0.5" gives 3 notes 0.2 s apart with a gain of 0.5 and leaves the pitch factor as it
      // was. The count is checked for range and wholeness before the cast to int.
      const std::vector<double> values = numbers(value, key, 2, 4);
      if (values[0] < 1 || values[0] != std::floor(values[0]) || values[0] > 1000)
        fail("repeat's count is 1 to 1000: " + value);
      layer.repeats = static_cast<int>(values[0]);
      layer.interval = values[1];
      if (layer.interval <= 0.0) fail("repeat's interval must be above 0: " + value);
      if (values.size() > 2) layer.repeatGain = values[2];
      if (values.size() > 3) layer.repeatPitch = values[3];
      if (layer.repeatGain < 0.0 || layer.repeatPitch <= 0.0) fail("repeat's gain and pitch must be above 0: " + value);
    } else if (key == "glide") {
      layer.glide = positive(value, key);
    } else if (key == "seed") {
      layer.seed = static_cast<std::uint64_t>(nonNegative(value, key));
    } else {
      fail("unknown layer key " + key);
    }
  }

  int line;
};

// A loop's end runs into its start, so anything that moves once or sounds for part of the time
// would differ across the join. A single vowel, a sweep that is constant, repeat=1 and at=0 pass,
// and a duration left at its default of -1 counts as not given.
void checkLoopLayer(const RecipeReader& reader, const Layer& layer) {
  const bool bSweeps =
      !layer.freq.isConstant() || !layer.fmIndex.isConstant() || (layer.lowpass && !layer.lowpass->isConstant()) ||
      (layer.highpass && !layer.highpass->isConstant()) || (layer.bandpass && !layer.bandpass->isConstant()) ||
      layer.vowels.size() > 1 || !layer.steps.empty();
  if (bSweeps) reader.fail("a loop's layers hold still: no sweeps or note sequences");
  if (layer.envelope || layer.repeats > 1 || layer.start > 0.0 || layer.duration > 0.0)
    reader.fail("a loop's layers sound all the way through: no env, repeat, at or dur");
}

}  // namespace

// A loop has the same number of samples whatever the rate; a length scales with it, so 0.5 s at
// 44100 gives 22050.
std::int64_t SoundRecipe::frames(double rate) const { return loops() ? loopSamples : std::llround(seconds * rate); }

SoundRecipe SoundRecipe::parse(const std::string& text) {
  SoundRecipe recipe;
  std::istringstream in(text);
  int lineNumber = 0;
  std::vector<int> layerLines;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const RecipeReader reader(lineNumber);
    // Here a '#' starts a comment wherever it stands, even inside a word, unlike in song text,
    // where sharps need it.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string statement;
    if (!(words >> statement)) continue;
    std::vector<std::string> arguments;
    for (std::string word; words >> word;) arguments.push_back(word);
    if (statement == "layer") {
      if (arguments.empty()) reader.fail("a layer names its wave");
      Layer layer;
      layer.waveform = reader.waveform(arguments[0]);
      for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::size_t equals = arguments[i].find('=');
        if (equals == std::string::npos) reader.fail("not key=value: " + arguments[i]);
        reader.setLayerKey(layer, arguments[i].substr(0, equals), arguments[i].substr(equals + 1));
      }
      recipe.layers.push_back(std::move(layer));
      // Kept in step with recipe.layers, one line number per layer, so that the loop check at the
      // end can name the layer's line.
      layerLines.push_back(lineNumber);
      continue;
    }
    if (arguments.size() != 1) reader.fail(statement + " takes one value");
    const std::string& value = arguments[0];
    if (statement == "family") {
      recipe.family = value;
    } else if (statement == "length") {
      recipe.seconds = reader.positive(value, statement);
      if (recipe.seconds > 30.0) reader.fail("a sound is at most 30 seconds long");
    } else if (statement == "loop") {
      const double samples = reader.positive(value, statement);
      // The limit is 1440000 samples, which is 30 s at 48000 Hz. It is tested before the cast to
      // an integer.
      if (samples != std::floor(samples) || samples > 30 * 48000)
        reader.fail("a loop is a whole number of samples, at most 30 s");
      recipe.loopSamples = static_cast<std::int64_t>(samples);
    } else if (statement == "highpass") {
      // Sets the filter of the whole sound; a layer's highpass is a key on its own line and goes
      // through setLayerKey.
      recipe.highpass = reader.positive(value, statement);
    } else if (statement == "lowpass") {
      recipe.lowpass = reader.positive(value, statement);
    } else if (statement == "drive") {
      recipe.drive = reader.nonNegative(value, statement);
    } else if (statement == "crossfade") {
      recipe.crossfade = reader.positive(value, statement);
    } else {
      reader.fail("unknown statement " + statement);
    }
  }
  // Problems of the recipe as a whole are reported with the number of its last line.
  const RecipeReader whole(lineNumber);
  if (recipe.family.empty()) whole.fail("the recipe names no family");
  // The two sides are equal when both a length and a loop are given or neither is, and both cases
  // fail.
  if ((recipe.seconds > 0.0) == recipe.loops()) whole.fail("a recipe gives either a length or a loop");
  if (recipe.layers.empty()) whole.fail("the recipe has no layer");
  // Waits until all lines are read because the loop statement may stand below the layers it
  // restricts.
  if (recipe.loops())
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
      checkLoopLayer(RecipeReader(layerLines[i]), recipe.layers[i]);
  return recipe;
}

}  // namespace synth
