#include "bench/measure.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintCells(const std::string& what, const std::string& ours, const std::string& other, const std::string& ratio,
                const std::string& target) {
    std::printf("| %-66s | %11s | %11s | %5s | %-15s |\n", what.c_str(), ours.c_str(), other.c_str(), ratio.c_str(),
                target.c_str());
    std::fflush(stdout);
}

}  // namespace

Comparison Compare(const std::function<void()>& first, const std::function<void()>& second) {
    first();
    second();
    std::vector<double> firsts, seconds, ratios;
    for (double spent = 0; spent < 1000 || ratios.size() < 11; spent += firsts.back() + seconds.back()) {
        const bool swap = ratios.size() % 2;
        if (swap) seconds.push_back(Milliseconds(second));
        firsts.push_back(Milliseconds(first));
        if (!swap) seconds.push_back(Milliseconds(second));
        ratios.push_back(firsts.back() / seconds.back());
    }
    return {Median(firsts), Median(seconds), Median(ratios)};
}

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

std::string Format(const char* format, ...) {
    char text[200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

void PrintHead() {
    PrintCells("", "ours", "against", "ratio", "target");
    PrintCells("---", "---:", "---:", "---:", "---");
}

void PrintSection(const std::string& title) {
    PrintCells("**" + title + "**", "", "", "", "");
}

void PrintRow(const std::string& what, const std::string& ours, const std::string& other, double ratio, Target target) {
    const bool atLeast = target.bound == Target::kAtLeast;
    const bool met = atLeast ? ratio >= target.ratio : ratio <= target.ratio;
    const int decimals = target.ratio < 100 ? 2 : 0;
    PrintCells(what, ours, other, Format("%.*f", decimals, ratio),
               Format("%s %.*f%s", atLeast ? ">=" : "<=", decimals, target.ratio, met ? "" : ", missed"));
}

void PrintTimes(const std::string& what, const Comparison& times, Target target) {
    PrintRow(what, Format("%.2f ms", times.firstMs), Format("%.2f ms", times.secondMs), times.ratio, target);
}
