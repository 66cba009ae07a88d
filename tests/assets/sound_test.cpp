// The bug sound is copied out byte for byte and played by the system's WAVE
// player, so its header must be the plain one and its level gentle.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

#include "asset_files.h"

using namespace asset_test;

namespace {

// Checks the sound file's header field by field, then its samples: loudness over time, likeness of
// the two channels, and spectrum. The first call of sound() reads the file and splits it into
// channels; later calls share that result unchanged. This rate turns seconds into sample
// positions, and the header test confirms it against the file.
constexpr int kRate = 44100;

struct Sound {
    std::vector<uint8_t> file = read_file("guk.wav");
    std::vector<double> left, right;
    Sound() {
        // Samples start after the 44-byte header, four bytes to a stereo frame; an incomplete last
        // frame is dropped.
        for (size_t at = 44; at + 4 <= file.size(); at += 4) {
            // The cast restores the sign, so 0x8000 becomes -1.0.
            left.push_back(int16_t(read_le(file, at, 2)) / 32768.0);
            right.push_back(int16_t(read_le(file, at + 2, 2)) / 32768.0);
        }
    }
};

const Sound& sound() {
    static const Sound s;
    return s;
}

// Full scale is 0 dB and 0.1 is -20. The floor keeps the logarithm finite: silence gives -240.
double dbfs(double v) { return 20.0 * std::log10(std::max(v, 1e-12)); }

// Covers from_s up to but not including to_s, cut at the end of the sound. The span must hold at
// least one sample, as its length is the divisor.
double rms(const std::vector<double>& x, double from_s, double to_s) {
    const size_t a = size_t(from_s * kRate), b = std::min(x.size(), size_t(to_s * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / double(b - a));
}

TEST(BugSound, HasThePlainPcmHeader) {
    const auto& d = sound().file;
    // Fatal, because the reads below use fixed offsets. The sizes agree: 149316 - 8 = 149308,
    // 149316 - 44 = 149272, and 149272 / 4 = 37318 frames.
    ASSERT_EQ(d.size(), 149316u);
    const HeaderField fields[] = {
        {"RIFF size", 4, 4, 149308}, {"fmt size", 16, 4, 16}, {"format tag", 20, 2, 1},
        {"channels", 22, 2, 2},      {"rate", 24, 4, 44100},  {"bytes per second", 28, 4, 176400},
        {"block align", 32, 2, 4},   {"bits", 34, 2, 16},     {"data size", 40, 4, 149272},
    };
    for (const HeaderField& f : fields)
        EXPECT_EQ(read_le(d, f.at, f.bytes), f.expected) << f.name;
    EXPECT_EQ(std::memcmp(&d[0], "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(&d[8], "WAVEfmt ", 8), 0);
    EXPECT_EQ(std::memcmp(&d[36], "data", 4), 0);
    EXPECT_EQ(sound().left.size(), 37318u);
}

TEST(BugSound, RisesHoldsQuietlyAndDiesAway) {
    for (const auto* ch : {&sound().left, &sound().right}) {
        // The steady middle is the yardstick for the rise and decay checks below, so those hold at
        // any overall level.
        const double hold = dbfs(rms(*ch, 0.15, 0.70));
        EXPECT_NEAR(hold, -35.0, 3.0);
        double peak = 0;
        for (double v : *ch)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LE(dbfs(peak), -10.5);
        EXPECT_GT(dbfs(peak), -30.0) << "noise, not a flat hum";
        EXPECT_LT(dbfs(rms(*ch, 0.0, 0.01)), hold - 12) << "starts softly";
        EXPECT_LT(dbfs(rms(*ch, 0.04, 0.05)), hold - 1) << "still rising";
        EXPECT_GT(dbfs(rms(*ch, 0.76, 0.78)), hold - 6) << "decay starts after 0.75 s";
        EXPECT_LT(dbfs(rms(*ch, 0.835, 0.846)), hold - 30) << "dies away at the end";
    }
}

TEST(BugSound, ChannelsAreAlmostButNotExactlyEqual) {
    const auto& l = sound().left;
    const auto& r = sound().right;
    double lr = 0, ll = 0, rr = 0;
    size_t differ = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        lr += l[i] * r[i], ll += l[i] * l[i], rr += r[i] * r[i];
        differ += l[i] != r[i];
    }
    // Identical channels would give exactly 1, which the upper limit rejects.
    const double correlation = lr / std::sqrt(ll * rr);
    EXPECT_GT(correlation, 0.95);
    EXPECT_LT(correlation, 0.9999);
    EXPECT_GT(differ, l.size() / 4);
}

TEST(BugSound, IsPitchlessNoiseFromAFewHundredHertzUp) {
    // A plain DFT of 0.09 s from the steady part.
    const auto& x = sound().left;
    // 4096 samples last 0.093 s, so the piece ends near 0.393 s, well inside the steady part. One
    // bin spans about 10.8 Hz.
    const size_t n = 4096, start = size_t(0.3 * kRate);
    std::vector<double> power(n / 2);
    double total = 0;
    // Bin 0, the constant offset, is left out and stays zero in power.
    for (size_t k = 1; k < n / 2; ++k) {
        std::complex<double> acc = 0;
        for (size_t i = 0; i < n; ++i) {
            // A Hann window fades both ends to zero, so the cut edges don't smear energy across
            // the bins.
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
            // The phase repeats every n steps; reducing k * i as an integer keeps the angle small
            // and exact.
            acc += x[start + i] * window * std::polar(1.0, -2 * std::numbers::pi * double(k * i % n) / n);
        }
        power[k] = std::norm(acc);
        total += power[k];
    }
    auto band = [&](double lo, double hi) {
        double sum = 0;
        for (size_t k = 1; k < n / 2; ++k) {
            const double f = double(k) * kRate / n;
            // Half-open, so neighbouring bands never count the bin at their border twice.
            if (f >= lo && f < hi)
                sum += power[k];
        }
        return sum / total;
    };
    EXPECT_LT(band(0, 150), 0.02) << "no rumble";
    EXPECT_GT(band(300, 15000), 0.9) << "the energy lies in the rustle band";
    EXPECT_GT(band(3000, 15000), 0.3) << "bright, not a muffled thud";
    EXPECT_GT(band(300, 3000), 0.15);
    double strongest = 0;
    for (double p : power)
        strongest = std::max(strongest, p);
    EXPECT_LT(strongest / total, 0.02) << "no single tone stands out";
}

}  // namespace
