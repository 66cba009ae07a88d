// Loaded into the real program with LD_PRELOAD by tools/bench/run_benchmarks.sh
// to learn when the first frame reached the X server, without any hook in the
// program itself. The program hands a frame to the server with XPutImage;
// after the first call that covers the whole window the probe waits for the
// server to have taken the pixels (XSync), and writes that time
// (CLOCK_REALTIME, microseconds, comparable with bash's EPOCHREALTIME taken
// just before exec) and the area sent to the file named by
// FIRST_PRESENT_PROBE_LOG, with the processor time the process had used by
// then: on a busy machine that figure, unlike the wall-clock one, does not
// depend on the neighbours.
//
// With STARTUP_PHASES_LOG set it also notes, one line each, when the steps
// of the start-up ended (wall and processor time, as above): "loaded" when
// the dynamic loader hands over (this library's constructor runs after every
// library is loaded and relocated), "video" when SDL_Init returns, "window"
// when the first window has been made, "shown" when it has been mapped (the
// pictures are decoded and scaled just before, so that step ends here),
// "composing" when the first frame's image is made, "composed" when the
// first present begins, and "presented" when the server has it.
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> logged{false};

long long realtime_us() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

long long cpu_us() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto us = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

void note_phase(const char* name) {
    const long long when = realtime_us();
    const long long cpu = cpu_us();
    if (const char* path = std::getenv("STARTUP_PHASES_LOG")) {
        if (FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%s %lld %lld\n", name, when, cpu);
            std::fclose(out);
        }
    }
}

template <class Fn>
Fn next_function(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void loaded() { note_phase("loaded"); }

void log_first(long long area, int width, int height) {
    const char* path = std::getenv("FIRST_PRESENT_PROBE_LOG");
    if (!path) {
        return;
    }
    FILE* out = std::fopen(path, "w");
    if (!out) {
        return;
    }
    // "<time us> <processor time us> <pixels presented> <window width> <window height>"
    std::fprintf(out, "%lld %lld %lld %d %d\n", realtime_us(), cpu_us(), area, width, height);
    std::fclose(out);
}

}  // namespace

extern "C" int SDL_Init(Uint32 flags) {
    static const auto next = next_function<int (*)(Uint32)>("SDL_Init");
    const int result = next ? next(flags) : -1;
    note_phase("video");
    return result;
}

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static const auto next = next_function<decltype(&SDL_CreateWindow)>("SDL_CreateWindow");
    static std::atomic<bool> first{true};
    SDL_Window* window = next ? next(title, x, y, w, h, flags) : nullptr;
    if (first.exchange(false)) {
        note_phase("window");
    }
    return window;
}

extern "C" void SDL_ShowWindow(SDL_Window* window) {
    static const auto next = next_function<void (*)(SDL_Window*)>("SDL_ShowWindow");
    static std::atomic<bool> first{true};
    if (next) {
        next(window);
    }
    if (first.exchange(false)) {
        note_phase("shown");
    }
}

extern "C" XImage* XCreateImage(Display* display, Visual* visual, unsigned depth, int format, int offset, char* data,
                                unsigned width, unsigned height, int pad, int bytes_per_line) {
    static const auto next = next_function<decltype(&XCreateImage)>("XCreateImage");
    static std::atomic<bool> first{true};
    if (first.exchange(false)) {
        note_phase("composing");
    }
    return next ? next(display, visual, depth, format, offset, data, width, height, pad, bytes_per_line) : nullptr;
}

extern "C" int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x, int src_y, int dest_x,
                         int dest_y, unsigned width, unsigned height) {
    static const auto next = next_function<decltype(&XPutImage)>("XPutImage");
    if (!next) {
        return BadImplementation;
    }
    const bool whole = width == static_cast<unsigned>(image->width) && height == static_cast<unsigned>(image->height);
    const bool first = whole && !logged;
    if (first) {
        note_phase("composed");
    }
    const int result = next(display, drawable, gc, image, src_x, src_y, dest_x, dest_y, width, height);
    if (first && !logged.exchange(true)) {
        XSync(display, False);
        note_phase("presented");
        log_first(static_cast<long long>(width) * height, image->width, image->height);
    }
    return result;
}
