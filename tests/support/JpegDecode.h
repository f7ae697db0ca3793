#pragma once
// A JPEG file decoded by libjpeg itself, to check what the engine's writers produce.

#include <jpeglib.h>

#include <cstdint>
#include <string>
#include <vector>

struct DecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top, components bytes per pixel

  // The pixel at (x, y) as an opaque A8R8G8B8 word (three components).
  std::uint32_t pixel(int x, int y) const {
    const std::uint8_t* at = &rgb[(static_cast<std::size_t>(y) * width + x) * components];
    return 0xff000000u | std::uint32_t{at[0]} << 16 | std::uint32_t{at[1]} << 8 | at[2];
  }
};

inline DecodedJpeg decodeJpeg(const std::string& bytes) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  DecodedJpeg result;
  result.width = static_cast<int>(info.output_width);
  result.height = static_cast<int>(info.output_height);
  result.components = info.output_components;
  result.rgb.resize(static_cast<std::size_t>(result.width) * result.height * result.components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        result.rgb.data() + static_cast<std::size_t>(info.output_scanline) * result.width * result.components;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return result;
}
