#pragma once
// Decodes an OGG Vorbis file held in memory (libvorbisfile) into float frames. The caller keeps
// the bytes alive for as long as the decoder lives; nothing is copied.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class VorbisDecoder {
 public:
  // Opens the bytes; isOpen() tells whether they are a Vorbis file with one or two channels.
  VorbisDecoder(const void* data, std::size_t size);
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  bool isOpen() const { return bOpen; }
  int getChannels() const { return channels; }
  int getRate() const { return rate; }
  // Frames in the whole file as its last page states them.
  std::int64_t getTotalFrames() const { return totalFrames; }

  // Appends up to maxFrames decoded frames (interleaved, getChannels() values each) to out;
  // returns how many were appended, 0 at the end or on damaged data.
  int read(std::vector<float>& out, int maxFrames);
  // Moves the next read to the frame; false when it cannot.
  bool seek(std::int64_t frame);
  // Decodes the whole file from its current place; false when the data is damaged.
  bool readAll(std::vector<float>& out, std::int64_t maxFrames);

  // The bytes being decoded and the read offset in them.
  struct Memory {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
  };

 private:
  struct State;

  Memory memory;
  std::unique_ptr<State> state;
  bool bOpen = false;
  int channels = 0;
  int rate = 0;
  std::int64_t totalFrames = 0;
};

}  // namespace platform
