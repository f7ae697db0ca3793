/*
 * Reads song text into a Song and works out where its steps fall in samples. Song::parse cuts
 * comments and feeds the lines in order to SongParser, which writes straight into the Song and
 * stops at the first problem with a SynthError. Steps become notes as they are read, so
 * instruments, the pattern line and the key must stand above the steps that use them, and patterns
 * above the play line that names them. What needs the whole text, such as step counts and the
 * stated length, waits for finish.
 */
#include "Song.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "SoundRecipe.h"

namespace synth {

namespace {

const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

class SongParser {
 public:
  explicit SongParser(Song& song) : song(song) {}

  // Keywords are tested before instrument names; a first word that is no keyword is looked up as
  // an instrument.
  void line(int lineAt, const std::string& text) {
    lineNumber = lineAt;
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) return;
    const std::string& head = tokens[0];
    if (head == "tempo") {
      song.tempo = number1(tokens, 30.0, 300.0);
    } else if (head == "meter") {
      expect(tokens.size() == 3, "meter <beats a bar> <steps a beat>");
      song.beatsPerBar = integer(tokens[1], 1, 16);
      song.stepsPerBeat = integer(tokens[2], 1, 8);
    } else if (head == "swing") {
      song.swing = number1(tokens, 0.0, 0.5);
    } else if (head == "key") {
      expect(tokens.size() == 3 && (tokens[2] == "major" || tokens[2] == "minor"), "key <tonic> major|minor");
      song.tonic = tonicOf(tokens[1]);
      song.bMinor = tokens[2] == "minor";
    } else if (head == "reverb") {
      expect(tokens.size() == 3, "reverb <mix> <decay seconds>");
      song.reverbMix = number(tokens[1], 0.0, 1.0);
      song.reverbDecay = number(tokens[2], 0.1, 10.0);
    } else if (head == "length") {
      expect(tokens.size() == 2, "length <samples>");
      song.length = integer(tokens[1], 1, 1 << 30);
    } else if (head == "ending") {
      song.ending = number1(tokens, 0.05, 10.0);
    } else if (head == "level") {
      song.level = number1(tokens, -40.0, -6.0);
    } else if (head == "instrument") {
      instrument(tokens);
    } else if (head == "pattern") {
      expect(tokens.size() == 3, "pattern <name> <bars>");
      expect(!song.patterns.count(tokens[1]), "the pattern " + tokens[1] + " is defined twice");
      // The pointer stays good while later patterns are added, since a std::map doesn't move its
      // entries.
      pattern = &song.patterns[tokens[1]];
      pattern->name = tokens[1];
      pattern->bars = integer(tokens[2], 1, 64);
      filled.clear();
    } else if (head == "play") {
      expect(tokens.size() > 1, "play <pattern>...");
      for (std::size_t i = 1; i < tokens.size(); ++i) {
        std::string name = tokens[i];
        int times = 1;
        // For "verse*3" the count 3 is read before the name is cut to "verse", which then enters
        // the order three times.
        if (const std::size_t star = name.find('*'); star != std::string::npos) {
          times = integer(name.substr(star + 1), 1, 64);
          name.erase(star);
        }
        expect(song.patterns.count(name), "no pattern " + name);
        for (int n = 0; n < times; ++n) song.order.push_back(name);
      }
    } else {
      steps(tokens);
    }
  }

  // Must run after the last line. Step counts wait until here because the meter may stand below
  // the patterns: 2 bars of 4 beats with 4 steps each need 32 steps from each instrument that has
  // a step line.
  void finish() {
    lineNumber = 0;
    for (const auto& [name, pattern] : song.patterns)
      for (const auto& [instrument, count] : counts[name])
        if (count != pattern.bars * song.stepsPerBar())
          fail("the pattern " + name + " gives " + instrument + " " + std::to_string(count) + " steps, not " +
               std::to_string(pattern.bars * song.stepsPerBar()));
    expect(!song.order.empty(), "the song plays no pattern");
    // Exactly one of the two must be above 0. loops() looks at ending alone, so this check ties it
    // to a stated length.
    expect((song.length > 0) != (song.ending > 0.0), "a song states either its length (a loop) or its ending");
    if (song.loops()) {
      // Swing delays the odd steps. With an odd total the loop's end would itself be a late step,
      // and the next round would swap which steps are late.
      expect(song.totalSteps() % 2 == 0, "a loop has an even number of steps");
      const std::int64_t made = song.frames(Song::RATE);
      // At tempo 120 with 4 steps a beat, a step is 0.125 s or 5512.5 samples, so 24 bars of 16
      // steps make 384 × 5512.5 = 2116800.
      expect(made == song.length,
             "the patterns make " + std::to_string(made) + " samples, the song states " + std::to_string(song.length));
    }
  }

 private:
  [[noreturn]] void fail(const std::string& problem) const {
    throw SynthError(lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + problem : problem);
  }
  // The caller builds the message even when the check holds, so its parts must be valid either
  // way.
  void expect(bool bTrue, const std::string& problem) const {
    if (!bTrue) fail(problem);
  }
  // std::stod stops at the first character it can't use, so "12x" sets used to 2 against a length
  // of 3 and fails. It also reads "inf" and "nan", which isfinite turns away.
  double number(const std::string& word, double low, double high) const {
    std::size_t used = 0;
    double value = 0.0;
    try {
      value = std::stod(word, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    expect(used == word.size() && std::isfinite(value), "not a number: " + word);
    expect(value >= low && value <= high, word + " is outside " + fmt(low) + " to " + fmt(high));
    return value;
  }
  double number1(const std::vector<std::string>& tokens, double low, double high) const {
    expect(tokens.size() == 2, tokens[0] + " takes one number");
    return number(tokens[1], low, high);
  }
  // The range check comes before the cast, so the value fits an int. "4.0" passes as 4, "4.5"
  // fails.
  int integer(const std::string& word, int low, int high) const {
    const double value = number(word, low, high);
    expect(value == std::floor(value), "not a whole number: " + word);
    return static_cast<int>(value);
  }
  static std::string fmt(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
  }
  // Adding 12 before the remainder keeps the result in 0 to 11: "Cb" gives -1, wrapped to 11, and
  // "B#" gives 12, wrapped to 0.
  int tonicOf(const std::string& word) const {
    static const std::string LETTERS = "CDEFGAB";
    static const int SEMITONES[7] = {0, 2, 4, 5, 7, 9, 11};
    const std::size_t letter = word.empty() ? std::string::npos : LETTERS.find(word[0]);
    expect(letter != std::string::npos && word.size() <= 2, "not a tonic: " + word);
    int tonic = SEMITONES[letter];
    if (word.size() == 2) {
      expect(word[1] == '#' || word[1] == 'b', "not a tonic: " + word);
      tonic += word[1] == '#' ? 1 : -1;
    }
    return (tonic + 12) % 12;
  }

  void instrument(const std::vector<std::string>& tokens) {
    expect(tokens.size() >= 3, "instrument <name> <wave> key=value...");
    for (const Instrument& other : song.instruments)
      expect(other.name != tokens[1], "the instrument " + tokens[1] + " is defined twice");
    Instrument made;
    made.name = tokens[1];
    const std::optional<Waveform> wave = waveformOfName(tokens[2]);
    expect(wave.has_value(), "no wave " + tokens[2]);
    made.wave = *wave;
    // Each key maps to the field it writes and its lowest and highest value. The pointers aim into
    // made, which is copied into the song once all keys have passed. Since pitch can't be set
    // below 20, its default of 0 marks an instrument that is no drum.
    const std::map<std::string, std::pair<double*, std::pair<double, double>>> keys = {
        {"attack", {&made.attack, {0.0, 10.0}}},
        {"decay", {&made.decay, {0.0, 10.0}}},
        {"sustain", {&made.sustain, {0.0, 1.0}}},
        {"release", {&made.release, {0.0, 10.0}}},
        {"gain", {&made.gain, {0.0, 2.0}}},
        {"pan", {&made.pan, {-1.0, 1.0}}},
        {"width", {&made.width, {0.05, 0.95}}},
        {"lowpass", {&made.lowpass, {20.0, 20000.0}}},
        {"highpass", {&made.highpass, {20.0, 20000.0}}},
        {"q", {&made.q, {0.3, 20.0}}},
        {"detune", {&made.detune, {0.0, 100.0}}},
        {"fm", {&made.fm, {0.0, 20.0}}},
        {"ratio", {&made.ratio, {0.1, 16.0}}},
        {"vibrato", {&made.vibrato, {0.0, 100.0}}},
        {"pitch", {&made.pitch, {20.0, 15000.0}}},
        {"drop", {&made.drop, {0.0, 16.0}}},
        {"send", {&made.send, {0.0, 1.0}}}};
    for (std::size_t i = 3; i < tokens.size(); ++i) {
      const std::size_t equals = tokens[i].find('=');
      expect(equals != std::string::npos, "not key=value: " + tokens[i]);
      const std::string key = tokens[i].substr(0, equals);
      if (key == "octave") {
        made.octave = integer(tokens[i].substr(equals + 1), 0, 8);
        continue;
      }
      const auto found = keys.find(key);
      expect(found != keys.end(), "no instrument key " + key);
      *found->second.first =
          number(tokens[i].substr(equals + 1), found->second.second.first, found->second.second.second);
    }
    song.instruments.push_back(made);
  }

  // The result points into the song's vector, so it holds until the next instrument is added.
  const Instrument* findInstrument(const std::string& name) const {
    for (const Instrument& instrument : song.instruments)
      if (instrument.name == name) return &instrument;
    return nullptr;
  }

  // The count and filled carry over between lines, so a second line for an instrument goes on
  // where the first stopped. "1 - . 5" gives a note at step 0 lasting 2 steps and one at step 3,
  // and leaves the count at 4.
  void steps(const std::vector<std::string>& tokens) {
    const Instrument* instrument = findInstrument(tokens[0]);
    expect(instrument != nullptr, "no instrument or statement " + tokens[0]);
    expect(pattern != nullptr, "steps outside a pattern");
    int& count = counts[pattern->name][instrument->name];
    std::vector<Note>& notes = pattern->notes[instrument->name];
    // The count rises in the loop's header so that rests and holds, which leave the body early,
    // move the position too.
    for (std::size_t i = 1; i < tokens.size(); ++i, ++count) {
      const std::string& token = tokens[i];
      if (token == ".") {
        filled[instrument->name] = false;
        continue;
      }
      if (token == "-") {
        expect(filled[instrument->name] && !notes.empty(), "\"-\" holds no note");
        ++notes.back().steps;
        continue;
      }
      Note note;
      note.step = count;
      if (instrument->isDrum()) {
        expect(token == "x" || token == "o", "a drum step is x, o or .: " + token);
        note.velocity = token == "x" ? 1.0 : 0.5;
      } else {
        std::size_t at = 0;
        while (at < token.size()) {
          const std::size_t end = std::min(token.find('+', at), token.size());
          note.pitches.push_back(pitchOf(token.substr(at, end - at), instrument->octave));
          at = end + 1;
        }
      }
      filled[instrument->name] = true;
      notes.push_back(note);
    }
  }

  // Degrees beyond 7 go on in the next octave. In E minor (tonic 4) at octave 4, "10" is 60 + 4,
  // plus 12 for 9 / 7 = 1, plus MINOR[2] = 3, which makes 79.
  int pitchOf(const std::string& word, int octave) const {
    std::size_t at = 0;
    while (at < word.size() && std::isdigit(static_cast<unsigned char>(word[at]))) ++at;
    // Two digits at most keep std::stoi in range, and the test for degree 1 or more keeps the
    // scale index from going negative.
    expect(at > 0 && at <= 2, "not a note: " + word);
    const int degree = std::stoi(word.substr(0, at));
    expect(degree >= 1, "not a note: " + word);
    int pitch =
        12 * (octave + 1) + song.tonic + 12 * ((degree - 1) / 7) + (song.bMinor ? MINOR : MAJOR)[(degree - 1) % 7];
    for (; at < word.size(); ++at) {
      switch (word[at]) {
        case '#':
          ++pitch;
          break;
        case 'b':
          --pitch;
          break;
        case '\'':
          pitch += 12;
          break;
        case ',':
          pitch -= 12;
          break;
        default:
          fail("not a note: " + word);
      }
    }
    expect(pitch >= 12 && pitch <= 120, "a note out of range: " + word);
    return pitch;
  }

  Song& song;
  int lineNumber = 0;
  Pattern* pattern = nullptr;
  std::map<std::string, bool> filled;                        // the instrument's last step sounds
  // Counted apart from the notes because rests leave no Note behind.
  std::map<std::string, std::map<std::string, int>> counts;  // pattern → instrument → steps
};

}  // namespace

int Song::totalSteps() const {
  int steps = 0;
  for (const std::string& name : order) steps += patterns.at(name).bars * stepsPerBar();
  return steps;
}

// With tempo 120, 4 steps a beat and swing 0.12 at 44100, step 1 begins at 1.12 × 5512.5 = 6174
// and step 2 at 11025.
std::int64_t Song::stepFrame(std::int64_t step, double rate) const {
  const double stepSeconds = 60.0 / tempo / stepsPerBeat;
  const double late = step % 2 == 1 ? swing : 0.0;
  return std::llround((static_cast<double>(step) + late) * stepSeconds * rate);
}

std::int64_t Song::frames(double rate) const {
  return stepFrame(totalSteps(), rate) + (loops() ? 0 : std::llround(ending * rate));
}

Song Song::parse(const std::string& text) {
  Song song;
  SongParser parser(song);
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // A sharp follows a note or a tonic; a comment starts a word.
    for (std::size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
      if (hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1]))) {
        // A sharp met earlier is passed over and the search goes on: "lead 5# # loud" loses just
        // "# loud".
        line.erase(hash);
        break;
      }
    parser.line(number, line);
  }
  parser.finish();
  return song;
}

}  // namespace synth
