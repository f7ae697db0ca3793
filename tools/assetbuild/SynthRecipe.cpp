// The sound effects' recipe engine: a row's sound is rendered by the synthesiser from its recipe
// "sfx/<first name>.sfx" below the asset root (see synth/SoundRecipe.h), mono at
// AssetList::EFFECT_RATE, levelled to its family's loudness as "sfx/families" gives it
// ("<family> <dBFS>" a line), and encoded as OGG Vorbis with its decoded peak at most -1 dBFS. A
// looping row's length is its recipe's.

#include <map>
#include <memory>
#include <sstream>

#include "Recipe.h"
#include "synth/SoundRenderer.h"

namespace {

std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::map<std::string, double> parseFamilies(const std::string& text) {
  std::map<std::string, double> families;
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string name, rest;
    double level = 0.0;
    if (!(words >> name)) continue;
    if (!(words >> level) || words >> rest || level > -3.0 || level < -40.0)
      throw RecipeError("sfx/families:" + std::to_string(lineNumber) + ": not \"<family> <loudness, -40 to -3 dBFS>\"");
    families[name] = level;
  }
  return families;
}

class SynthRecipe : public Recipe {
 public:
  bool isThreadSafe() const override { return true; }

  void run(RecipeContext& context) override {
    const AssetRow& row = context.getRow();
    if (!row.isAudio()) throw RecipeError("recipe synth makes sounds");
    const std::map<std::string, double> families = parseFamilies(textOf(context.readSource("sfx/families")));
    const std::string path = "sfx/" + row.names.front() + ".sfx";
    synth::SoundRecipe recipe;
    try {
      recipe = synth::SoundRecipe::parse(textOf(context.readSource(path)));
    } catch (const synth::SynthError& problem) {
      throw RecipeError(path + ": " + problem.what());
    }
    const auto family = families.find(recipe.family);
    if (family == families.end()) throw RecipeError(path + ": the family " + recipe.family + " is not in sfx/families");
    if (recipe.loops() != row.loops()) throw RecipeError(path + ": the recipe and the row differ on looping");
    if (row.loops() && recipe.loopSamples != row.loopFrames(AssetList::EFFECT_RATE))
      throw RecipeError(path + ": the loop is " + std::to_string(recipe.loopSamples) + " samples, the row's length " +
                        std::to_string(row.loopFrames(AssetList::EFFECT_RATE)));
    const synth::SoundRenderer renderer(AssetList::EFFECT_RATE);
    std::vector<float> samples = renderer.render(recipe);
    renderer.level(samples, family->second);
    context.writeBytes(RecipeContext::encodeSoundUnderPeak(samples, 1, AssetList::EFFECT_RATE));
  }
};

const RecipeRegistration registration("synth", std::make_unique<SynthRecipe>());

}  // namespace
