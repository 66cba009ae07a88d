// See win32_icons.h.
#include "platform/win32/win32_icons.h"

namespace platform {

// Fetches the same icon resource twice, once per size, and hands both handles back without
// checking either.
ProgramIcons load_program_icons(HINSTANCE instance) {
    constexpr wchar_t icon_name[] = L"MAINICON";
    ProgramIcons icons;
    icons.large_icon = LoadIconW(instance, icon_name);
    // LoadIconW gives only the standard large size, so the small one is asked for by its metrics;
    // LR_SHARED leaves the handle to the system.
    icons.small_icon = static_cast<HICON>(LoadImageW(instance, icon_name, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
    return icons;
}

}  // namespace platform
