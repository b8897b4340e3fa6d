#include "tests/support/mpeg_audio.h"

#include <algorithm>
#include <cmath>

Tune LoadTune(const std::string& name) {
    const bool mono = name.find("mono") != std::string::npos;
    return {std::stoi(name), mono ? 1 : 2, ReadMedia(name), ReadMedia(name + ".pcm")};
}

std::string PcmMismatch(const Bytes& pcm, const Bytes& reference) {
    if (pcm.empty() || pcm.size() != reference.size()) {
        return std::to_string(pcm.size()) + " bytes for " + std::to_string(reference.size());
    }
    const auto sample = [](const Bytes& bytes, size_t at) {
        return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
    };
    double squares = 0;
    double largest = 0;
    for (size_t at = 0; at < pcm.size(); at += 2) {
        const double error = std::abs(sample(pcm, at) - sample(reference, at));
        squares += error * error;
        largest = std::max(largest, error);
    }
    const double psnr = 10 * std::log10(32768.0 * 32768 * (pcm.size() / 2) / squares);
    if (psnr > 90 && largest <= 2) return {};
    return std::to_string(psnr) + " dB, largest error " + std::to_string(largest);
}
