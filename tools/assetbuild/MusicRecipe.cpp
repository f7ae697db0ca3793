// The music's recipe engine: a row's stream or jingle is rendered by the sequencer from its song
// "music/<first name>.song" below the asset root (see synth/Song.h), stereo at
// AssetList::SAMPLE_RATE, and encoded as OGG Vorbis with its decoded peak at most -1 dBFS. A
// stream is a loop exactly the song's length, which the row's length must give; a jingle (a
// sound) is a song with an ending.

#include <memory>

#include "Recipe.h"
#include "synth/Sequencer.h"
#include "synth/SoundRecipe.h"

namespace {

// Music is long: a quality below the sounds' keeps the eight loops near 5 MiB together.
constexpr float MUSIC_QUALITY = 0.3f;

class MusicRecipe : public Recipe {
 public:
  bool isThreadSafe() const override { return true; }

  void run(RecipeContext& context) override {
    const AssetRow& row = context.getRow();
    if (!row.isAudio()) throw RecipeError("recipe music makes streams and sounds");
    const std::string path = "music/" + row.names.front() + ".song";
    const std::vector<std::uint8_t> bytes = context.readSource(path);
    synth::Song song;
    try {
      song = synth::Song::parse(std::string(bytes.begin(), bytes.end()));
    } catch (const synth::SynthError& problem) {
      throw RecipeError(path + ": " + problem.what());
    }
    if (song.loops() != row.loops()) throw RecipeError(path + ": the song and the row differ on looping");
    if (row.loops() && song.length != row.loopFrames(AssetList::SAMPLE_RATE))
      throw RecipeError(path + ": the loop is " + std::to_string(song.length) + " samples, the row's length " +
                        std::to_string(row.loopFrames(AssetList::SAMPLE_RATE)));
    const std::vector<float> samples = synth::Sequencer(AssetList::SAMPLE_RATE).render(song);
    context.writeBytes(RecipeContext::encodeSoundUnderPeak(samples, 2, AssetList::SAMPLE_RATE, MUSIC_QUALITY));
  }
};

const RecipeRegistration registration("music", std::make_unique<MusicRecipe>());

}  // namespace
