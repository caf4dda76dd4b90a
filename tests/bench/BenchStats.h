#pragma once
// Minimum and median of a set of timings, as the bench prints them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Stats {
    int count = 0;
    double min = 0, median = 0, max = 0;
};

inline Stats statsOf(std::vector<double> values) {
    Stats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.count = static_cast<int>(n);
    s.min = values.front();
    s.max = values.back();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return s;
}

// "result NAME COUNT MIN MEDIAN MAX": the line scripts/bench reads.
inline void printResult(const std::string& name, const std::vector<double>& values) {
    const Stats s = statsOf(values);
    std::printf("result %s %d %.3f %.3f %.3f\n", name.c_str(), s.count, s.min, s.median, s.max);
    std::fflush(stdout);
}

}  // namespace bench
