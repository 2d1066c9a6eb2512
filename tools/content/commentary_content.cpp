#include "tools/content/commentary_content.hpp"

#include "base/core/debug.hpp"
#include "main/show/commentary.hpp"
#include "tools/content/ogg_encoder.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/worker_processes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <sstream>

namespace {

constexpr int kStreamRate = 44100;
// Vorbis quality 0: speech stays clear, and the 508 takes fit in about
// 8 MB (0.1 needs 10 MB).
constexpr float kQuality = 0.0f;
constexpr float kToneSeconds = 1.2f;
// The spoken peak is kept 2 dB below full scale: the encoder's error adds
// to the peak, and a take must not clip once decoded.
constexpr int kSpokenPeak = 26000;
// What the synthesiser speaks depends on what it spoke before, so the takes
// are split over this many worker processes on every machine: take i is
// spoken after takes i - 8, i - 16, ... of its worker, and the files are the
// same everywhere.
constexpr int kSpeechWorkers = 8;

const CommentaryVoice* gVoice = nullptr;

// One file to make: its name, the text and the language.
struct TakeJob {
  std::string name;
  const std::string* text;
  bool english;
};

std::vector<TakeJob> ListTakes(const std::vector<CommentaryLine>& lines)
{
  std::vector<TakeJob> jobs;
  for (const CommentarySet& set : kCommentarySets) {
    int take = 0;
    for (const CommentaryLine& line : lines) {
      if (line.set != set.name)
        continue;
      take++;
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "%02d.ogg", take);
      jobs.push_back({std::string("sound/voice/en/") + set.name + suffix, &line.english, true});
      jobs.push_back({std::string("sound/voice/de/") + set.name + suffix, &line.german, false});
    }
    if (take == 0)
      sFatal("commentary.tsv: no line for set %s\n", set.name);
  }
  return jobs;
}

// The Ogg file of the take at `index`: spoken, or a tone without a voice or
// when the voice gives nothing. The stream serial number is the take's
// place, so a file does not depend on the process that made it.
std::vector<uint8_t> MakeTake(const TakeJob& job, int index)
{
  if (gVoice) {
    std::vector<int16_t> pcm = ResampleLinear(gVoice->speak(*job.text, job.english), gVoice->rate, kStreamRate);
    LimitPeak(pcm, kSpokenPeak);
    if (!pcm.empty())
      return EncodeOggVorbis(pcm, 1, kStreamRate, kQuality, index + 1);
    std::fprintf(stderr, "mkcontent: the voice did not speak %s; a tone stands in\n", job.name.c_str());
  }
  return MakeCommentaryTake(kToneSeconds, index + 1);
}

}  // namespace

std::vector<CommentaryLine> ParseCommentaryLines(const char* text)
{
  std::vector<CommentaryLine> lines;
  std::istringstream in(text);
  std::string row;
  int number = 0;
  while (std::getline(in, row)) {
    if (++number == 1 || row.empty())
      continue;
    CommentaryLine line;
    std::istringstream fields(row);
    if (!std::getline(fields, line.set, '\t') || !std::getline(fields, line.situation, '\t') ||
        !std::getline(fields, line.english, '\t') || !std::getline(fields, line.german) || line.german.empty())
      sFatal("commentary.tsv line %d: four tab-separated fields expected\n", number);
    lines.push_back(std::move(line));
  }
  return lines;
}

void SetCommentaryVoice(const CommentaryVoice* voice)
{
  gVoice = voice;
}

void LimitPeak(std::vector<int16_t>& pcm, int limit)
{
  int peak = 0;
  for (int16_t s : pcm)
    peak = std::max(peak, std::abs(int(s)));
  if (peak <= limit)
    return;
  for (int16_t& s : pcm)
    s = int16_t(std::lround(double(s) * limit / peak));
}

std::vector<int16_t> ResampleLinear(const std::vector<int16_t>& pcm, int rate, int target)
{
  if (pcm.empty() || rate == target)
    return pcm;
  const size_t frames = size_t(int64_t(pcm.size()) * target / rate);
  std::vector<int16_t> out(frames);
  for (size_t i = 0; i < frames; i++) {
    const double at = double(i) * rate / target;
    const size_t a = std::min(size_t(at), pcm.size() - 1);
    const size_t b = std::min(a + 1, pcm.size() - 1);
    const double t = at - double(a);
    out[i] = int16_t(std::lround(pcm[a] * (1.0 - t) + pcm[b] * t));
  }
  return out;
}

void MakeCommentaryTakes(ContentOutput& out)
{
  const std::vector<CommentaryLine> lines = ParseCommentaryLines(kCommentarySource);
  const std::vector<TakeJob> jobs = ListTakes(lines);
  std::printf("mkcontent:   %zu takes, %s, in %d worker processes\n", jobs.size(),
              gVoice ? gVoice->name : "tone takes (no speech synthesiser when the tool was configured)",
              kSpeechWorkers);
  // The synthesiser keeps global state: each worker speaks with its own.
  std::vector<std::vector<uint8_t>> takes = MakeInWorkers(int(jobs.size()), kSpeechWorkers, "commentary",
                                                          [&](int i) { return MakeTake(jobs[size_t(i)], i); });
  std::vector<sPackWriter::File> files;
  for (size_t i = 0; i < jobs.size(); i++)
    files.emplace_back(jobs[i].name, std::move(takes[i]));
  out.AddAll(ContentArchive::Speech, files);
}
