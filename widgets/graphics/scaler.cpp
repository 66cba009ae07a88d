// Separable resampler. Each axis gets its own table of source taps and
// weights, so one axis may shrink (area average) while the other enlarges
// (linear interpolation). The vertical pass runs first, one destination row
// at a time, into a 16-bit row that keeps 8 bits below the byte; the
// horizontal pass then reduces that row into the destination. Working row by
// row keeps the whole intermediate in cache and the memory peak at one row.
//
// Weights are integers that sum to exactly kUnit for every output pixel and
// are computed with integer arithmetic only, so the result is identical on
// every compiler and a fully opaque picture comes out with alpha exactly 255.
// Rounding is monotonic and the weights are never negative, so a colour
// channel can never exceed its alpha.
#include "widgets/graphics/scaler.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace widgets {
namespace {

constexpr int kWeightBits = 14;
constexpr uint32_t kUnit = 1u << kWeightBits;
// Fraction bits the intermediate row keeps: 255 << 8 still fits 16 bits.
constexpr int kMidBits = 8;
constexpr int kVerticalShift = kWeightBits - kMidBits;
constexpr int kHorizontalShift = kWeightBits + kMidBits;

// For every output pixel along one axis: the first source pixel and
// `taps` weights (zero-padded, so every output pixel reads the same count).
struct AxisWeights {
    int32_t taps = 0;
    std::vector<int32_t> first;
    std::vector<uint32_t> weights;  // out_size * taps
};

// Rounds the exact fractions num[k] / den to integers that still sum to
// kUnit, giving the rounding surplus or deficit to the largest weight.
void quantise(std::span<const int64_t> num, int64_t den, std::span<uint32_t> out) {
    int64_t sum = 0;
    size_t largest = 0;
    for (size_t k = 0; k < num.size(); ++k) {
        out[k] = static_cast<uint32_t>((num[k] * kUnit + den / 2) / den);
        sum += out[k];
        if (out[k] > out[largest]) largest = k;
    }
    out[largest] = static_cast<uint32_t>(static_cast<int64_t>(out[largest]) + (kUnit - sum));
}

// Output pixel i covers the source interval [i*src/dst, (i+1)*src/dst).
// Positions are kept in units of 1/dst so every boundary is an integer.
AxisWeights shrink_weights(int32_t src, int32_t dst) {
    AxisWeights axis;
    // A span of src/dst pixels starting anywhere touches at most this many.
    axis.taps = std::min<int32_t>(src, (src + dst - 1) / dst + 1);
    axis.first.resize(dst);
    axis.weights.assign(static_cast<size_t>(dst) * axis.taps, 0);
    std::vector<int64_t> coverage(axis.taps);
    for (int32_t i = 0; i < dst; ++i) {
        const int64_t lo = int64_t{i} * src;
        const int64_t hi = lo + src;
        // Keep the padded window inside the source near the right edge.
        const int32_t first = std::min<int32_t>(static_cast<int32_t>(lo / dst), src - axis.taps);
        for (int32_t k = 0; k < axis.taps; ++k) {
            const int64_t cell_lo = int64_t{first + k} * dst;
            const int64_t cell_hi = cell_lo + dst;
            coverage[k] = std::max<int64_t>(0, std::min(hi, cell_hi) - std::max(lo, cell_lo));
        }
        axis.first[i] = first;
        quantise(coverage, src, std::span(axis.weights).subspan(static_cast<size_t>(i) * axis.taps, axis.taps));
    }
    return axis;
}

// Pixel centres line up: output centre i + 1/2 maps to source position
// (i + 1/2) * src/dst - 1/2, held in units of 1/(2*dst). Positions beyond the
// outer source centres repeat the edge pixel.
AxisWeights enlarge_weights(int32_t src, int32_t dst) {
    AxisWeights axis;
    axis.taps = std::min<int32_t>(src, 2);
    axis.first.resize(dst);
    axis.weights.assign(static_cast<size_t>(dst) * axis.taps, 0);
    const int64_t den = 2 * int64_t{dst};
    for (int32_t i = 0; i < dst; ++i) {
        const int64_t pos = std::max<int64_t>(0, (2 * int64_t{i} + 1) * src - dst);
        int32_t left = static_cast<int32_t>(pos / den);
        int64_t frac = pos % den;
        if (left >= src - 1) {
            left = src - 1;
            frac = 0;
        }
        uint32_t* w = axis.weights.data() + static_cast<size_t>(i) * axis.taps;
        if (axis.taps == 1) {
            axis.first[i] = 0;
            w[0] = kUnit;
            continue;
        }
        // Keep both taps inside the source; at the last pixel the weight
        // moves to the second tap.
        const int32_t first = std::min(left, src - 2);
        axis.first[i] = first;
        const uint32_t right_weight = static_cast<uint32_t>((frac * kUnit + den / 2) / den);
        w[left - first] = kUnit - right_weight;
        if (left == first) w[1] = right_weight;
    }
    return axis;
}

AxisWeights axis_weights(int32_t src, int32_t dst) {
    return dst < src ? shrink_weights(src, dst) : enlarge_weights(src, dst);
}

// mid[j] = sum over taps of weight * source byte j, for every byte of the row.
void vertical_pass(const platform::Bitmap& src, const AxisWeights& axis, int32_t y, std::vector<uint32_t>& acc,
                   std::vector<uint16_t>& mid) {
    const size_t bytes = static_cast<size_t>(src.width) * 4;
    const uint32_t* weights = axis.weights.data() + static_cast<size_t>(y) * axis.taps;
    uint32_t* a = acc.data();
    std::fill(a, a + bytes, 0u);
    for (int32_t k = 0; k < axis.taps; ++k) {
        const uint32_t w = weights[k];
        if (w == 0) continue;
        const auto* row = reinterpret_cast<const uint8_t*>(src.row(axis.first[y] + k));
        for (size_t j = 0; j < bytes; ++j) a[j] += w * row[j];
    }
    uint16_t* m = mid.data();
    for (size_t j = 0; j < bytes; ++j)
        m[j] = static_cast<uint16_t>((a[j] + (1u << (kVerticalShift - 1))) >> kVerticalShift);
}

// One destination row from the intermediate row, four channels at a time.
void horizontal_pass(const std::vector<uint16_t>& mid, const AxisWeights& axis, uint32_t* out, int32_t width) {
    const int32_t taps = axis.taps;
    const uint32_t* weights = axis.weights.data();
    constexpr uint32_t half = 1u << (kHorizontalShift - 1);
    for (int32_t x = 0; x < width; ++x, weights += taps) {
        const uint16_t* m = mid.data() + static_cast<size_t>(axis.first[x]) * 4;
        uint32_t c0 = half, c1 = half, c2 = half, c3 = half;
        for (int32_t k = 0; k < taps; ++k, m += 4) {
            const uint32_t w = weights[k];
            c0 += w * m[0];
            c1 += w * m[1];
            c2 += w * m[2];
            c3 += w * m[3];
        }
        // Bytes 0..3 of a little-endian pixel are B, G, R, A.
        out[x] = (c0 >> kHorizontalShift) | (c1 >> kHorizontalShift) << 8 | (c2 >> kHorizontalShift) << 16 |
                 (c3 >> kHorizontalShift) << 24;
    }
}

}  // namespace

platform::Bitmap scale_bitmap(const platform::Bitmap& src, int32_t width, int32_t height) {
    if (width < 0 || height < 0) throw std::invalid_argument("scale_bitmap: negative size");
    if (width == src.width && height == src.height) return src;
    platform::Bitmap dst(width, height);
    // Nothing to sample from: the result stays transparent.
    if (width == 0 || height == 0 || src.width == 0 || src.height == 0) return dst;

    const AxisWeights columns = axis_weights(src.width, width);
    const AxisWeights rows = axis_weights(src.height, height);
    const size_t row_bytes = static_cast<size_t>(src.width) * 4;
    std::vector<uint32_t> acc(row_bytes);
    std::vector<uint16_t> mid(row_bytes);
    for (int32_t y = 0; y < height; ++y) {
        vertical_pass(src, rows, y, acc, mid);
        horizontal_pass(mid, columns, dst.row(y), width);
    }
    return dst;
}

}  // namespace widgets
