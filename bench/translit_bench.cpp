// Translit against ICU's Russian-Latin/BGN transliterator over the same million names, in one
// run. ICU is only the yardstick; the program does not use it.

#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "names/translit.h"
#include "names/translit_scheme.h"
#include "russian_names.h"

namespace {

using plitvane::bench::allocationCount;

constexpr std::size_t kNameCount = 1'000'000;

const std::vector<std::string>& names() {
    static const std::vector<std::string> generated =
        plitvane::bench::makeRussianFileNames(kNameCount);
    return generated;
}

std::int64_t inputBytes() {
    std::int64_t bytes = 0;
    for (const std::string& name : names()) {
        bytes += static_cast<std::int64_t>(name.size());
    }
    return bytes;
}

void BM_Translit(benchmark::State& state) {
    const auto& input = names();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = allocationCount();
        for (const std::string& name : input) {
            std::string slug = plitvane::Translit(name);
            benchmark::DoNotOptimize(slug.data());
        }
        allocations = allocationCount() - before;
    }
    state.SetBytesProcessed(state.iterations() * inputBytes());
    state.counters["allocs_per_name"] =
        static_cast<double>(allocations) / static_cast<double>(input.size());
}

// The same names under a scheme of a standard and a style, through the one engine that reads
// every scheme's data.
void BM_TranslitScheme(benchmark::State& state) {
    const plitvane::TranslitChoice choice{static_cast<plitvane::SchemeId>(state.range(0)),
                                          static_cast<plitvane::TranslitStyle>(state.range(1))};
    state.SetLabel(std::string(plitvane::describeScheme(choice.scheme).key) + "/" +
                   std::string(plitvane::styleKey(choice.style)));
    const auto& input = names();
    for (auto _ : state) {
        for (const std::string& name : input) {
            std::string written = plitvane::Translit(name, choice);
            benchmark::DoNotOptimize(written.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * inputBytes());
}

void BM_IcuRussianLatinBgn(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> icu(icu::Transliterator::createInstance(
        "Russian-Latin/BGN; Any-Lower", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU has no Russian-Latin/BGN transliterator");
        return;
    }
    const auto& input = names();
    for (auto _ : state) {
        for (const std::string& name : input) {
            icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
            icu->transliterate(text);
            std::string slug;
            text.toUTF8String(slug);
            benchmark::DoNotOptimize(slug.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * inputBytes());
}

// Repeated, interleaved and compared by medians: the machines are shared and their speed
// drifts, so a single pass of each, one after the other, is noisy.
BENCHMARK(BM_Translit)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_IcuRussianLatinBgn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
// Every scheme but the default (BM_Translit) in the slug style, and the name style of two.
BENCHMARK(BM_TranslitScheme)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 6, 1), {0}})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// Keeps each run's throughput so that the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (run.aggregate_name == "median" && found != run.counters.end()) {
                const std::string name = run.run_name.function_name;
                m_bytesPerSecond[name == "BM_TranslitScheme" ? run.report_label : name] =
                    found->second.value;
            }
        }
    }

    void printRatio() const {
        const auto ours = m_bytesPerSecond.find("BM_Translit");
        const auto icu = m_bytesPerSecond.find("BM_IcuRussianLatinBgn");
        if (ours == m_bytesPerSecond.end() || icu == m_bytesPerSecond.end() || icu->second <= 0) {
            std::printf("ratio: not measured (a run is missing)\n");
            return;
        }
        std::printf(
            "\nmedians: Translit %.1f MB/s, ICU Russian-Latin/BGN %.1f MB/s, ratio %.1f x\n",
            ours->second / 1e6, icu->second / 1e6, ours->second / icu->second);
        for (const auto& [name, bytesPerSecond] : m_bytesPerSecond) {
            if (name.find('/') != std::string::npos) {
                std::printf("  scheme %-20s %7.1f MB/s, ratio to ICU %.1f x\n", name.c_str(),
                            bytesPerSecond / 1e6, bytesPerSecond / icu->second);
            }
        }
    }

  private:
    std::map<std::string, double> m_bytesPerSecond;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    std::printf("%zu names, %.1f MB of UTF-8 input\n", names().size(),
                static_cast<double>(inputBytes()) / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
