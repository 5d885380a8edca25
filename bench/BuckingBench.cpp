// Time to buck one tree through its stem profile, log rules and cubic
// volumes: a typical 18-in, 90-ft sawtimber tree and a pulpwood tree, both
// on built-in profile 3. The counters show the tree's volumes, so a bench
// that stopped doing the work would show it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/CruiseCalc.h"

namespace {

std::unique_ptr<CCruiseCalc> MakeTree(int category, float dbh, float merchHeight, float totalHeight) {
    auto c = std::make_unique<CCruiseCalc>();
    c->ProfileEquationNumber = 3;
    c->AssignedEquationNumber = 3;
    c->Dbh = dbh;
    c->TotalHeight = totalHeight;
    c->ProfileHeight = totalHeight;
    c->StumpHeightUsed = 1.0f;
    for (int k = 0; k < 4; ++k) {
        c->ProductEnabled[k] = 1;
        c->ProductPulpwoodTop[k] = 4.0f;
        c->ProductMaxMerchLength[k] = 9999.0f;
        c->ProductMaxEndDiameter[k] = 9999.9f;
        c->ProductMinLogLength[k] = 8.0f;
    }
    const float thresholds[4] = {5, 9, 11, 13};
    const float tops[4] = {10, 8, 6, 4};  // large, medium, small, pulpwood
    const float nominal[4] = {16, 16, 16, 8};
    for (int k = 0; k < 4; ++k) {
        c->ProductThresholdDbh[k] = thresholds[k];
        c->ProductTopDiameter[k] = tops[k];
        c->ProductNominalLogLength[k] = nominal[k];
    }
    c->PulpwoodInTopsOptions[2] = 1;
    c->MinTopPulpwoodPiece = 8.0f;
    c->ProductCategory = category;
    c->SetProductLimits(tops[3], tops[2], tops[1], tops[0]);
    c->MaxMerchLength = 9999.0f;
    c->MinLogLength = 8.0f;
    c->MerchHeight = merchHeight;
    c->TreeLogs.reserve(32);
    return c;
}

void Buck(benchmark::State& state, int category, float dbh, float merchHeight, float totalHeight) {
    auto c = MakeTree(category, dbh, merchHeight, totalHeight);
    for (auto _ : state) {
        c->MerchHeight = merchHeight;
        c->BuckStandard(0);
        benchmark::DoNotOptimize(c->TreeTotalCubicOb);
    }
    state.counters["pieces"] = static_cast<double>(c->TreeLogs.size());
    state.counters["intl_bf"] = c->TreeInternational;
    state.counters["scribner_bf"] = c->TreeScribner;
    state.counters["saw_cuft"] = c->TreeSawCubicOb;
    state.counters["pulp_cuft"] = c->TreePulpCubicOb;
    state.counters["total_cuft"] = c->TreeTotalCubicOb;
}

// Two trees a hair apart in dbh, bucked in turn: nothing a computation keeps
// for one tree serves the next, as in a compilation.
void BuckInTurn(benchmark::State& state, int category, float dbh, float merchHeight, float totalHeight) {
    auto c = MakeTree(category, dbh, merchHeight, totalHeight);
    const float dbhs[2] = {dbh, dbh + 0.01f};
    int k = 0;
    for (auto _ : state) {
        c->Dbh = dbhs[k];
        k ^= 1;
        c->MerchHeight = merchHeight;
        c->BuckStandard(0);
        benchmark::DoNotOptimize(c->TreeTotalCubicOb);
    }
    // Each tree's figures, whichever was bucked last.
    for (int t = 0; t < 2; ++t) {
        c->Dbh = dbhs[t];
        c->MerchHeight = merchHeight;
        c->BuckStandard(0);
        const std::string suffix = t == 0 ? "" : "_next";
        state.counters["pieces" + suffix] = static_cast<double>(c->TreeLogs.size());
        state.counters["total_cuft" + suffix] = c->TreeTotalCubicOb;
        state.counters["intl_bf" + suffix] = c->TreeInternational;
    }
}

void BM_SawtimberTree(benchmark::State& state) { Buck(state, 4, 18.0f, 64.0f, 90.0f); }
void BM_PulpwoodTree(benchmark::State& state) { Buck(state, 1, 8.0f, 40.0f, 55.0f); }
void BM_SawtimberTreesInTurn(benchmark::State& state) { BuckInTurn(state, 4, 18.0f, 64.0f, 90.0f); }
void BM_PulpwoodTreesInTurn(benchmark::State& state) { BuckInTurn(state, 1, 8.0f, 40.0f, 55.0f); }

}  // namespace

BENCHMARK(BM_SawtimberTree);
BENCHMARK(BM_PulpwoodTree);
BENCHMARK(BM_SawtimberTreesInTurn);
BENCHMARK(BM_PulpwoodTreesInTurn);
BENCHMARK_MAIN();
