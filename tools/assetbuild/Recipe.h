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
  // Interleaved samples at rate, encoded as OGG Vorbis.
  void writeSound(const std::vector<float>& samples, int channels, int rate = AssetList::SAMPLE_RATE);
  // The OGG Vorbis file writeSound writes, for a recipe that checks it before writing it.
  static std::vector<std::uint8_t> encodeSound(const std::vector<float>& samples, int channels, int rate);
  void writeBytes(const std::vector<std::uint8_t>& bytes);
  // The files written (entry names of the row's archive).
  const std::vector<std::string>& getOutputs() const { return outputs; }
  // With keepImages on, the last image written and its skins stay readable here (the contact
  // sheet lays them out); otherwise they are empty.
  void keepImages(bool bKeep) { bKeepImages = bKeep; }
  const PixelImage& getKeptImage() const { return keptImage; }
  const std::vector<PreloadRecord::Skin>& getKeptSkins() const { return keptSkins; }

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
  PixelImage keptImage;
  std::vector<PreloadRecord::Skin> keptSkins;
};

class Recipe {
 public:
  virtual ~Recipe() = default;
  // Makes the row's file.
  virtual void run(RecipeContext& context) = 0;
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
