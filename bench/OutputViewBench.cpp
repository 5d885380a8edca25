// Time to index a 31,999-line report of 60-line pages (the most lines a
// report may have) and to page through it: reading one page's lines as the
// view draws them, and a whole draw of a page offscreen. The counters show
// the pages indexed and the lines read, so a bench that stopped doing the
// work would show it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/OutputPages.h"
#include "app/QuorvelView.h"

namespace {

constexpr int kLines = 31999;
constexpr int kLinesPerPage = 60;

const std::string& ReportPath() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / ("qv_bench_report_" + std::to_string(getpid()));
        std::FILE* f = std::fopen(file.c_str(), "wb");
        for (int i = 0; i < kLines; ++i) {
            if (i > 0 && i % kLinesPerPage == 0) std::fputc('\f', f);
            std::fprintf(f, "  DF   %6d   %8.1f   %8.1f   Stand table line of the report\r\n", i, i * 0.5, i * 1.25);
        }
        std::fclose(f);
        return file.string();
    }();
    return path;
}

void BM_IndexReport(benchmark::State& state) {
    OutputPageIndex index;
    for (auto _ : state) {
        index.Load(ReportPath());
        benchmark::DoNotOptimize(index.PageCount());
    }
    state.counters["pages"] = index.PageCount();
    state.counters["lines"] = index.LineCount();
}
BENCHMARK(BM_IndexReport)->Unit(benchmark::kMillisecond);

void BM_ReadEveryPage(benchmark::State& state) {
    OutputPageIndex index;
    index.Load(ReportPath());
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (int page = 1; page <= index.PageCount(); ++page) lines += ReadPageLines(ReportPath(), *index.Page(page)).lines.size();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["per_page_us"] =
        benchmark::Counter(static_cast<double>(index.PageCount()), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadEveryPage)->Unit(benchmark::kMillisecond);

// Next Table on the last-but-one page of the view: repaint included.
void BM_ViewNextTable(benchmark::State& state) {
    CQuorvelView view;
    view.resize(900, 700);
    view.LoadOutputFile(ReportPath());
    for (auto _ : state) {
        view.OnPrevTable();
        view.grab();
        view.OnNextTable();
        view.grab();
    }
    state.counters["pages"] = view.PageCount();
}
BENCHMARK(BM_ViewNextTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(ReportPath().c_str());
    return 0;
}
