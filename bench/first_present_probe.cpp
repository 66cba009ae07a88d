// Loaded into the real program with LD_PRELOAD by tools/bench/run_benchmarks.sh
// to learn when the first frame reached the X server, without any hook in the
// program itself. SDL's software window surface hands a frame to the server
// in SDL_UpdateWindowSurfaceRects, which returns after XSync, that is once the
// server has taken the pixels. The first call's return time (CLOCK_REALTIME,
// microseconds, comparable with bash's EPOCHREALTIME taken just before exec)
// and the area it covered are written to the file named by
// FIRST_PRESENT_PROBE_LOG, so the script can check that the frame was complete,
// with the processor time the process had used by then: on a busy machine
// that figure, unlike the wall-clock one, does not depend on the neighbours.
//
// With STARTUP_PHASES_LOG set it also notes, one line each, when the steps
// of the start-up ended (wall and processor time, as above): "loaded" when
// the dynamic loader hands over (this library's constructor runs after every
// library is loaded and relocated), "video" when SDL_Init returns, "shown"
// when the first window has been mapped, "composing" when the first frame
// buffer is asked for (the pictures are decoded and scaled before that, so
// that step ends here), "composed" when the first present begins, and
// "presented" when it returns.
#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using UpdateRects = int (*)(SDL_Window*, const SDL_Rect*, int);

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

void log_first(SDL_Window* window, const SDL_Rect* rects, int count) {
    const long long when = realtime_us();
    const long long cpu = cpu_us();
    if (logged.exchange(true)) {
        return;
    }
    const char* path = std::getenv("FIRST_PRESENT_PROBE_LOG");
    if (!path) {
        return;
    }
    FILE* out = std::fopen(path, "w");
    if (!out) {
        return;
    }
    long long area = 0;
    for (int i = 0; i < count; ++i) {
        area += static_cast<long long>(rects[i].w) * rects[i].h;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // "<time us> <processor time us> <pixels presented> <window width> <window height>"
    std::fprintf(out, "%lld %lld %lld %d %d\n", when, cpu, area, w, h);
    std::fclose(out);
}

}  // namespace

extern "C" int SDL_Init(Uint32 flags) {
    static const auto next = next_function<int (*)(Uint32)>("SDL_Init");
    const int result = next ? next(flags) : -1;
    note_phase("video");
    return result;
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

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
    static const auto next = next_function<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
    static std::atomic<bool> first{true};
    if (first.exchange(false)) {
        note_phase("composing");
    }
    return next ? next(window) : nullptr;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto next = next_function<UpdateRects>("SDL_UpdateWindowSurfaceRects");
    if (!next) {
        return -1;
    }
    if (!logged) {
        note_phase("composed");
    }
    const int result = next(window, rects, count);
    if (result == 0 && !logged) {
        note_phase("presented");
        log_first(window, rects, count);
    }
    return result;
}
