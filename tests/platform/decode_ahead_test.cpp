// A picture decoded on a thread of its own: its rows reach the caller's sink
// whole and in order, and a failure on either side ends both sides and
// reaches the caller.
#include "platform/decode/decode_ahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr Size kPicture{7, 300};  // many more rows than the ring holds

uint32_t word(int32_t x, int32_t y) { return static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x); }

// A decoder giving kPicture's rows, or throwing before row `fails_at`.
void decode(RowSink& sink, std::optional<int32_t> fails_at) {
    if (fails_at == -1) {
        throw std::runtime_error("decoder failed before the first row");
    }
    sink.begin(kPicture);
    for (int32_t y = 0; y < kPicture.h; ++y) {
        if (fails_at == y) {
            throw std::runtime_error("decoder failed at a row");
        }
        uint32_t* row = sink.next_row();
        for (int32_t x = 0; x < kPicture.w; ++x) {
            row[x] = word(x, y);
        }
        sink.row_written();
    }
}

// Keeps what it is given; throws at row `fails_at` (-1: at its beginning).
class KeepingSink : public RowSink {
public:
    explicit KeepingSink(std::optional<int32_t> fails_at) : fails_at_(fails_at) {}
    void begin(Size size) override {
        if (fails_at_ == -1) {
            throw std::runtime_error("sink failed at its beginning");
        }
        size_ = size;
        pixels_.resize(static_cast<size_t>(size.w) * size.h);
    }
    uint32_t* next_row() override {
        if (fails_at_ == rows_) {
            throw std::runtime_error("sink failed at a row");
        }
        return pixels_.data() + static_cast<size_t>(rows_) * size_.w;
    }
    void row_written() override { ++rows_; }

    Size size_;
    std::vector<uint32_t> pixels_;
    int32_t rows_ = 0;

private:
    std::optional<int32_t> fails_at_;
};

TEST(DecodeAhead, EveryRowReachesTheSinkInOrder) {
    KeepingSink sink(std::nullopt);
    decode_ahead([](RowSink& rows) { decode(rows, std::nullopt); }, sink);
    ASSERT_EQ(sink.size_, kPicture);
    ASSERT_EQ(sink.rows_, kPicture.h);
    for (int32_t y = 0; y < kPicture.h; ++y) {
        for (int32_t x = 0; x < kPicture.w; ++x) {
            ASSERT_EQ(sink.pixels_[static_cast<size_t>(y) * kPicture.w + x], word(x, y)) << x << "," << y;
        }
    }
}

TEST(DecodeAhead, AFailureOnEitherSideEndsBothAndReachesTheCaller) {
    const struct {
        const char* name;
        std::optional<int32_t> decoder_fails_at;
        std::optional<int32_t> sink_fails_at;
        const char* message;
        int32_t rows_kept;
    } cases[] = {
        {"the decoder before its first row", -1, std::nullopt, "decoder failed before the first row", 0},
        {"the decoder at a row", 123, std::nullopt, "decoder failed at a row", 123},
        {"the sink at its beginning", std::nullopt, -1, "sink failed at its beginning", 0},
        {"the sink at a row", std::nullopt, 45, "sink failed at a row", 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeepingSink sink(c.sink_fails_at);
        try {
            decode_ahead([&](RowSink& rows) { decode(rows, c.decoder_fails_at); }, sink);
            ADD_FAILURE() << "no failure reached the caller";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(sink.rows_, c.rows_kept);
    }
}

}  // namespace
}  // namespace platform
