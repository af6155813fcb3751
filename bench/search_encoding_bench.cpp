// The cost of encoding a search keyword, from a kilobyte to 16 megabytes of mixed text (letters,
// spaces, punctuation, Chinese): it should grow linearly with the input.
#include "content/SiteSearch.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

namespace {

QByteArray mixedText(qsizetype bytes)
{
    const QByteArray piece
        = QStringLiteral("手机 phone A+B 100% it's (ok)! ~;&=/?# 服饰鞋包 ").toUtf8();
    QByteArray text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    text.truncate(bytes);
    return text;
}

void encodeSearchKeyword(benchmark::State &state)
{
    const QByteArray input = mixedText(state.range(0));
    for (auto _ : state) {
        QByteArray encoded = EncodeSearchKeyword(input);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(encodeSearchKeyword)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

BENCHMARK_MAIN();
