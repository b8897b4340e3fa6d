// Timing on a machine that is not quiet, and the table that the benchmark prints.
#pragma once

#include <functional>
#include <string>

struct Comparison {
    double firstMs = 0;
    double secondMs = 0;
    double ratio = 0;  // first / second
};

// Runs the two by turns for about a second. The ratio is the median over the pairs of neighbouring runs, which share
// whatever else the machine was doing; the times are each side's median.
Comparison Compare(const std::function<void()>& first, const std::function<void()>& second);

// Ends the benchmark unless the two sides have done the work that they are timed for.
void Require(bool condition, const char* what);

std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

struct Target {
    enum { kAtLeast, kAtMost } bound;
    double ratio;
};

// What one call on a hostile input of up to 1 MiB may cost, in ordinary frames of 1920 x 1080.
inline constexpr Target kFlood = {Target::kAtMost, 1000};

void PrintHead();
void PrintSection(const std::string& title);
void PrintRow(const std::string& what, const std::string& ours, const std::string& other, double ratio, Target target);

// A row for the time of `first` over that of `second`.
void PrintTimes(const std::string& what, const Comparison& times, Target target);
