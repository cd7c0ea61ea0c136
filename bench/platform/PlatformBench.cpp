// The real game, as a player runs it: frame times in a 1280x720 window over 600 frames of the largest scene
// there is (the house once it exists, else the demo), process start to first frame, and peak memory with the
// window and headless. Without a display the benchmark runs itself again under `xvfb-run -a` (Mesa's
// llvmpipe draws there). Targets: p99 frame <= 12 ms, first frame <= 300 ms, peak memory <= 200 MB with the
// window and <= 80 MB headless. The headless house frame also runs on a build of the engine before the
// frame-cost work ($SNEAK_BASELINE_BINARY, which scripts/run-benchmarks.sh builds with
// scripts/build-baseline.sh), one run after the other, so both medians come from the same machine and moment:
// target, this build's median at most half the baseline's. The window's frames likewise run beside a build of
// the renderer before its frame work ($SNEAK_WINDOW_BASELINE_BINARY).
//
// The window's frames over the rounds (the house's opening cutscene, Mesa llvmpipe on 15 cores; SNEAK_FRAME_LOG
// names a file that gets every frame's time, its split and what it sent, to see what sets the p99):
//   - before 1dc7ca0: p99 20.5-22.9 ms, first frame 369-401 ms.
//   - up to f5e4ed0 (the walls hide what is behind them, coarse shadow copies, pieces of wide parts): p99 11.5-12.3
//     ms in most idle runs, 15-18 ms in the others. The worst frames were not spikes but the cutscene's second
//     view (the hall, from 6.2 s on, 85,000 indices a frame against the first view's 43,000), reached within the
//     600 frames whenever they ran slower than about 10 ms.
//   - after f5e4ed0: the figures' boxes from what each joint moves (the Father at the TV is culled from the hall),
//     shadows of moving casters only where they meet a part of something drawn that the walls do not hide, a
//     door's leaf hides what is behind it, shadow copies at 6 cm, the picture flushed to the rasteriser every
//     16,000 indices. The hall's view sends 45,000 indices, the first view 27,000. Measured on a shared machine
//     (load 3-7, never idle): p99 11.6-12.0 ms in 5 runs taking turns with f5e4ed0 (11.7-17.3 ms), then 12.5-13.0
//     ms in 4 more at a load of 3-6 (f5e4ed0: 17.8-18.3); BM_WindowFrames 8.7-9.7 ms in 3 runs; at the fixed
//     frame time, which reaches the hall, the best of 3 gave 10.7 and 10.8 ms against f5e4ed0's 15.3 and 15.8 ms.
//     What is left of a frame is about half the drawing thread and half the rasteriser's threads shading; the
//     latter slow down most when other work shares the machine.
//   - after a60f7db: a frame is worked out (culling, lists, the UI's layout) while the rasteriser finishes the
//     last picture, which is shown only then; the shadows are drawn after that swap and waited for (the first
//     draw that reads a map drawn before a swap waited a millisecond more); flat pieces turned from the sun
//     and what lies within linear fog's clear distance are shaded without the sun's shadows, highlight and fog
//     (the pictures are the same to the byte). At a load of 3-5: p99 10.2-10.4 ms against a60f7db's
//     11.4-12.6 ms, medians 7.6-8.2 against 9.4-10.1; with six more busy threads on the machine both reach a
//     p99 of 17-21 ms, as the rasteriser's threads then wait for the cores.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace {

// The house mode's scene (build index 5) when its file exists, else the demo.
std::string LargestScene() {
  std::ifstream in(std::string(SNEAK_CONTENT_DIR) + "/build.json");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
  const nlohmann::json* list = j.is_array() ? &j : (j.is_object() && j.contains("scenes") ? &j["scenes"] : nullptr);
  if (list && list->is_array() && list->size() > 5 && (*list)[5].is_string()) {
    const std::string house = (*list)[5].get<std::string>();
    if (std::filesystem::exists(std::string(SNEAK_CONTENT_DIR) + "/scenes/" + house + ".json")) return house;
  }
  return "Demo";
}

struct Run {
  bool ok = false;
  double median = 0, p99 = 0, firstFrame = 0, peakMb = 0;
};

Run RunGame(const std::string& args, const std::string& binary = SNEAKOUT_BINARY) {
  Run r;
  const std::string command = binary + " " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::string out;
  std::array<char, 4096> buf;
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  std::smatch m;
  if (std::regex_search(out, m, std::regex(R"(median ([0-9.]+) ms, p99 ([0-9.]+) ms.*peak memory ([0-9.]+) MB)"))) {
    r.median = std::stod(m[1]);
    r.p99 = std::stod(m[2]);
    r.peakMb = std::stod(m[3]);
    r.ok = status == 0;
  }
  if (std::regex_search(out, m, std::regex(R"(First frame after ([0-9.]+) ms)"))) r.firstFrame = std::stod(m[1]);
  if (!r.ok) std::fprintf(stderr, "bench_platform: %s failed:\n%s\n", command.c_str(), out.c_str());
  return r;
}

const std::string kScene = LargestScene();

// A window run's figures beside their targets.
void ReportWindow(benchmark::State& state, const Run& r) {
  state.counters["median_ms"] = r.median;
  state.counters["p99_ms"] = r.p99;
  state.counters["p99_target_ms"] = 12;
  state.counters["first_frame_ms"] = r.firstFrame;
  state.counters["first_frame_target_ms"] = 300;
  state.counters["peak_MB"] = r.peakMb;
}

void BM_WindowFrames(benchmark::State& state) {
  Run r;
  for (auto _ : state) r = RunGame("--scene " + kScene + " --width 1280 --height 720 --no-vsync --frames 600 --stats");
  if (!r.ok) return state.SkipWithError("the windowed run failed");
  ReportWindow(state, r);
  state.counters["peak_target_MB"] = 200;
  state.SetLabel(kScene);
}
BENCHMARK(BM_WindowFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The window's frames, this build against a build of the renderer before the window's frame work
// ($SNEAK_WINDOW_BASELINE_BINARY; scripts/run-benchmarks.sh builds it with scripts/build-baseline.sh), taking
// turns; the best of three rounds of each. Both draw the same scene at a fixed frame time, so they draw the
// same frames.
void BM_WindowFramesAgainstBaseline(benchmark::State& state) {
  const char* baseline = std::getenv("SNEAK_WINDOW_BASELINE_BINARY");
  if (!baseline || !*baseline || !std::filesystem::exists(baseline)) {
    return state.SkipWithError(
        "no baseline build: set SNEAK_WINDOW_BASELINE_BINARY (scripts/build-baseline.sh 4d875c9 makes one)");
  }
  const std::string args =
      "--scene " + kScene + " --width 1280 --height 720 --no-vsync --fixed-dt 0.0166667 --frames 600 --stats";
  Run ours, theirs;
  const auto best = [](Run& kept, const Run& r, int round) {
    kept.median = round == 0 ? r.median : std::min(kept.median, r.median);
    kept.p99 = round == 0 ? r.p99 : std::min(kept.p99, r.p99);
    kept.firstFrame = round == 0 ? r.firstFrame : std::min(kept.firstFrame, r.firstFrame);
    kept.peakMb = std::max(kept.peakMb, r.peakMb);
  };
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      const Run now = RunGame(args), before = RunGame(args, baseline);
      if (!now.ok || !before.ok) return state.SkipWithError("a windowed run failed");
      best(ours, now, round);
      best(theirs, before, round);
    }
  }
  ReportWindow(state, ours);
  state.counters["baseline_median_ms"] = theirs.median;
  state.counters["baseline_p99_ms"] = theirs.p99;
  state.counters["baseline_first_frame_ms"] = theirs.firstFrame;
  state.counters["baseline_peak_MB"] = theirs.peakMb;
  state.SetLabel(kScene);
}
BENCHMARK(BM_WindowFramesAgainstBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrames(benchmark::State& state) {
  Run r;
  for (auto _ : state) r = RunGame("--headless --scene " + kScene + " --fixed-dt 0.0166667 --frames 600 --stats");
  if (!r.ok) return state.SkipWithError("the headless run failed");
  state.counters["median_ms"] = r.median;
  state.counters["p99_ms"] = r.p99;
  state.counters["first_frame_ms"] = r.firstFrame;
  state.counters["peak_MB"] = r.peakMb;
  state.counters["peak_target_MB"] = 80;
  state.SetLabel(kScene);
}
BENCHMARK(BM_HeadlessFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same headless frames, this build against the baseline build, taking turns so that a busy neighbour slows
// both alike; the best median of each over the rounds. The baseline plays the house of its own day (the content
// beside it), which today's house has outgrown (models, view cones, more of the house alive), so this build
// plays that same house too: the engines side by side on one house, and today's game beside the old one.
void BM_HeadlessFramesAgainstBaseline(benchmark::State& state) {
  namespace fs = std::filesystem;
  const char* baseline = std::getenv("SNEAK_BASELINE_BINARY");
  if (!baseline || !*baseline || !fs::exists(baseline)) {
    return state.SkipWithError("no baseline build: set SNEAK_BASELINE_BINARY (scripts/build-baseline.sh makes one)");
  }
  // scripts/build-baseline.sh builds in <dir>/build/release/app/sneakout beside the commit's own <dir>/content.
  const fs::path oldContent = fs::path(baseline).parent_path().parent_path().parent_path().parent_path() / "content";
  char scratch[] = "/tmp/sneak-bench-old-house-XXXXXX";
  if (!fs::exists(oldContent / "build.json") || !mkdtemp(scratch)) {
    return state.SkipWithError("the baseline's content folder is missing");
  }
  std::ofstream(fs::path(scratch) / "settings.json") << nlohmann::json{{"contentDir", oldContent.string()}}.dump();
  const std::string args = "--headless --scene " + kScene + " --fixed-dt 0.0166667 --frames 600 --stats";
  const std::string oldHouse = args + " --data-dir " + scratch;
  double ours = 0, theirs = 0, oursOnTheirs = 0;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      const Run now = RunGame(args), before = RunGame(args, baseline), nowOld = RunGame(oldHouse);
      if (!now.ok || !before.ok || !nowOld.ok) {
        fs::remove_all(scratch);
        return state.SkipWithError("a headless run failed");
      }
      ours = round == 0 ? now.median : std::min(ours, now.median);
      theirs = round == 0 ? before.median : std::min(theirs, before.median);
      oursOnTheirs = round == 0 ? nowOld.median : std::min(oursOnTheirs, nowOld.median);
    }
  }
  fs::remove_all(scratch);
  state.counters["median_ms"] = ours;
  state.counters["baseline_median_ms"] = theirs;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["old_house_median_ms"] = oursOnTheirs;
  state.counters["old_house_ratio"] = theirs > 0 ? oursOnTheirs / theirs : 0;
  state.counters["ratio_target"] = 0.5;
  state.SetLabel(kScene);
}
BENCHMARK(BM_HeadlessFramesAgainstBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(display && *display) && !(wayland && *wayland) && !std::getenv("SNEAK_BENCH_UNDER_XVFB")) {
    // No display: run again under a virtual one.
    setenv("SNEAK_BENCH_UNDER_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1280x720x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "bench_platform: no display and no xvfb-run; the window figures are skipped\n");
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
