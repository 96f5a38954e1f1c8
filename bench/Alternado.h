#pragma once

// A measure whose two sides take turns within one benchmark: one run of each side an iteration,
// the side that goes first alternating. Runs of half a second a side, even interleaved, let a
// burst of the shared machine's load fall on one side alone (a side's median moved by a third from
// one run to the next); taken in turns, both sides meet the same load.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The milliseconds f takes.
template <typename F> double millisecondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each side's callable runs it once and returns the milliseconds it timed (so that an untimed
// restore after it stays out); the sides' medians go to the counters "<name> program ms" and
// "<name> bare ms".
template <typename Program, typename Bare>
void alternateSides(benchmark::State& state, const std::string& name, Program&& program, Bare&& bare)
{
    std::vector<double> programMs, bareMs;
    bool programFirst = true;
    for (auto _ : state) {
        if (programFirst) {
            programMs.push_back(program());
            bareMs.push_back(bare());
        } else {
            bareMs.push_back(bare());
            programMs.push_back(program());
        }
        programFirst = !programFirst;
    }
    state.counters[name + " program ms"] = medianOf(std::move(programMs));
    state.counters[name + " bare ms"] = medianOf(std::move(bareMs));
}

// The same for three sides, the program, today's path and the bare statements, each first in
// turn: their medians go to the counters "programa ms", "hoje ms" and "bare ms" that MedirEmTurnos
// reads.
template <typename Program, typename Today, typename Bare>
void alternateThreeSides(benchmark::State& state, Program&& program, Today&& today, Bare&& bare)
{
    std::vector<double> p, h, b;
    int turn = 0;
    for (auto _ : state) {
        const int first = turn++ % 3;
        for (int i = 0; i < 3; ++i)
            switch ((first + i) % 3) {
            case 0: p.push_back(program()); break;
            case 1: h.push_back(today()); break;
            default: b.push_back(bare()); break;
            }
    }
    state.counters["programa ms"] = medianOf(std::move(p));
    state.counters["hoje ms"] = medianOf(std::move(h));
    state.counters["bare ms"] = medianOf(std::move(b));
}

// A case measured by alternateSides, registered as the paired ones are (medians of five runs of at
// least a second, reckoned in wall time).
inline void registerAlternated(const char* name, void (*run)(benchmark::State&))
{
    benchmark::RegisterBenchmark(name, run)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(5)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
}

// The case's line (printf: the program's median in ms, then the ratio), when the case ran.
inline void printAlternated(const RatioReporter& reporter, const std::string& name, const char* line)
{
    const auto program = reporter.counters.find(name + " program ms");
    const auto bare = reporter.counters.find(name + " bare ms");
    if (program != reporter.counters.end() && bare != reporter.counters.end() && bare->second > 0)
        std::printf(line, program->second, program->second / bare->second);
}
