#include "platform/decode/decode_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Enough rows for the decoder never to wait on the scaler for long: a JPEG
// comes in bands of up to 16 rows.
constexpr int32_t kRingRows = 32;

// Stands in for the caller's sink on the decoding thread: the rows go into
// a ring, from which pass_rows_to() takes them on the caller's thread.
class RowRing : public RowSink {
public:
    // --- the decoding thread ---
    void begin(Size size) override {
        std::vector<uint32_t> storage(static_cast<size_t>(size.w) * kRingRows);
        const std::lock_guard lock(mutex_);
        size_ = size;
        storage_ = std::move(storage);
        began_ = true;
        changed_.notify_all();
    }
    uint32_t* next_row() override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return abandoned_ || written_ - read_ < kRingRows; });
        if (abandoned_) {
            throw Abandoned{};
        }
        return slot(written_);
    }
    void row_written() override {
        const std::lock_guard lock(mutex_);
        ++written_;
        changed_.notify_all();
    }
    void ended(std::exception_ptr failure) {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        failure_ = failure;
        changed_.notify_all();
    }

    // --- the caller's thread ---
    void pass_rows_to(RowSink& sink) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return began_ || ended_; });
        if (began_) {
            const Size size = size_;
            lock.unlock();
            sink.begin(size);
            lock.lock();
            while (read_ < size.h) {
                changed_.wait(lock, [this] { return read_ < written_ || ended_; });
                if (read_ == written_) {
                    break;  // the decoding stopped short: its failure follows
                }
                // The decoder never writes this slot until read_ moves on.
                const uint32_t* row = slot(read_);
                lock.unlock();
                std::copy_n(row, size.w, sink.next_row());
                sink.row_written();
                lock.lock();
                ++read_;
                changed_.notify_all();
            }
        }
        changed_.wait(lock, [this] { return ended_; });
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }
    // The caller's sink failed: the decoder stops at its next row.
    void abandon() {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
        changed_.notify_all();
    }

private:
    struct Abandoned {};

    uint32_t* slot(int32_t row) { return storage_.data() + static_cast<size_t>(row % kRingRows) * size_.w; }

    std::mutex mutex_;
    std::condition_variable changed_;
    Size size_;
    std::vector<uint32_t> storage_;
    int32_t written_ = 0;  // rows the decoder has finished
    int32_t read_ = 0;     // rows handed on to the caller's sink
    bool began_ = false;
    bool ended_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void decode_ahead(const std::function<void(RowSink&)>& decode, RowSink& sink) {
    RowRing ring;
    std::thread decoder;
    try {
        decoder = std::thread([&] {
            try {
                decode(ring);
                ring.ended(nullptr);
            } catch (...) {
                ring.ended(std::current_exception());
            }
        });
    } catch (const std::system_error&) {
        decode(sink);  // no thread to be had
        return;
    }
    try {
        ring.pass_rows_to(sink);
    } catch (...) {
        ring.abandon();
        decoder.join();
        throw;
    }
    decoder.join();
}

}  // namespace platform
