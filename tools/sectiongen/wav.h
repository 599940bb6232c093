#pragma once
// Short sound files made by the build: PCM, 16 bits, mono.
#include <string>
#include <vector>

namespace sectiongen {

// The bytes of a wave file holding the samples (-1 .. 1) at the rate.
std::string WavBytes(const std::vector<double>& samples, int rate);

// A tone: a sum of partials (frequency, weight) for the duration, with a
// short rise and an exponential decay (decay 0 = none).
void AppendTone(std::vector<double>& out, int rate, double seconds, const std::vector<std::pair<double, double>>& partials,
                double decay);
void AppendSilence(std::vector<double>& out, int rate, double seconds);

}  // namespace sectiongen
