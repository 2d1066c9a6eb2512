#include "tools/content/ogg_encoder.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

void AppendPage(const ogg_page& page, std::vector<uint8_t>* out)
{
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

// Moves every finished block through the encoder into pages.
void Drain(vorbis_dsp_state* dsp, vorbis_block* block, ogg_stream_state* stream, std::vector<uint8_t>* out)
{
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(dsp, block) == 1) {
    vorbis_analysis(block, nullptr);
    vorbis_bitrate_addblock(block);
    while (vorbis_bitrate_flushpacket(dsp, &packet)) {
      ogg_stream_packetin(stream, &packet);
      while (ogg_stream_pageout(stream, &page))
        AppendPage(page, out);
    }
  }
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality, int serial)
{
  std::vector<uint8_t> out;
  if (channels < 1 || channels > 2 || rate <= 0)
    return out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page))
    AppendPage(page, &out);

  const size_t frames = pcm.size() / size_t(channels);
  const size_t chunk = 1024;
  for (size_t done = 0; done < frames; done += chunk) {
    size_t n = std::min(chunk, frames - done);
    float** planes = vorbis_analysis_buffer(&dsp, int(n));
    for (size_t i = 0; i < n; i++)
      for (int c = 0; c < channels; c++)
        planes[c][i] = pcm[(done + i) * size_t(channels) + size_t(c)] / 32768.0f;
    vorbis_analysis_wrote(&dsp, int(n));
    Drain(&dsp, &block, &stream, &out);
  }
  vorbis_analysis_wrote(&dsp, 0);
  Drain(&dsp, &block, &stream, &out);
  while (ogg_stream_flush(&stream, &page))
    AppendPage(page, &out);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}
