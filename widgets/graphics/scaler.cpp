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
#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace widgets {
namespace {

// The passes address a pixel's channels as its bytes, B, G, R, A.
static_assert(std::endian::native == std::endian::little);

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
    std::vector<uint16_t> weights;  // out_size * taps
};

// Rounds the exact fractions num[k] / den to integers that still sum to
// kUnit, giving the rounding surplus or deficit to the largest weight.
void quantise(std::span<const int64_t> num, int64_t den, std::span<uint16_t> out) {
    int64_t sum = 0;
    size_t largest = 0;
    for (size_t k = 0; k < num.size(); ++k) {
        out[k] = static_cast<uint16_t>((num[k] * kUnit + den / 2) / den);
        sum += out[k];
        if (out[k] > out[largest])
            largest = k;
    }
    out[largest] = static_cast<uint16_t>(out[largest] + (kUnit - sum));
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
        uint16_t* w = axis.weights.data() + static_cast<size_t>(i) * axis.taps;
        if (axis.taps == 1) {
            axis.first[i] = 0;
            w[0] = kUnit;
            continue;
        }
        // Keep both taps inside the source; at the last pixel the weight
        // moves to the second tap.
        const int32_t first = std::min(left, src - 2);
        axis.first[i] = first;
        const auto right_weight = static_cast<uint16_t>((frac * kUnit + den / 2) / den);
        w[left - first] = static_cast<uint16_t>(kUnit - right_weight);
        if (left == first)
            w[1] = right_weight;
    }
    return axis;
}

AxisWeights axis_weights(int32_t src, int32_t dst) {
    return dst < src ? shrink_weights(src, dst) : enlarge_weights(src, dst);
}

// mid[j] = sum over taps of weight * source byte j, for every byte of the
// row. With the tap count known at compile time the sum stays in a register
// and the loop over j vectorises; 16-bit operands let the widening multiply
// use plain SSE2 instructions. Strong reductions (Taps == 0: any count) sum
// one source row at a time into `acc` instead.
template <int Taps>
void vertical_fixed(const uint8_t* const* rows, const uint16_t* weights, int taps, uint32_t* acc, uint16_t* mid,
                    size_t bytes) {
    constexpr uint32_t half = 1u << (kVerticalShift - 1);
    if constexpr (Taps > 0) {
        for (size_t j = 0; j < bytes; ++j) {
            uint32_t sum = half;
            for (int k = 0; k < Taps; ++k)
                sum += uint32_t{weights[k]} * uint32_t{rows[k][j]};
            mid[j] = static_cast<uint16_t>(sum >> kVerticalShift);
        }
    } else {
        std::fill(acc, acc + bytes, half);
        for (int k = 0; k < taps; ++k) {
            const uint16_t w = weights[k];
            const uint8_t* row = rows[k];
            for (size_t j = 0; j < bytes; ++j)
                acc[j] += uint32_t{w} * uint32_t{row[j]};
        }
        for (size_t j = 0; j < bytes; ++j)
            mid[j] = static_cast<uint16_t>(acc[j] >> kVerticalShift);
    }
}

// One destination row from the intermediate row. A pixel's four 16-bit
// channels are read as one 64-bit word and split into two words of two
// 32-bit lanes (B and R, G and A), so each tap costs two multiplies instead
// of four; a lane never overflows into its neighbour because the weights sum
// to kUnit and 0xFF00 * kUnit < 2^32.
template <int Taps>
void horizontal_fixed(const uint16_t* mid, const AxisWeights& axis, uint32_t* out, int32_t width) {
    constexpr uint64_t kLanes = 0x0000FFFF0000FFFFu;
    constexpr uint64_t kHalf = uint64_t{1} << (kHorizontalShift - 1) | uint64_t{1} << (kHorizontalShift - 1 + 32);
    const int taps = Taps > 0 ? Taps : axis.taps;
    const uint16_t* weights = axis.weights.data();
    for (int32_t x = 0; x < width; ++x, weights += taps) {
        const uint16_t* m = mid + static_cast<size_t>(axis.first[x]) * 4;
        uint64_t br = kHalf, ga = kHalf;
        for (int k = 0; k < taps; ++k, m += 4) {
            uint64_t pixel;
            std::memcpy(&pixel, m, sizeof pixel);
            br += (pixel & kLanes) * weights[k];
            ga += (pixel >> 16 & kLanes) * weights[k];
        }
        // Lanes hold B, R, G, A: little-endian order of a pixel's bytes.
        const auto lane = [](uint64_t v, int i) { return static_cast<uint32_t>(v >> (32 * i)) >> kHorizontalShift; };
        out[x] = lane(br, 0) | lane(ga, 0) << 8 | lane(br, 1) << 16 | lane(ga, 1) << 24;
    }
}

// Calls fn with the tap count as a compile-time constant for the common
// small counts, 0 for any other.
template <typename Fn>
auto with_taps(int taps, Fn&& fn) {
    switch (taps) {
    case 1: return fn(std::integral_constant<int, 1>{});
    case 2: return fn(std::integral_constant<int, 2>{});
    case 3: return fn(std::integral_constant<int, 3>{});
    case 4: return fn(std::integral_constant<int, 4>{});
    default: return fn(std::integral_constant<int, 0>{});
    }
}

using VerticalPass = void (*)(const uint8_t* const*, const uint16_t*, int, uint32_t*, uint16_t*, size_t);
using HorizontalPass = void (*)(const uint16_t*, const AxisWeights&, uint32_t*, int32_t);

}  // namespace

// How the source's rows become the output's. Output row y reads source rows
// first[y] .. first[y] + taps - 1 and `first` never decreases, so a ring of
// `taps` rows holds all that is still needed: source row r goes into slot
// r % taps, and by the time it arrives every output row that read the row
// it replaces has been made.
struct RowScaler::Plan {
    platform::Size source;
    bool identity = false;         // same size: rows go straight into the output
    bool nothing_to_make = false;  // an empty output or source: rows are dropped
    AxisWeights columns;
    AxisWeights rows;
    size_t row_bytes = 0;
    std::vector<uint32_t> ring;  // rows.taps source rows, or one row to drop into
    std::vector<uint16_t> mid;
    std::vector<uint32_t> acc;
    std::vector<const uint8_t*> taps;
    VerticalPass vertical = nullptr;
    HorizontalPass horizontal = nullptr;
};

RowScaler::RowScaler(int32_t width, int32_t height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("scale_bitmap: negative size");
    out_.width = width;
    out_.height = height;
}

RowScaler::~RowScaler() = default;

void RowScaler::begin(platform::Size source) {
    plan_ = std::make_unique<Plan>();
    Plan& plan = *plan_;
    plan.source = source;
    received_ = emitted_ = 0;
    plan.identity = source.w == out_.width && source.h == out_.height;
    plan.nothing_to_make = !plan.identity && (out_.width == 0 || out_.height == 0 || source.w <= 0 || source.h <= 0);
    // Nothing to sample from, or nowhere to put it: the result stays
    // transparent. Otherwise every output pixel gets written.
    out_ = plan.nothing_to_make ? platform::Bitmap(out_.width, out_.height)
                                : platform::Bitmap(out_.width, out_.height, platform::Bitmap::Unset{});
    if (plan.identity) {
        return;
    }
    if (plan.nothing_to_make) {
        plan.ring.resize(static_cast<size_t>(std::max(source.w, 1)));
        return;
    }
    plan.columns = axis_weights(source.w, out_.width);
    plan.rows = axis_weights(source.h, out_.height);
    plan.row_bytes = static_cast<size_t>(source.w) * 4;
    plan.ring.resize(static_cast<size_t>(source.w) * plan.rows.taps);
    plan.mid.resize(plan.row_bytes);
    plan.acc.resize(plan.rows.taps > 4 ? plan.row_bytes : 0);
    plan.taps.resize(plan.rows.taps);
    plan.vertical = with_taps(plan.rows.taps, [](auto n) { return &vertical_fixed<n()>; });
    plan.horizontal = with_taps(plan.columns.taps, [](auto n) { return &horizontal_fixed<n()>; });
}

uint32_t* RowScaler::next_row() {
    if (!plan_ || received_ >= plan_->source.h)
        throw std::logic_error("RowScaler: a row beyond the source");
    const Plan& plan = *plan_;
    if (plan.identity)
        return out_.row(received_);
    if (plan.nothing_to_make)
        return plan_->ring.data();
    return plan_->ring.data() + static_cast<size_t>(received_ % plan.rows.taps) * plan.source.w;
}

void RowScaler::row_written() {
    ++received_;
    if (!plan_->identity && !plan_->nothing_to_make)
        emit_ready_rows();
}

void RowScaler::emit_ready_rows() {
    Plan& plan = *plan_;
    const int taps = plan.rows.taps;
    while (emitted_ < out_.height && plan.rows.first[emitted_] + taps <= received_) {
        const int32_t first = plan.rows.first[emitted_];
        for (int k = 0; k < taps; ++k) {
            const size_t slot = static_cast<size_t>((first + k) % taps);
            plan.taps[k] = reinterpret_cast<const uint8_t*>(plan.ring.data() + slot * plan.source.w);
        }
        plan.vertical(plan.taps.data(), plan.rows.weights.data() + static_cast<size_t>(emitted_) * taps, taps,
                      plan.acc.data(), plan.mid.data(), plan.row_bytes);
        plan.horizontal(plan.mid.data(), plan.columns, out_.row(emitted_), out_.width);
        ++emitted_;
    }
}

platform::Bitmap RowScaler::take() {
    if (!plan_ || received_ != plan_->source.h)
        throw std::logic_error("RowScaler: the source is not complete");
    plan_.reset();
    return std::move(out_);
}

platform::Bitmap scale_bitmap(const platform::Bitmap& src, int32_t width, int32_t height) {
    if (width == src.width && height == src.height)
        return src;
    RowScaler scaler(width, height);
    platform::send_rows(src, scaler);
    return scaler.take();
}

}  // namespace widgets
