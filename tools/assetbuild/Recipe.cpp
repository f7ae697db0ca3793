/*
 * Gives a recipe its parameters, source bytes and output writers for one asset row, and keeps the
 * table that maps recipe names to engines. A run reads typed parameters, may load sources, then
 * hands pixels, samples or bytes to a writer. The writers get their path from prepareOutput, so
 * the folder exists and the entry name is recorded before the file is written. Parameter reads,
 * sources and outputs accumulate in the context, so their lists are complete only once the recipe
 * has run. Failures are thrown as RecipeError.
 */
#include "Recipe.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/TextUtils.h"
#include "platform/VorbisDecoder.h"
#include "platform/VorbisEncoder.h"
#include "synth/SoundMeasure.h"

namespace fs = std::filesystem;

namespace {

// Staged files are build intermediates: written plainly, the next build makes them again.
void writeFileBytes(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  // Writes are buffered, so a full disk may only show at the flush; a failed open also leaves the
  // stream bad and is caught here.
  if (!out.flush()) throw RecipeError("cannot write " + path.string());
}

}  // namespace

// The row is held by reference and must outlive the context; the two paths are owned.
RecipeContext::RecipeContext(const AssetRow& row, int scale, fs::path assetRoot, fs::path outputFolder)
    : row(row), scale(scale), assetRoot(std::move(assetRoot)), outputFolder(std::move(outputFolder)) {}

std::string RecipeContext::param(const std::string& key, const std::string& fallback) const {
  usedParams.insert(key);
  auto found = row.params.find(key);
  return found == row.params.end() ? fallback : found->second;
}

std::string RecipeContext::requiredParam(const std::string& key) const {
  // hasParam does not mark the key as used; the param call below does. A key given with an empty
  // value passes.
  if (!hasParam(key)) throw RecipeError("recipe " + row.recipe + " needs the parameter " + key);
  return param(key, "");
}

int RecipeContext::intParam(const std::string& key, int fallback) const {
  usedParams.insert(key);
  if (!hasParam(key)) return fallback;
  const std::string text = row.params.at(key);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing end with the text's end rejects trailing characters: "12px" parses 12 but stops at
  // "p". Empty text and values too large for an int arrive as an error code.
  if (error != std::errc() || end != text.data() + text.size())
    throw RecipeError("parameter " + key + " is not a whole number: " + text);
  return value;
}

double RecipeContext::doubleParam(const std::string& key, double fallback) const {
  usedParams.insert(key);
  if (!hasParam(key)) return fallback;
  const std::string text = row.params.at(key);
  double value = 0;
  // from_chars takes a point as the decimal mark whatever the locale. Range checks are left to the
  // caller.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw RecipeError("parameter " + key + " is not a number: " + text);
  return value;
}

std::pair<int, int> RecipeContext::sizeParam(const std::string& key, std::pair<int, int> fallback) const {
  usedParams.insert(key);
  if (!hasParam(key)) return fallback;
  const std::string text = row.params.at(key);
  const std::size_t x = text.find('x');
  int width = 0, height = 0;
  bool bOk = x != std::string::npos;
  if (bOk) {
    // For "64x32" the x is at 2, so the width is parsed from the first two characters and the
    // height from the rest. Both parses must end exactly at their limits, so "64x32x2" fails at
    // the second x. The fallback is returned without these checks.
    auto [endW, errorW] = std::from_chars(text.data(), text.data() + x, width);
    auto [endH, errorH] = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    bOk = errorW == std::errc() && endW == text.data() + x && errorH == std::errc() &&
          endH == text.data() + text.size() && width > 0 && height > 0;
  }
  if (!bOk) throw RecipeError("parameter " + key + " is not a size WxH: " + text);
  return {width, height};
}

std::uint32_t RecipeContext::colorParam(const std::string& key, std::uint32_t fallback) const {
  usedParams.insert(key);
  if (!hasParam(key)) return fallback;
  const std::string text = row.params.at(key);
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // The length check is needed because shorter hex such as "FFF" also parses. A "0x" prefix fails,
  // since parsing stops at the x.
  if (error != std::errc() || end != text.data() + text.size() || (text.size() != 6 && text.size() != 8))
    throw RecipeError("parameter " + key + " is not a colour RRGGBB or AARRGGBB: " + text);
  // "FF8000" becomes 0xFFFF8000, while "00FFFFFF" keeps its zero alpha and stays transparent.
  return text.size() == 6 ? (0xFF000000u | value) : value;
}

// Meaningful only after the recipe has run. A parameter read in just one branch counts as unused
// when another branch was taken.
std::vector<std::string> RecipeContext::unusedParams() const {
  std::vector<std::string> unused;
  for (const auto& [key, value] : row.params)
    if (!usedParams.count(key)) unused.push_back(key);
  return unused;
}

std::vector<std::uint8_t> RecipeContext::readSource(const std::string& relativePath) {
  // The absolute, normalised form makes "a/../b.png" and "b.png" one entry in the source set.
  const fs::path path = fs::absolute(assetRoot / relativePath).lexically_normal();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError("cannot read the source " + path.string());
  sources.insert(path);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path RecipeContext::prepareOutput(const std::string& entryName) {
  const fs::path path = outputFolder / entryName;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) throw RecipeError("cannot create " + path.parent_path().string());
  outputs.push_back(entryName);
  return path;
}

void RecipeContext::writeImage(const PixelImage& image, const std::vector<PreloadRecord::Skin>& skins) {
  writeImage(image, skins, 1);
}

// Both checks come before prepareOutput, so a rejected call records no output.
void RecipeContext::writeImage(const PixelImage& image, const std::vector<PreloadRecord::Skin>& skins, int page) {
  if (!row.isImage()) throw RecipeError("recipe " + row.recipe + " makes an image, and the row is no image");
  if (page != 1 && (!row.bSeries || page < 1))
    throw RecipeError("page " + std::to_string(page) + " of a row that is no series");
  const std::string entry = page == 1 ? row.path : row.pagePath(page);
  const fs::path path = prepareOutput(entry);
  const bool bWritten =
      row.isJpeg() ? image.saveJPG(90, fromUtf8(path.string())) : image.saveTGA(fromUtf8(path.string()));
  if (!bWritten) throw RecipeError("cannot write " + path.string());
  if (bKeepImages)
    keptImages.push_back(
        {entry, image,
         skins.empty() ? std::vector<PreloadRecord::Skin>{{0, 0, image.getWidth(), image.getHeight(), 0, 0}} : skins});
  const bool bWholeImage =
      skins.size() == 1 && skins[0] == PreloadRecord::Skin{0, 0, image.getWidth(), image.getHeight()};
  if (skins.empty() || bWholeImage) return;
  std::string ini;
  // Section numbers follow the vector's order from 0, so reordering skins renumbers them. Zero
  // origin adjustments are left out.
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const PreloadRecord::Skin& skin = skins[i];
    ini += "[Skin " + std::to_string(i) + "]\nleft=" + std::to_string(skin.left) + "\ntop=" + std::to_string(skin.top) +
           "\nwidth=" + std::to_string(skin.width) + "\nheight=" + std::to_string(skin.height) + "\n";
    if (skin.originAdjustX) ini += "origin_adjust_x=" + std::to_string(skin.originAdjustX) + "\n";
    if (skin.originAdjustY) ini += "origin_adjust_y=" + std::to_string(skin.originAdjustY) + "\n";
  }
  const fs::path iniPath = prepareOutput(entry + ".ini");
  writeFileBytes(iniPath, reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size());
}

std::vector<std::uint8_t> RecipeContext::encodeSound(const std::vector<float>& samples, int channels, int rate,
                                                     float quality) {
  std::vector<std::uint8_t> ogg = platform::VorbisEncoder::encode(rate, channels, samples, quality);
  if (ogg.empty()) throw RecipeError("the sound could not be encoded");
  return ogg;
}

// Samples are taken by value because each retry scales them in place. At most four encodes are
// made, with three reductions between them.
std::vector<std::uint8_t> RecipeContext::encodeSoundUnderPeak(std::vector<float> samples, int channels, int rate,
                                                              float quality) {
  constexpr double PEAK_DB = -1.0, MARGIN_DB = 0.2;
  for (int attempt = 0;; ++attempt) {
    std::vector<std::uint8_t> ogg = encodeSound(samples, channels, rate, quality);
    platform::VorbisDecoder decoder(ogg.data(), ogg.size());
    std::vector<float> decoded;
    if (!decoder.isOpen() || !decoder.readAll(decoded, std::int64_t{1} << 26))
      throw RecipeError("the encoded sound does not decode");
    const double peak = synth::SoundMeasure::peakDb(decoded);
    if (peak <= PEAK_DB) return ogg;
    if (attempt == 3) throw RecipeError("the encoded sound peaks at " + std::to_string(peak) + " dBFS");
    // Aims 0.2 dB below the limit, leaving room for the next encode to peak differently. A peak of
    // 0.5 dBFS needs -1.7 dB, a factor of about 0.82.
    const float gain = static_cast<float>(std::pow(10.0, (PEAK_DB - MARGIN_DB - peak) / 20.0));
    for (float& sample : samples) sample *= gain;
  }
}

void RecipeContext::writeSound(const std::vector<float>& samples, int channels, int rate) {
  if (!row.isAudio()) throw RecipeError("recipe " + row.recipe + " makes a sound, and the row is no sound");
  // Encoded before the output is prepared, so a failed encode records nothing. No peak limit
  // applies here; a recipe that needs one can pass encodeSoundUnderPeak's result to writeBytes.
  const std::vector<std::uint8_t> ogg = encodeSound(samples, channels, rate);
  const fs::path path = prepareOutput(row.path);
  writeFileBytes(path, ogg.data(), ogg.size());
}

// Does not check the row's kind, so the caller must supply bytes that suit the row's path.
void RecipeContext::writeBytes(const std::vector<std::uint8_t>& bytes) {
  const fs::path path = prepareOutput(row.path);
  writeFileBytes(path, bytes.data(), bytes.size());
}

std::map<std::string, std::unique_ptr<Recipe>>& RecipeRegistry::recipes() {
  // Created on first use, because registrations run during static initialisation in several source
  // files, whose relative order is not fixed.
  static std::map<std::string, std::unique_ptr<Recipe>> registered;
  return registered;
}

Recipe* RecipeRegistry::find(const std::string& name) {
  auto found = recipes().find(name);
  return found == recipes().end() ? nullptr : found->second.get();
}

void RecipeRegistry::add(const std::string& name, std::unique_ptr<Recipe> recipe) {
  // A second recipe under the same name replaces and destroys the first, so names must be unique
  // across engines.
  recipes()[name] = std::move(recipe);
}
