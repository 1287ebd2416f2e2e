#pragma once
// The console reporter of the benchmark programs, keeping each run's time per iteration
// (in the run's unit) so that a program can print its ratios after the table.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class TOVBenchRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Runs) override {
        for (const Run &r : Runs)
            FTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(Runs);
    }

    // The run named Name, else the first whose name starts with it ("BM_Open" for
    // "BM_Open/min_time:1.000"); 0 when none ran.
    double Time(const std::string &Name) const {
        if (const auto it = FTimes.find(Name); it != FTimes.end())
            return it->second;
        for (const auto &[name, time] : FTimes)
            if (name.rfind(Name, 0) == 0)
                return time;
        return 0;
    }

private:
    std::map<std::string, double> FTimes;
};
