/*
 * Synthesizes tones and silence as doubles and packs them into an in-memory wave file. The append
 * functions extend one caller-owned vector, so call order is playing order. Pass the same rate
 * throughout, or pitch and length shift.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sectiongen {
namespace {

void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

}  // namespace

std::string WavBytes(const std::vector<double>& samples, int rate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s;
    s += "RIFF";
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, 1);  // mono
    Put32(s, static_cast<std::uint32_t>(rate));
    Put32(s, static_cast<std::uint32_t>(rate) * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (double v : samples) {
        const double c = std::clamp(v, -1.0, 1.0);
        // Full scale becomes 32000, inside the 16-bit limit of 32767.
        const auto q = static_cast<std::int16_t>(std::lround(c * 32000.0));
        Put16(s, static_cast<std::uint16_t>(q));
    }
    return s;
}

void AppendTone(std::vector<double>& out, int rate, double seconds, const std::vector<std::pair<double, double>>& partials,
                double decay) {
    const int n = static_cast<int>(seconds * rate);
    // About 5 ms, 110 samples at 22050; at least 1 because the envelope divides by it.
    const int rise = std::max(1, rate / 200);
    double total = 0;
    for (auto& p : partials) total += p.second;
    if (total <= 0) total = 1;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        for (auto& [f, w] : partials) v += w * std::sin(2 * std::numbers::pi * f * t);
        // Ramps both ends to avoid clicks: the first sample is 0, the last is scaled by 1/rise.
        double env = std::min(1.0, static_cast<double>(i) / rise) * std::min(1.0, static_cast<double>(n - i) / rise);
        if (decay > 0) env *= std::exp(-decay * t);
        // With nonnegative weights, dividing by their sum keeps the peak within 0.8.
        out.push_back(0.8 * env * v / total);
    }
}

void AppendSilence(std::vector<double>& out, int rate, double seconds) {
    out.insert(out.end(), static_cast<std::size_t>(seconds * rate), 0.0);
}

}  // namespace sectiongen
