#pragma once
// The declarative list of every asset the game reads: what the asset builder makes and packs, and
// what the asset lint test holds the built archives to. One file per group of assets
// ("<group>.list"), one row per file of an archive:
//
//   <kind> <archive> <path> key=value ...
//
// kind     texture, sound, stream, fontpage or data
// archive  main, language, 1252, 1250, Japanese or Korean (the archive beside the program that
//          holds the file)
// path     the entry name, exactly as the code opens it (no spaces)
// keys     names=a,b     the resource names the file is registered under (every kind; unique,
//                        but for font pages only within their code page's archive)
//          flags=N       texture flags, or sound and stream flags (bit 0 loops)
//          voices=N      the most simultaneous playbacks of a sound
//          length=S      seconds of sound: a looping sound or stream decodes to exactly
//                        round(S × its rate) frames
//          skins=N       the fewest skins the code uses (textures and font pages)
//          roles=a,b     what the first skins show, in order
//          layout=L      cells (default), frames (an animation or rotation set), strip (repeats
//                        along u: exactly STRIP_WIDTH texels wide, every skin spanning the width)
//                        or tile (one seamless picture, split into tiles by the texture)
//          series=yes    (font pages) the path ends in "-1.tga" and starts a series: the recipe
//                        writes the pages "-2.tga", "-3.tga"… that its glyphs need after it
//          recipe=R      how the file is made; every other key is a parameter of the recipe
//
// '#' starts a comment line. A malformed row is refused with its file and line.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct AssetRow {
  enum class Kind { TEXTURE, SOUND, STREAM, FONTPAGE, DATA };
  enum class Layout { CELLS, FRAMES, STRIP, TILE };

  // --- where the row is written ---
  std::string file;   // the list file's path
  int line = 0;       // 1-based
  std::string group;  // the list file's name without ".list"
  std::string text;   // the row as written, without surrounding blanks

  // --- what it is ---
  Kind kind = Kind::TEXTURE;
  std::string archive;
  std::string path;
  std::vector<std::string> names;
  std::int32_t flags = 0;
  int voices = 0;
  double length = 0.0;
  int skins = 1;
  std::vector<std::string> roles;
  Layout layout = Layout::CELLS;
  bool bSeries = false;
  std::string recipe;
  std::map<std::string, std::string> params;

  // "file:line", for messages about the row.
  std::string where() const { return file + ":" + std::to_string(line); }
  bool isImage() const { return kind == Kind::TEXTURE || kind == Kind::FONTPAGE; }
  bool isAudio() const { return kind == Kind::SOUND || kind == Kind::STREAM; }
  bool isJpeg() const;
  // Page n (from 1) of a series: the path with its "1" before ".tga" replaced by n.
  std::string pagePath(int n) const;
  bool loops() const { return isAudio() && (flags & 1); }
  // The frames a looping sound made at rate decodes to.
  std::int64_t loopFrames(int rate) const;
  std::int64_t loopFrames() const;
};

class AssetList {
 public:
  // Music (streams and jingles) is made at this rate, the sound effects at EFFECT_RATE.
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr int EFFECT_RATE = 22050;
  // The width of a strip that repeats along u, at scale 1.
  static constexpr int STRIP_WIDTH = 256;
  // The largest texture with several skins, per side at scale 1 (font pages: twice that).
  static constexpr int ATLAS_SIDE = 256;

  // The archive keys in their order, and the file name beside the program: "QX7Pellavin.dat" for
  // main, "QX7Pellavin.dat.language.v2", "QX7Pellavin.dat.1252" and so on; ".hq2x" is appended
  // at scale 2.
  static const std::vector<std::string>& archiveKeys();
  static std::string archiveFileName(const std::string& archiveKey, int scale);

  // Reads one list file (its group is its name without ".list"). False with "file:line: problem"
  // in error when a row is malformed.
  bool loadFile(const std::filesystem::path& listFile, std::string& error);
  // Parses the text of a list file; file names it in messages.
  bool parse(const std::string& text, const std::string& file, const std::string& group, std::string& error);
  // Reads every "*.list" file of the folder in name order, and checks the whole: no path twice in
  // one archive and no resource name twice.
  bool loadFolder(const std::filesystem::path& folder, std::string& error);
  // Checks the rows read so far against each other (loadFolder does this itself).
  bool checkUnique(std::string& error) const;

  const std::vector<AssetRow>& getRows() const { return rows; }

 private:
  std::vector<AssetRow> rows;
};
