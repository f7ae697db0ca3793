/*
 * Lets libvorbisfile read a memory block as if it were a file and hands out its samples as
 * interleaved floats. The constructor opens the stream and fixes the channel count that later
 * reads keep to. Callbacks move the offset in the shared Memory record, while reading and seeking
 * go through the library's state, which exists only after a successful opening.
 */
#include "platform/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {

struct VorbisDecoder::State {
  OggVorbis_File file;
};

namespace {

using MemoryView = VorbisDecoder::Memory;

// Follows fread: only whole items are copied and counted. With items of 4 bytes, 10 wanted and 18
// bytes left, 16 are copied and 4 is returned; 0 marks the end.
size_t readMemory(void* buffer, size_t size, size_t count, void* source) {
  auto* memory = static_cast<MemoryView*>(source);
  if (size == 0) return 0;
  std::size_t wanted = size * count;
  std::size_t left = memory->size - memory->offset;
  std::size_t n = std::min(wanted, left) / size * size;
  std::memcpy(buffer, memory->data + memory->offset, n);
  memory->offset += n;
  return n / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* memory = static_cast<MemoryView*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(memory->offset);
  else if (whence == SEEK_END)
    base = static_cast<ogg_int64_t>(memory->size);
  else if (whence != SEEK_SET)
    return -1;
  ogg_int64_t target = base + offset;
  // The end itself is a valid place. Keeping the offset within the size is what stops the
  // subtraction in readMemory from wrapping.
  if (target < 0 || target > static_cast<ogg_int64_t>(memory->size)) return -1;
  memory->offset = static_cast<std::size_t>(target);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryView*>(source)->offset); }

}  // namespace

VorbisDecoder::VorbisDecoder(const void* data, std::size_t size)
    : memory{static_cast<const unsigned char*>(data), data ? size : 0, 0}, state(std::make_unique<State>()) {
  // No close callback, as the bytes belong to the caller. The library keeps the address of memory,
  // so this object must stay where it is.
  ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  if (ov_open_callbacks(&memory, &state->file, nullptr, 0, callbacks) != 0) {
    // A failed opening leaves nothing for ov_clear, so dropping the state makes the destructor
    // skip it; after a successful one, ov_clear must come first.
    state.reset();
    return;
  }
  vorbis_info* info = ov_info(&state->file, -1);
  ogg_int64_t total = ov_pcm_total(&state->file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || total < 0) {
    ov_clear(&state->file);
    state.reset();
    return;
  }
  channels = info->channels;
  rate = static_cast<int>(info->rate);
  totalFrames = total;
  bOpen = true;
}

VorbisDecoder::~VorbisDecoder() {
  if (state) ov_clear(&state->file);
}

int VorbisDecoder::read(std::vector<float>& out, int maxFrames) {
  if (!bOpen) return 0;
  int done = 0;
  while (done < maxFrames) {
    float** pcm = nullptr;
    int link = 0;
    // May yield fewer frames than asked, hence the loop. The samples stay in the library's
    // buffers, so they are copied before the next call.
    long n = ov_read_float(&state->file, &pcm, maxFrames - done, &link);
    if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (n <= 0) break;
    // A later link of a chained file may have another channel count: its first channels are used,
    // a mono link feeds both sides.
    vorbis_info* info = ov_info(&state->file, link);
    int linkChannels = info ? info->channels : 0;
    if (linkChannels < 1) break;
    // With two output channels and a mono link, min(1, 0) picks channel 0 for the right side too.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) out.push_back(pcm[std::min(c, linkChannels - 1)][i]);
    done += static_cast<int>(n);
  }
  return done;
}

bool VorbisDecoder::seek(std::int64_t frame) { return bOpen && ov_pcm_seek(&state->file, frame) == 0; }

bool VorbisDecoder::readAll(std::vector<float>& out, std::int64_t maxFrames) {
  if (!bOpen) return false;
  out.reserve(static_cast<std::size_t>(std::min(totalFrames, maxFrames)) * channels);
  std::int64_t frames = 0;
  while (frames < maxFrames) {
    // For maxFrames 10000 the pieces are 4096, 4096 and 1808; the 64-bit minimum is taken before
    // narrowing to int.
    int n = read(out, static_cast<int>(std::min<std::int64_t>(4096, maxFrames - frames)));
    if (n == 0) break;
    frames += n;
  }
  // True as soon as one frame was decoded, even if decoding stopped early.
  return frames > 0;
}

}  // namespace platform
