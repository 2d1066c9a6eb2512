#include "tools/content/commentary_content.hpp"

#include "base/core/debug.hpp"
#include "main/show/commentary.hpp"
#include "tools/content/ogg_encoder.hpp"
#include "tools/content/sound_content.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

namespace {

constexpr int kStreamRate = 44100;
constexpr float kQuality = 0.1f;
constexpr float kToneSeconds = 1.2f;

const CommentaryVoice* gVoice = nullptr;

// One file to make: its name, the text and the language.
struct TakeJob {
  std::string name;
  const std::string* text;
  bool english;
  std::vector<int16_t> pcm;  // spoken, at the stream rate; empty for a tone take
  std::vector<uint8_t> ogg;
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
      jobs.push_back({std::string("sound/voice/en/") + set.name + suffix, &line.english, true, {}, {}});
      jobs.push_back({std::string("sound/voice/de/") + set.name + suffix, &line.german, false, {}, {}});
    }
    if (take == 0)
      sFatal("commentary.tsv: no line for set %s\n", set.name);
  }
  return jobs;
}

// Encodes every job on worker threads; each job keeps its place, so the
// files come out the same whatever the threads' order.
void EncodeTakes(std::vector<TakeJob>& jobs)
{
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      TakeJob& job = jobs[i];
      job.ogg = job.pcm.empty() ? MakeCommentaryTake(kToneSeconds, int(i) + 1)
                                : EncodeOggVorbis(job.pcm, 1, kStreamRate, kQuality, int(i) + 1);
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; i++)
    threads.emplace_back(work);
  for (std::thread& thread : threads)
    thread.join();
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
  std::vector<TakeJob> jobs = ListTakes(lines);
  std::printf("mkcontent:   %zu takes, %s\n", jobs.size(),
              gVoice ? gVoice->name : "tone takes (no speech synthesiser when the tool was configured)");
  // The synthesiser speaks on this thread only.
  if (gVoice)
    for (TakeJob& job : jobs)
      job.pcm = ResampleLinear(gVoice->speak(*job.text, job.english), gVoice->rate, kStreamRate);
  EncodeTakes(jobs);
  for (const TakeJob& job : jobs)
    out.Add(ContentArchive::Speech, job.name.c_str(), job.ogg);
}
