/*
 * Runs float samples through libvorbisenc's analysis, bitrate and Ogg framing stages, collecting
 * finished pages in a byte vector. Header packets go in first, then audio in chunks, each drained
 * before the next is submitted. The tone builder only supplies a sample function to the general
 * encoder.
 */
#pragma once
// Short OGG Vorbis files made in memory for the audio tests (libvorbisenc).

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <vector>

namespace testsupport {

// frames of channels interleaved values from value(frame, channel), encoded at rate Hz.
inline std::vector<std::uint8_t> encodeOgg(int rate, int channels, int frames,
                                           const std::function<float(int, int)>& value) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // A rate or channel count the encoder rejects ends the whole test process.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.6f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  auto writePage = [&](const ogg_page& page) {
    // The page points into the stream's own buffers, so its bytes are copied before the next
    // stream call.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing ends the header page early, because Vorbis audio must begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) writePage(page);
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here; the bitrate stage hands them out below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) writePage(page);
      }
    }
  };
  const int chunk = 1024;
  for (int start = 0; start < frames; start += chunk) {
    // 2500 frames go in as 1024, 1024 and 452.
    int n = std::min(chunk, frames - start);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = value(start + i, c);
    vorbis_analysis_wrote(&dsp, n);
    drain();
  }
  // Zero samples marks the end of input, releasing the final blocks.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page)) writePage(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// A sine tone of the given frequency at amplitude 0.5, the same on every channel.
inline std::vector<std::uint8_t> encodeTone(int rate, int channels, int frames, double hz = 440.0) {
  return encodeOgg(rate, channels, frames, [=](int frame, int) {
    // The product starts with doubles, so dividing by rate keeps the fraction.
    return static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979 * hz * frame / rate));
  });
}

}  // namespace testsupport
