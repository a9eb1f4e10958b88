// Outside input that once cost time by the square of its size: the key list
// of a large INI section (a NULL-key read) and a large help file full of
// links (35000 topics make a file of almost 1 MB, the most one may be).
// Both should grow with the input, not faster.
#include "help/help_file.h"
#include "profile/ini_document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_IniKeyList(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::string file = "[Big]\n";
    for (int i = 0; i < keys; ++i)
        file += "Key" + std::to_string(i) + "=value\n";
    win16::profile::IniDocument document(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.keys("big"));
    state.SetItemsProcessed(state.iterations() * keys);
}

BENCHMARK(BM_IniKeyList)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_HelpFileWithLinks(benchmark::State& state) {
    const int topics = static_cast<int>(state.range(0));
    std::string file = "WIN16HELP 1\ntitle Links\n";
    for (int i = 0; i < topics; ++i)
        file += "topic " + std::to_string(i) + " T" + std::to_string(i) + "\n> " +
                std::to_string((i * 7 + 3) % topics) + "\n";
    file += "end\n";
    if (!win16::help::parse_help_file(file))
        state.SkipWithError("the help file does not parse");
    for (auto _ : state)
        benchmark::DoNotOptimize(win16::help::parse_help_file(file));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

BENCHMARK(BM_HelpFileWithLinks)->Arg(3'500)->Arg(35'000)->Unit(benchmark::kMillisecond);

} // namespace
