#pragma once
// The commentary takes of speech.pak: every sample set's lines of
// tools/content/commentary.tsv, spoken in English and German, raised to the
// voice channel's 44100 Hz mono and encoded as Ogg Vorbis.

#include "tools/content/content_output.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The wording file, built into the tool.
extern const char kCommentarySource[];

// One line of the wording: a take of a set in both languages.
struct CommentaryLine {
  std::string set;
  std::string situation;
  std::string english;
  std::string german;
};
// The lines after the heading; a line without four tab-separated fields
// is fatal, naming its number.
std::vector<CommentaryLine> ParseCommentaryLines(const char* text);

// A speech synthesiser: mono 16-bit PCM at `rate`, empty when it fails.
// The content tool calls it in worker processes, one call at a time in
// each.
struct CommentaryVoice {
  const char* name;
  int rate;
  std::vector<int16_t> (*speak)(const std::string& text, bool english);
};
// The voice mkcontent speaks with; without one the takes are tones.
void SetCommentaryVoice(const CommentaryVoice* voice);

// Scales the samples down so that their peak magnitude is at most `limit`;
// quieter speech stays as it is.
void LimitPeak(std::vector<int16_t>& pcm, int limit);

// Linear interpolation from `rate` to `target` Hz.
std::vector<int16_t> ResampleLinear(const std::vector<int16_t>& pcm, int rate, int target);

// Adds "sound/voice/{en,de}/<set><NN>.ogg" for every line, numbered from 01
// within its set; every set of the commentary table needs a line (fatal).
void MakeCommentaryTakes(ContentOutput& out);
