// The engine's cost per mass-list line, beside the C library doing the same text work.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tariff/tariff.h"

namespace {

constexpr int kLines = 1000;

struct Texts {
    std::vector<std::u16string> ours; // with the comma, as a Russian locale types them
    std::vector<std::string> clib;    // the same amounts with the point, for strtold
    std::vector<tariff::Money> claims;
    std::vector<long double> reals;
};

// Claims spread over every bracket of both scales: whole rubles, kopecks, and a few longer
// fractions as a pasted column would have them.
const Texts& ClaimTexts() {
    static const Texts texts = [] {
        Texts t;
        std::mt19937_64 rng(2024);
        std::uniform_real_distribution<double> magnitude(2.0, 9.7);
        for (int i = 0; i < kLines; ++i) {
            const auto rubles = static_cast<long long>(std::pow(10.0, magnitude(rng)));
            std::string text = std::to_string(rubles);
            if (i % 4 == 1) text += "." + std::to_string(10 + rng() % 90);
            if (i % 16 == 3) text += ".5";
            if (i % 16 == 7) text += ".12345";
            t.clib.push_back(text);
            std::u16string wide(text.begin(), text.end());
            for (auto& c : wide)
                if (c == u'.') c = u',';
            t.ours.push_back(wide);
        }
        tariff::SetDecimalSeparator(u',');
        for (const auto& s : t.ours) {
            t.claims.push_back(tariff::StrToMoney(s));
            t.reals.push_back(static_cast<long double>(t.claims.back()) / 10000.0L);
        }
        return t;
    }();
    return texts;
}

void ReportPerLine(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["per_line"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void BM_StrToMoney(benchmark::State& state) {
    const Texts& t = ClaimTexts();
    tariff::SetDecimalSeparator(u',');
    for (auto _ : state)
        for (const auto& s : t.ours) benchmark::DoNotOptimize(tariff::StrToMoney(s));
    ReportPerLine(state);
}
BENCHMARK(BM_StrToMoney);

void BM_CalcStateDuty(benchmark::State& state) {
    const Texts& t = ClaimTexts();
    tariff::TDutyParams params;
    for (auto _ : state)
        for (const tariff::Money claim : t.claims) {
            params.Claim = claim;
            benchmark::DoNotOptimize(tariff::CalcStateDuty(params));
        }
    ReportPerLine(state);
}
BENCHMARK(BM_CalcStateDuty);

void BM_MoneyToStr(benchmark::State& state) {
    const Texts& t = ClaimTexts();
    tariff::SetDecimalSeparator(u',');
    for (auto _ : state)
        for (const tariff::Money claim : t.claims) benchmark::DoNotOptimize(tariff::MoneyToStr(claim));
    ReportPerLine(state);
}
BENCHMARK(BM_MoneyToStr);

// One line of the mass list: read the claim, price it, write the duty.
void BM_MassListLine(benchmark::State& state) {
    const Texts& t = ClaimTexts();
    tariff::SetDecimalSeparator(u',');
    tariff::TDutyParams params;
    for (auto _ : state)
        for (const auto& s : t.ours) {
            params.Claim = tariff::StrToMoney(s);
            benchmark::DoNotOptimize(tariff::MoneyToStr(tariff::CalcStateDuty(params)));
        }
    ReportPerLine(state);
}
BENCHMARK(BM_MassListLine);

void BM_Strtold(benchmark::State& state) {
    const Texts& t = ClaimTexts();
    for (auto _ : state)
        for (const auto& s : t.clib) benchmark::DoNotOptimize(std::strtold(s.c_str(), nullptr));
    ReportPerLine(state);
}
BENCHMARK(BM_Strtold);

void BM_SnprintfL4(benchmark::State& state) {
    const Texts& t = ClaimTexts();
    char buffer[64];
    for (auto _ : state)
        for (const long double x : t.reals) {
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.4Lf", x));
            benchmark::ClobberMemory();
        }
    ReportPerLine(state);
}
BENCHMARK(BM_SnprintfL4);

// The C library's text work for the same line: read the text, write an amount.
void BM_StrtoldSnprintfLine(benchmark::State& state) {
    const Texts& t = ClaimTexts();
    char buffer[64];
    for (auto _ : state)
        for (const auto& s : t.clib) {
            const long double x = std::strtold(s.c_str(), nullptr);
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.4Lf", x));
            benchmark::ClobberMemory();
        }
    ReportPerLine(state);
}
BENCHMARK(BM_StrtoldSnprintfLine);

} // namespace

BENCHMARK_MAIN();
