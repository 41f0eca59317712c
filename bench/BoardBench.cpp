// The board's hot paths on a full 8 x 25 board: one whole resolution (a landing that removes a
// large group and drops everything below it), the falling check alone, the group search alone
// and one neighbour search (four short rays), the unit every visited bubble costs.
// Wall times on a shared machine are noisy: the resolution and its floors are compared in turn,
// within each iteration (`BM_ResolutionAgainstItsCastsInTurn`, which reports their ratio) or by
// `--benchmark_filter=Resolution --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true`
// (pinned to one core with taskset), so that each sees the machine as the others do. They are
// also counted in instructions per call with
// `valgrind --tool=callgrind --toggle-collect='*LandAndResolve*' --toggle-collect='*SearchesAlone*'
// build/popgrid_bench --benchmark_filter=Resolution` (each function's inclusive count divided by
// its calls).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "tests/support/SceneFixture.h"

namespace {

constexpr int Rows = 25;

// Anchors on top, ten rows of red with one gap at the bottom right, and fourteen rows of
// other colours (no red, no group of three) that hang from the reds only.
::Rows FullBoard() {
    ::Rows rows;
    rows.emplace_back("bbbbbbbb");
    for (int r = 1; r <= 10; ++r) rows.emplace_back(r == 10 ? "RRRRRRR." : "RRRRRRRR");
    const char others[] = {'B', 'Y', 'G', 'P'};
    for (int r = 11; r < Rows; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) row += others[static_cast<size_t>((c + 2 * (r % 2)) % 4)];
        rows.push_back(row);
    }
    return rows;
}

// The same board with every row anchored to the one above it through other colours only.
::Rows AnchoredBoard() {
    ::Rows rows;
    const char colors[] = {'B', 'Y', 'G', 'P', 'C', 'R'};
    rows.emplace_back("bbbbbbbb");
    for (int r = 1; r < Rows; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) row += colors[static_cast<size_t>((c + r) % 6)];
        rows.push_back(row);
    }
    return rows;
}

// The timed part of a resolution, apart so that a profiler can single it out.
[[gnu::noinline]] void LandAndResolve(SceneFixture& f) {
    // The landing's bubble, the snapping frame, the search and the removal's start, the frame
    // that runs the falling check, and the frame whose physics step first moves the falling
    // bubbles.
    f.Land({{7, 10, BubbleColor::Red}});
    f.Frames(3);
}

// The casts alone, apart for the same reason: a profiler counts them per call. They are every
// cast the resolution makes: the group search from the landed bubble, the row cast through it
// and the falling check's search from each anchor. Answers how many bubbles the row cast met.
[[gnu::noinline]] int SearchesAlone(BubbleManager& board, std::vector<Bubble*>& list, Bubble* landed,
                                    const std::vector<Bubble*>& anchors) {
    list.clear();
    BubbleManager::CheckBubbleSequence(list, landed);
    int lined = 0;
    benchmark::DoNotOptimize(board.CheckBubbleLine(landed->GetNode().Position().y, lined).data());
    for (Bubble* anchor : anchors) benchmark::DoNotOptimize(anchor->GetNeighbors(BubbleManager::Directions));
    benchmark::DoNotOptimize(list.data());
    return lined;
}

// The landed bubble completes its group of 80 and its row of 8.
bool SearchedAsPlanned(const std::vector<Bubble*>& list, int lined) { return list.size() == 80 && lined == 8; }

SceneFixtureOptions Quiet() { return {.Geometry = {.TopRowY = 12.5f, .DangerLineY = -20, .KillZoneY = -40}}; }

// A full board that has stood for a moment, ready for the landing: its bodies have been made,
// paired and have come to rest. That belongs to the set-up, not to the landing.
std::unique_ptr<SceneFixture> StandingBoard() {
    auto f = std::make_unique<SceneFixture>(Quiet());
    f->Board()._dropDelay = {1, 1};
    f->SetupLayout(FullBoard());
    f->Seconds(1);
    return f;
}

// What went wrong with a resolution, or nullptr.
const char* ResolutionFault(SceneFixture& f) {
    // Only the anchors stay; the falling bubbles of the lowest row, below the view, are gone
    // once they have moved.
    if (f.BubbleCount() != 8 || f.DroppedCount() < 80 + 112 - 8) return "the landing did not resolve as planned";
    // The falling bubbles touch nothing: the physics moves them without pairing them.
    if (f.GetScene().System<Engine::PhysicsWorld>().DriftingBodyCount() < 112 - 8)
        return "the falling bubbles are simulated in full";
    return nullptr;
}

void BM_ResolutionRemovingAGroupOf80AndDropping112(benchmark::State& state) {
    // Log lines would dominate; they go nowhere here.
    auto previous = Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
    for (auto _ : state) {
        state.PauseTiming();
        auto f = StandingBoard();
        state.ResumeTiming();
        LandAndResolve(*f);
        state.PauseTiming();
        const char* fault = ResolutionFault(*f);
        f.reset();
        if (fault) {
            state.SkipWithError(fault);
            break;
        }
        state.ResumeTiming();
    }
    Engine::Log::SetSink(previous);
    state.SetLabel("8 x 25 board: 80 reds removed, 112 bubbles dropped");
}

void BM_FallingCheckOnAFullAnchoredBoard(benchmark::State& state) {
    SceneFixture f(Quiet());
    f.SetupLayout(AnchoredBoard());
    f.Frames(1);
    for (auto _ : state) f.Board().DropFloatingBubbles();
    if (f.BubbleCount() != 200) state.SkipWithError("bubbles fell");
    state.SetItemsProcessed(state.iterations() * 200);
    state.SetLabel("200 bubbles visited, nothing falls");
}

void BM_GroupSearchOf80(benchmark::State& state) {
    SceneFixture f(Quiet());
    f.SetupLayout(FullBoard());
    f.Frames(1);
    Bubble* start = f.At(0, 1);
    std::vector<Bubble*> list;
    list.reserve(32);
    for (auto _ : state) {
        list.clear();
        BubbleManager::CheckBubbleSequence(list, start);
        benchmark::DoNotOptimize(list.data());
    }
    if (list.size() != 79) state.SkipWithError("unexpected group size");
    state.SetItemsProcessed(state.iterations() * 79);
}

// The board the resolution's searches run on: the full board with the landed bubble in its gap.
struct SearchedBoard {
    SceneFixture fixture{Quiet()};
    Bubble* landed = nullptr;
    std::vector<Bubble*> anchors;

    SearchedBoard() {
        ::Rows rows = FullBoard();
        rows[10][7] = 'R';
        fixture.SetupLayout(rows);
        landed = fixture.At(7, 10);
        for (int c = 0; c < 8; ++c) anchors.push_back(fixture.At(c, 0));
    }
};

void BM_NeighbourSearchesOfTheResolution(benchmark::State& state) {
    // The casts the resolution above makes, and nothing else: the group search from the landed
    // bubble (one search per red), the row cast and one search per anchor for the falling
    // check. They run again and again over the same board: their data stays in the caches.
    SearchedBoard board;
    board.fixture.Frames(1);
    std::vector<Bubble*> list;
    list.reserve(32);
    int lined = 0;
    for (auto _ : state) lined = SearchesAlone(board.fixture.Board(), list, board.landed, board.anchors);
    if (!SearchedAsPlanned(list, lined)) state.SkipWithError("unexpected group or row");
    state.SetLabel("80 + 8 searches and a row cast, the floor of the resolution");
}

void BM_NeighbourSearchesOfTheResolutionOnAStandingBoard(benchmark::State& state) {
    // The same searches under the resolution's own conditions: once each on a board built and
    // left standing for a second, as the resolution runs once on each of its boards. The
    // resolution is compared with this floor: like it, these searches find their data where the
    // set-up left it, not in the caches a loop over them keeps warm.
    auto previous = Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
    std::vector<Bubble*> list;
    list.reserve(32);
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<SearchedBoard>();
        board->fixture.Seconds(1);
        state.ResumeTiming();
        const int lined = SearchesAlone(board->fixture.Board(), list, board->landed, board->anchors);
        state.PauseTiming();
        board.reset();
        if (!SearchedAsPlanned(list, lined)) {
            state.SkipWithError("unexpected group or row");
            break;
        }
        state.ResumeTiming();
    }
    Engine::Log::SetSink(previous);
    state.SetLabel("80 + 8 searches and a row cast once on a standing board");
}

void BM_ResolutionAgainstItsCastsInTurn(benchmark::State& state) {
    // The resolution and its casts, each on a board of its own left standing, timed one after
    // the other in every iteration as the benchmarks above time them apart: whatever the machine
    // does meanwhile falls on both alike. The time is the resolution's, "casts" the casts' and
    // "ratio" the one over the other, summed over the iterations.
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    auto previous = Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
    std::vector<Bubble*> list;
    list.reserve(32);
    double resolutions = 0, casts = 0;
    for (auto _ : state) {
        auto f = StandingBoard();
        const Clock::time_point resolveStart = Clock::now();
        LandAndResolve(*f);
        const double resolution = seconds(Clock::now() - resolveStart);
        const char* fault = ResolutionFault(*f);
        f.reset();
        auto board = std::make_unique<SearchedBoard>();
        board->fixture.Seconds(1);
        const Clock::time_point castStart = Clock::now();
        const int lined = SearchesAlone(board->fixture.Board(), list, board->landed, board->anchors);
        const double cast = seconds(Clock::now() - castStart);
        board.reset();
        if (!fault && !SearchedAsPlanned(list, lined)) fault = "unexpected group or row";
        if (fault) {
            state.SkipWithError(fault);
            break;
        }
        state.SetIterationTime(resolution);
        resolutions += resolution;
        casts += cast;
    }
    Engine::Log::SetSink(previous);
    if (casts > 0) {
        state.counters["casts"] = benchmark::Counter(casts * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = resolutions / casts;
    }
    state.SetLabel("casts: their time in us; ratio: resolution / casts");
}

void BM_NeighborSearch(benchmark::State& state) {
    SceneFixture f(Quiet());
    f.SetupLayout(AnchoredBoard());
    f.Frames(1);
    Bubble* middle = f.At(4, 12);
    for (auto _ : state) benchmark::DoNotOptimize(middle->GetNeighbors(BubbleManager::Directions));
    state.SetLabel("four 0.7-unit rays");
}

} // namespace

BENCHMARK(BM_ResolutionRemovingAGroupOf80AndDropping112)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FallingCheckOnAFullAnchoredBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupSearchOf80)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NeighbourSearchesOfTheResolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NeighbourSearchesOfTheResolutionOnAStandingBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolutionAgainstItsCastsInTurn)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NeighborSearch);
