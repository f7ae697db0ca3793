#pragma once
// A recipe makes the file of one asset-list row. Each recipe engine lives in its own source file
// and registers itself under the name rows give as "recipe=", so a new engine (a synthesiser, a
// sequencer, a font renderer) is added by one file and no other changes:
//
//   namespace { const RecipeRegistration registration("synth", std::make_unique<SynthRecipe>()); }
//
// A recipe reads its parameters, the source files it uses (through the context, which records
// them as dependencies) and writes its output through the context's writers, at the context's
// scale. Whatever it cannot do is a RecipeError, reported with the row's file and line.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AssetList.h"
#include "core/PixelImage.h"
#include "render/PreloadRecord.h"

class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RecipeContext {
 public:
  // The row's output goes below outputFolder (its path there, and "<path>.ini" beside an image
  // with skins); sources are read below assetRoot.
  RecipeContext(const AssetRow& row, int scale, std::filesystem::path assetRoot, std::filesystem::path outputFolder);

  const AssetRow& getRow() const { return row; }
  // 1 for the normal set, 2 for the double set: images and their rectangles are drawn this many
  // times larger; sounds are the same at every scale.
  int getScale() const { return scale; }

  // --- parameters (each read marks it used; a parameter no recipe reads is an error) ---
  bool hasParam(const std::string& key) const { return row.params.count(key) != 0; }
  std::string param(const std::string& key, const std::string& fallback) const;
  std::string requiredParam(const std::string& key) const;
  int intParam(const std::string& key, int fallback) const;
  double doubleParam(const std::string& key, double fallback) const;
  // "WxH" in unscaled pixels.
  std::pair<int, int> sizeParam(const std::string& key, std::pair<int, int> fallback) const;
  // "RRGGBB" or "AARRGGBB" as 0xAARRGGBB (opaque when the alpha is not given).
  std::uint32_t colorParam(const std::string& key, std::uint32_t fallback) const;
  // The row's parameters that nothing read.
  std::vector<std::string> unusedParams() const;

  // --- sources ---
  // The bytes of a file below the asset root; recorded as an input of the row.
  std::vector<std::uint8_t> readSource(const std::string& relativePath);
  const std::set<std::filesystem::path>& getSources() const { return sources; }

  // --- writing the row's file ---
  // The image as the row's path says: TGA (32-bit with alpha) or JPEG (three components). With
  // more than one skin, or one skin that is not the whole image, the skin definition file is
  // written beside it. Skins are in the image's pixels (already scaled).
  void writeImage(const PixelImage& image, const std::vector<PreloadRecord::Skin>& skins);
  // Page n (from 1) of a series row (AssetRow::pagePath); page 1 is writeImage.
  void writeImage(const PixelImage& image, const std::vector<PreloadRecord::Skin>& skins, int page);
  // Interleaved samples at rate, encoded as OGG Vorbis.
  void writeSound(const std::vector<float>& samples, int channels, int rate = AssetList::SAMPLE_RATE);
  // The Vorbis quality of sounds (music, being long, may choose less).
  static constexpr float SOUND_QUALITY = 0.4f;
  // The OGG Vorbis file writeSound writes, for a recipe that checks it before writing it.
  static std::vector<std::uint8_t> encodeSound(const std::vector<float>& samples, int channels, int rate,
                                               float quality = SOUND_QUALITY);
  // The OGG Vorbis file of the samples with its decoded peak at most -1 dBFS: lossy coding can
  // lift a sharp transient's peak above the rendered one, so a file that peaks higher is encoded
  // again a little quieter.
  static std::vector<std::uint8_t> encodeSoundUnderPeak(std::vector<float> samples, int channels, int rate,
                                                        float quality = SOUND_QUALITY);
  void writeBytes(const std::vector<std::uint8_t>& bytes);
  // The files written (entry names of the row's archive).
  const std::vector<std::string>& getOutputs() const { return outputs; }
  // With keepImages on, the images written and their skins stay readable here (the contact
  // sheet lays them out); otherwise there are none.
  struct KeptImage {
    std::string entry;
    PixelImage image;
    std::vector<PreloadRecord::Skin> skins;
  };
  void keepImages(bool bKeep) { bKeepImages = bKeep; }
  const std::vector<KeptImage>& getKeptImages() const { return keptImages; }

 private:
  std::filesystem::path prepareOutput(const std::string& entryName);

  const AssetRow& row;
  int scale;
  std::filesystem::path assetRoot;
  std::filesystem::path outputFolder;
  mutable std::set<std::string> usedParams;
  std::set<std::filesystem::path> sources;
  std::vector<std::string> outputs;
  bool bKeepImages = false;
  std::vector<KeptImage> keptImages;
};

class Recipe {
 public:
  virtual ~Recipe() = default;
  // Makes the row's file.
  virtual void run(RecipeContext& context) = 0;
  // True when rows of this recipe may be made at the same time on several threads (the recipe
  // keeps no state and calls no library that does).
  virtual bool isThreadSafe() const { return false; }
};

class RecipeRegistry {
 public:
  // The recipe registered under name, or null.
  static Recipe* find(const std::string& name);
  static void add(const std::string& name, std::unique_ptr<Recipe> recipe);

 private:
  static std::map<std::string, std::unique_ptr<Recipe>>& recipes();
};

// Registers a recipe at start-up; one static instance per engine source file.
struct RecipeRegistration {
  RecipeRegistration(const std::string& name, std::unique_ptr<Recipe> recipe) {
    RecipeRegistry::add(name, std::move(recipe));
  }
};
