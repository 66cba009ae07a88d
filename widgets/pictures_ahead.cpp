#include "widgets/pictures_ahead.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "widgets/graphics/premade_picture.h"

namespace widgets {

namespace {

struct Wanted {
    std::span<const uint8_t> bytes;
    platform::Size size;
};

class PicturesAhead {
public:
    ~PicturesAhead() { drop(); }

    void start(std::vector<Wanted> wanted) {
        const std::lock_guard lock(mutex_);
        if (started_) {
            return;
        }
        started_ = true;
        making_ = true;
        try {
            thread_ = std::thread([this, wanted = std::move(wanted)] { make(wanted); });
        } catch (const std::system_error&) {
            making_ = false;  // each is copied when it is drawn
        }
    }

    std::optional<platform::Bitmap> take(std::span<const uint8_t> bytes, platform::Size size) {
        {
            std::unique_lock lock(mutex_);
            made_changed_.wait(lock, [this] { return !making_; });
            const auto it = made_.find(bytes.data());
            if (it != made_.end() && it->second.width == size.w && it->second.height == size.h) {
                platform::Bitmap picture = std::move(it->second);
                made_.erase(it);
                return picture;
            }
        }
        // Not made ahead, or taken already by another box of the same picture.
        return decode_premade_picture(bytes, size);
    }

    void drop() {
        std::thread ending;
        {
            std::unique_lock lock(mutex_);
            made_changed_.wait(lock, [this] { return !making_; });
            made_.clear();
            ending = std::move(thread_);
        }
        if (ending.joinable()) {
            ending.join();
        }
    }

private:
    void make(const std::vector<Wanted>& wanted) {
        std::map<const uint8_t*, platform::Bitmap> made;
        for (const Wanted& w : wanted) {
            if (std::optional<platform::Bitmap> picture = decode_premade_picture(w.bytes, w.size)) {
                made.emplace(w.bytes.data(), std::move(*picture));
            }
        }
        const std::lock_guard lock(mutex_);
        made_ = std::move(made);
        making_ = false;
        made_changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable made_changed_;
    bool started_ = false;
    bool making_ = false;
    std::map<const uint8_t*, platform::Bitmap> made_;  // by the resource's bytes
    std::thread thread_;
};

PicturesAhead& pictures_ahead() {
    static PicturesAhead ahead;
    return ahead;
}

}  // namespace

void make_premade_pictures_ahead(std::span<const platform::NamedResource> resources) {
    std::vector<Wanted> wanted;
    for (const platform::NamedResource& resource : resources) {
        if (const std::optional<platform::Size> size = premade_size(resource.name)) {
            wanted.push_back({resource.bytes, *size});
        }
    }
    pictures_ahead().start(std::move(wanted));
}

std::optional<platform::Bitmap> premade_picture(std::span<const uint8_t> bytes, platform::Size size) {
    return pictures_ahead().take(bytes, size);
}

void drop_premade_pictures_ahead() { pictures_ahead().drop(); }

}  // namespace widgets
