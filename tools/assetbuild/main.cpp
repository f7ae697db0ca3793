// assetbuild: makes the game's assets from the asset list and packs them into the archives
// beside the program.
//
//   assetbuild stage <list file> <asset root> <staging folder> [--hq2x] [--depfile <file>]
//   assetbuild pack <archive> <manifest>...
//   assetbuild sheet <list file> <asset root> <output.png> [--hq2x]
//   assetbuild --sheet <group> [<output.png>]
//   assetbuild --wav <group> [<asset root> [<folder>]]
//
// stage runs the recipe of every row of one list file (one group) into the staging folder, one
// subfolder per archive, and writes per archive the manifests naming the group's files in it with
// their digests: "<archive>.images.manifest" and, at scale 1 (sounds and data are the same in
// both sets), "<archive>.other.manifest". A row whose text, sources and tool are unchanged since
// its last run is not made again, and a manifest is rewritten only when its content changes, so
// the build repacks only the archives whose files changed. The depfile names the list file and
// every source the recipes read.
//
// pack packs the files the manifests name into one archive, a preload record beside every image.
//
// sheet writes a labelled contact sheet of a list's images for review (ContactSheet.h);
// --sheet does it for a group of this source tree's assets/list, into "<group>-sheet.png".
//
// --wav makes the sounds of one group (<asset root>/list/<group>.list; the root defaults to
// "assets", the folder to "wav") and writes each, decoded as the game hears it, as
// "<folder>/<name>.wav" (16-bit PCM) for listening.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "ContactSheet.h"
#include "Recipe.h"
#include "core/AssetList.h"
#include "core/ErrorManager.h"
#include "core/LittleEndian.h"
#include "core/Md5.h"
#include "core/TextUtils.h"
#include "pack/ArchivePacker.h"
#include "platform/VorbisDecoder.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: assetbuild stage <list file> <asset root> <staging folder> [--hq2x] [--depfile <file>]\n"
               "       assetbuild pack <archive> <manifest>...\n"
               "       assetbuild sheet <list file> <asset root> <output.png> [--hq2x]\n"
               "       assetbuild --sheet <group> [<output.png>]\n"
               "       assetbuild --wav <group> [<asset root> [<folder>]]\n");
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "assetbuild: %s\n", message.c_str());
  return 1;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the text unless the file holds it already, so its time stamp moves only on a change.
bool writeTextIfChanged(const fs::path& path, const std::string& text) {
  if (fs::exists(path) && readText(path) == text) return true;
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

std::string hexDigest(const MD5Digest& digest) {
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : digest) {
    text += hex[byte >> 4];
    text += hex[byte & 15];
  }
  return text;
}

std::string digestOfText(const std::string& text) { return hexDigest(md5Digest(text.data(), text.size())); }
std::string digestOfFile(const fs::path& path) { return digestOfText(readText(path)); }

// The manifests of a group's files in one archive: "<archive>.images.manifest" for its images
// and their skin files, made at every scale, and "<archive>.other.manifest" for the rest, made
// at scale 1 only.
std::string manifestName(const std::string& archive, bool bImages) {
  return archive + (bImages ? ".images.manifest" : ".other.manifest");
}

std::vector<std::string> manifestNames(int scale) {
  std::vector<std::string> names;
  for (const std::string& archive : AssetList::archiveKeys()) {
    names.push_back(manifestName(archive, true));
    if (scale == 1) names.push_back(manifestName(archive, false));
  }
  return names;
}

// What a row was last made from, and what it made: its key file in the staging folder.
struct RowRecord {
  std::string tool;
  std::string scale;
  std::string row;
  std::map<std::string, std::string> sources;  // path → digest
  std::vector<std::string> outputs;

  std::string toText() const {
    std::string text = "tool " + tool + "\nscale " + scale + "\nrow " + row + "\n";
    for (const auto& [path, digest] : sources) text += "source " + digest + " " + path + "\n";
    for (const std::string& output : outputs) text += "output " + output + "\n";
    return text;
  }
  static RowRecord fromText(const std::string& text) {
    RowRecord record;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      const std::size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      const std::string key = line.substr(0, space), value = line.substr(space + 1);
      if (key == "tool")
        record.tool = value;
      else if (key == "scale")
        record.scale = value;
      else if (key == "row")
        record.row = value;
      else if (key == "output")
        record.outputs.push_back(value);
      else if (key == "source" && value.size() > 33)
        record.sources[value.substr(33)] = value.substr(0, 32);
    }
    return record;
  }
};

// True when the row's files in the staging folder were made from what the row names now.
bool isCurrent(const RowRecord& previous, const RowRecord& now, const fs::path& archiveFolder) {
  if (previous.tool != now.tool || previous.scale != now.scale || previous.row != now.row || previous.outputs.empty())
    return false;
  for (const auto& [path, digest] : previous.sources)
    if (!fs::exists(path) || digestOfFile(path) != digest) return false;
  return std::all_of(previous.outputs.begin(), previous.outputs.end(),
                     [&](const std::string& output) { return fs::exists(archiveFolder / output); });
}

int stage(const fs::path& listFile, const fs::path& assetRoot, const fs::path& staging, int scale,
          const fs::path& depfile) {
  AssetList list;
  std::string error;
  if (!list.loadFile(listFile, error)) return fail(error);
  std::error_code folderError;
  fs::create_directories(staging / ".rows", folderError);
  if (folderError) return fail("cannot create " + staging.string());

  // The tool's identity: a rebuilt tool may make different files, so every row is made again.
  std::error_code toolError;
  const fs::path self = fs::read_symlink("/proc/self/exe", toolError);
  const std::string tool = std::to_string(fs::file_size(self, toolError)) + ":" +
                           std::to_string(fs::last_write_time(self, toolError).time_since_epoch().count());
  std::map<std::string, std::map<std::string, std::string>> manifests;  // archive → entry → digest
  std::set<std::string> dependencies{fs::absolute(listFile).lexically_normal().string()};
  // Which rows are made again; the others keep their files and record.
  struct Job {
    const AssetRow* row;
    Recipe* recipe;
    fs::path archiveFolder;
    fs::path recordPath;
    RowRecord record;
    bool bMake = false;
    std::string error;
  };
  std::vector<Job> jobs;
  int made = 0, kept = 0;
  for (const AssetRow& row : list.getRows()) {
    // Only images differ between the sets: the double set takes its sounds and data from the normal one.
    if (scale != 1 && !row.isImage()) continue;
    Recipe* recipe = RecipeRegistry::find(row.recipe);
    if (!recipe) return fail(row.where() + ": unknown recipe " + row.recipe);
    Job job{&row,
            recipe,
            staging / row.archive,
            staging / ".rows" / digestOfText(row.archive + "/" + row.path),
            RowRecord{tool, std::to_string(scale), row.text, {}, {}},
            false,
            {}};
    const RowRecord previous = RowRecord::fromText(readText(job.recordPath));
    if (isCurrent(previous, job.record, job.archiveFolder)) {
      job.record = previous;
      ++kept;
    } else {
      job.bMake = true;
      ++made;
    }
    jobs.push_back(std::move(job));
  }

  const auto makeRow = [&](Job& job) {
    const AssetRow& row = *job.row;
    RecipeContext context(row, scale, assetRoot, job.archiveFolder);
    try {
      job.recipe->run(context);
    } catch (const RecipeError& problem) {
      job.error = row.where() + ": " + problem.what();
      return;
    }
    const std::vector<std::string> unused = context.unusedParams();
    if (!unused.empty())
      job.error = row.where() + ": recipe " + row.recipe + " has no parameter " + unused.front();
    else if (context.getOutputs().empty())
      job.error = row.where() + ": recipe " + row.recipe + " wrote nothing";
    if (!job.error.empty()) return;
    for (const fs::path& source : context.getSources()) job.record.sources[source.string()] = digestOfFile(source);
    job.record.outputs = context.getOutputs();
    if (!writeTextIfChanged(job.recordPath, job.record.toText())) job.error = "cannot write " + job.recordPath.string();
  };
  // Rows of the recipes that allow it (the long sounds and music) are made side by side; each
  // writes only its own files, so the result is the same as one after another.
  std::vector<Job*> parallel;
  for (Job& job : jobs)
    if (job.bMake && job.recipe->isThreadSafe()) parallel.push_back(&job);
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t at; (at = next++) < parallel.size();) makeRow(*parallel[at]);
  };
  const unsigned threads = std::min<unsigned>(
      {std::max(1u, std::thread::hardware_concurrency()), 4u, static_cast<unsigned>(parallel.size())});
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads; ++i) workers.emplace_back(worker);
  for (Job& job : jobs)
    if (job.bMake && !job.recipe->isThreadSafe()) makeRow(job);
  worker();
  for (std::thread& thread : workers) thread.join();

  for (const Job& job : jobs) {
    if (!job.error.empty()) return fail(job.error);
    for (const auto& [source, digest] : job.record.sources) dependencies.insert(source);
    for (const std::string& output : job.record.outputs)
      manifests[manifestName(job.row->archive, job.row->isImage())][output] = digestOfFile(job.archiveFolder / output);
  }

  const std::vector<std::string> outputs = manifestNames(scale);
  for (const std::string& name : outputs) {
    std::string text;
    for (const auto& [entry, digest] : manifests[name]) text += digest + " " + entry + "\n";
    if (!writeTextIfChanged(staging / name, text)) return fail("cannot write " + (staging / name).string());
  }
  if (!depfile.empty()) {
    std::string text;
    for (const std::string& name : outputs) text += fs::absolute(staging / name).lexically_normal().string() + " ";
    text += ":";
    for (const std::string& dependency : dependencies) text += " \\\n  " + dependency;
    text += "\n";
    if (!writeTextIfChanged(depfile, text)) return fail("cannot write " + depfile.string());
  }
  std::printf("%s: made %d assets, %d unchanged\n", listFile.filename().string().c_str(), made, kept);
  return 0;
}

int pack(const fs::path& archive, const std::vector<fs::path>& manifests) {
  ArchivePacker::FileMap files;
  std::map<UString, fs::path> listedBy;
  for (const fs::path& manifest : manifests) {
    const std::string manifestFile = manifest.filename().string();
    const fs::path folder = manifest.parent_path() / manifestFile.substr(0, manifestFile.find('.'));
    std::istringstream in(readText(manifest));
    for (std::string line; std::getline(in, line);) {
      if (line.size() < 34) return fail(manifest.string() + ": damaged line: " + line);
      const UString entry = fromUtf8(line.substr(33));
      auto [known, bNew] = listedBy.emplace(entry, manifest);
      if (!bNew)
        return fail(line.substr(33) + " is listed by both " + known->second.string() + " and " + manifest.string());
      files[entry] = folder / line.substr(33);
    }
  }
  // The shipped archives are rebuilt whenever an asset changes: zlib's best level packs them in
  // a fraction of the time optimal deflate takes, for archives a few percent larger.
  ArchivePacker::Result result = ArchivePacker::pack(files, archive, WadWriter::Compression::ZLIB);
  if (!result.bOk) return fail(result.message);
  std::printf("packed %d files and %d preload records into %s\n", result.files, result.records,
              archive.filename().string().c_str());
  return 0;
}

// A 16-bit PCM WAV file of the interleaved samples.
std::vector<std::uint8_t> wavBytes(const std::vector<float>& samples, int channels, int rate) {
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> bytes(44 + dataSize);
  std::uint8_t* at = bytes.data();
  const auto text = [&](const char* four) {
    std::copy(four, four + 4, at);
    at += 4;
  };
  const auto u32 = [&](std::uint32_t value) {
    writeUInt32LE(at, value);
    at += 4;
  };
  const auto u16 = [&](unsigned value) {
    writeUInt16LE(at, static_cast<std::uint16_t>(value));
    at += 2;
  };
  text("RIFF");
  u32(36 + dataSize);
  text("WAVE");
  text("fmt ");
  u32(16);  // the format chunk's size
  u16(1);   // PCM
  u16(static_cast<unsigned>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));  // bytes a second
  u16(static_cast<unsigned>(channels * 2));              // bytes a frame
  u16(16);                                               // bits a sample
  text("data");
  u32(dataSize);
  for (float sample : samples) {
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<unsigned>(value) & 0xFFFFu);
  }
  return bytes;
}

int writeWavs(const std::string& group, const fs::path& assetRoot, const fs::path& folder) {
  AssetList list;
  std::string error;
  if (!list.loadFile(assetRoot / "list" / (group + ".list"), error)) return fail(error);
  const fs::path staging = folder / ".staging";
  std::error_code folderError;
  fs::create_directories(staging, folderError);
  if (folderError) return fail("cannot create " + staging.string());
  int written = 0;
  for (const AssetRow& row : list.getRows()) {
    if (!row.isAudio()) continue;
    Recipe* recipe = RecipeRegistry::find(row.recipe);
    if (!recipe) return fail(row.where() + ": unknown recipe " + row.recipe);
    RecipeContext context(row, 1, assetRoot, staging);
    try {
      recipe->run(context);
    } catch (const RecipeError& problem) {
      return fail(row.where() + ": " + problem.what());
    }
    const std::string ogg = readText(staging / row.path);
    platform::VorbisDecoder decoder(ogg.data(), ogg.size());
    std::vector<float> samples;
    if (!decoder.isOpen() || !decoder.readAll(samples, std::int64_t{1} << 26))
      return fail(row.where() + ": " + row.path + " does not decode");
    const std::vector<std::uint8_t> wav = wavBytes(samples, decoder.getChannels(), decoder.getRate());
    const fs::path path = folder / (row.names.front() + ".wav");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out.flush()) return fail("cannot write " + path.string());
    ++written;
  }
  fs::remove_all(staging, folderError);
  std::printf("wrote %d sounds of %s to %s\n", written, group.c_str(), folder.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A damaged image stops the tool with the engine's message; a build tool leaves no crash files.
  ErrorManager::setHandler([](const UString& text) {
    std::fprintf(stderr, "assetbuild: %s\n", toUtf8(text).c_str());
    std::exit(1);
  });
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "--wav" && argc <= 5)
    return writeWavs(argv[2], argc > 3 ? argv[3] : "assets", argc > 4 ? fs::path(argv[4]) : fs::path("wav"));
  if (command == "stage" && argc >= 5) {
    int scale = 1;
    fs::path depfile;
    for (int i = 5; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--hq2x") {
        scale = 2;
      } else if (option == "--depfile" && i + 1 < argc) {
        depfile = argv[++i];
      } else {
        return usage();
      }
    }
    const int status = stage(argv[2], argv[3], argv[4], scale, depfile);
    Canvas::releaseFontCaches();
    return status;
  }
  if (command == "sheet" || command == "--sheet") {
    fs::path listFile, assetRoot, output;
    int scale = 1;
    if (command == "--sheet") {
      const fs::path root = ASSET_SOURCE_DIR;
      listFile = root / "list" / (std::string(argv[2]) + ".list");
      assetRoot = root;
      output = argc >= 4 ? fs::path(argv[3]) : fs::path(std::string(argv[2]) + "-sheet.png");
    } else {
      if (argc < 5) return usage();
      listFile = argv[2];
      assetRoot = argv[3];
      output = argv[4];
      if (argc >= 6) {
        if (std::string(argv[5]) != "--hq2x") return usage();
        scale = 2;
      }
    }
    std::string error;
    const bool bOk = writeContactSheet(listFile, assetRoot, scale, output, error);
    Canvas::releaseFontCaches();
    if (!bOk) return fail(error);
    std::printf("wrote %s\n", output.string().c_str());
    return 0;
  }
  if (command == "pack" && argc >= 4) return pack(argv[2], std::vector<fs::path>(argv + 3, argv + argc));
  return usage();
}
