// The Win32 back-end under the contract suite, run under Wine on the
// Windows checks' virtual screen: the environment is the process's, the
// close command is posted from another thread as a task bar sends it, and
// what the screen shows is read through the window's device context.
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "tests/platform/contract/backend_under_test.h"
#include "tests/platform/contract/contract_os.h"

namespace platform::contract {

namespace {

struct LaterClose {
    HWND window;
    uint32_t delay_ms;
};

DWORD WINAPI close_later(LPVOID parameter) {
    const std::unique_ptr<LaterClose> close(static_cast<LaterClose*>(parameter));
    pause_ms(close->delay_ms);
    PostMessageW(close->window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

class Win32Rig final : public Rig {
public:
    ~Win32Rig() override {
        for (const HANDLE closer : closers_) {
            WaitForSingleObject(closer, INFINITE);
            CloseHandle(closer);
        }
    }

    Platform& system() override { return system_; }
    const Differences& differences() const override { return differences_of("win32"); }

    void set_variable(const char* name, const std::optional<std::string>& value) override {
        environment_.set(name, value);
    }

    void close_from_outside(WindowId id, uint32_t delay_ms) override {
        auto close = std::make_unique<LaterClose>(LaterClose{system_.native_window(id), delay_ms});
        const HANDLE closer = CreateThread(nullptr, 0, close_later, close.get(), 0, nullptr);
        if (!closer) {
            throw std::runtime_error("cannot start the thread that closes the window");
        }
        close.release();  // the thread's now
        closers_.push_back(closer);
    }

    void move_pointer(Point screen) override { SetCursorPos(screen.x, screen.y); }

    std::vector<uint32_t> shown_colours(WindowId id, Size size) override {
        std::vector<uint32_t> colours;
        const HWND window = system_.native_window(id);
        const HDC dc = window ? GetDC(window) : nullptr;
        if (!dc) {
            return colours;
        }
        for (int32_t y = 0; y < size.h; ++y) {
            for (int32_t x = 0; x < size.w; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                colours.push_back(uint32_t{GetRValue(c)} << 16 | uint32_t{GetGValue(c)} << 8 | GetBValue(c));
            }
        }
        ReleaseDC(window, dc);
        return colours;
    }

private:
    ProcessEnvironment environment_;
    Win32Platform system_;
    std::vector<HANDLE> closers_;
};

}  // namespace

const BackendUnderTest backend_under_test{"win32",
                                          []() -> std::unique_ptr<Rig> { return std::make_unique<Win32Rig>(); }};

}  // namespace platform::contract
