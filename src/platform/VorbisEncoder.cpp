/*
 * Feeds float samples to libvorbis in chunks and gathers the Ogg pages it yields in a byte vector.
 * Samples move from the analysis buffer into blocks, from blocks into packets and from packets
 * into pages, and EncoderState owns the library state for that path. Its calls have a fixed order:
 * start, then pairs of buffer and wrote, then finish. The interleaved and tone encoders wrap their
 * input in a sample function and share that one loop.
 */
#include "platform/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// The libvorbis and libogg states of one encoding, released in reverse order of creation.
class EncoderState {
 public:
  EncoderState() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // The stream, block and dsp states exist only after a successful start, so bStarted guards them;
  // info and comment are set up in the constructor and need clearing either way.
  ~EncoderState() {
    if (bStarted) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  EncoderState(const EncoderState&) = delete;
  EncoderState& operator=(const EncoderState&) = delete;

  bool start(int rate, int channels, float quality) {
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) return false;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    // A fixed serial number: the file must not depend on anything but its samples.
    ogg_stream_init(&stream, 1);
    bStarted = true;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis in Ogg needs its audio to begin on a fresh page, so the headers are forced out now
    // instead of sharing a page with the first audio packet.
    flush();
    return true;
  }

  float** buffer(int frames) { return vorbis_analysis_buffer(&dsp, frames); }
  void wrote(int frames) {
    vorbis_analysis_wrote(&dsp, frames);
    drain();
  }
  void finish() {
    // Zero frames tells libvorbis that the input has ended. The blocks still held back then come
    // out, the last one marked as end of stream.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    flush();
  }

  std::vector<std::uint8_t> out;

 private:
  void writePage(const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
  void flush() {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);
  }
  void drain() {
    ogg_packet packet;
    ogg_page page;
    // One write may complete no block or several; samples short of a block stay in dsp for a later
    // call.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) writePage(page);
      }
    }
  }

  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool bStarted = false;
};

}  // namespace

std::vector<std::uint8_t> VorbisEncoder::encode(int rate, int channels, int frames, const SampleFunction& sample,
                                                float quality) {
  EncoderState state;
  if (frames < 0 || !state.start(rate, channels, quality)) return {};
  constexpr int CHUNK = 1024;
  for (int start = 0; start < frames; start += CHUNK) {
    const int n = std::min(CHUNK, frames - start);
    float** buffer = state.buffer(n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = sample(start + i, c);
    state.wrote(n);
  }
  state.finish();
  // out is a member of a local object, so without the move it would be copied.
  return std::move(state.out);
}

std::vector<std::uint8_t> VorbisEncoder::encode(int rate, int channels, const std::vector<float>& interleaved,
                                                float quality) {
  if (channels < 1) return {};
  // Division drops an incomplete last frame: 7 values in 2 channels make 3 frames.
  const int frames = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels));
  return encode(
      rate, channels, frames,
      [&](int frame, int channel) { return interleaved[static_cast<std::size_t>(frame) * channels + channel]; },
      quality);
}

std::vector<std::uint8_t> VorbisEncoder::encodeTone(int rate, int channels, int frames, double hz) {
  return encode(rate, channels, frames, [=](int frame, int) {
    return static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * frame / rate));
  });
}

}  // namespace platform
