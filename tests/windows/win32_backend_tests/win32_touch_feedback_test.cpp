// The drawn touch and pen feedback turned off for a window of the game:
// every kind Windows documents for SetWindowFeedbackSetting, each once and
// to FALSE. Wine has no such function, so the calls are recorded here.
#include <windows.h>

#include <map>
#include <string>

#include "platform/win32/win32_touch_gestures.h"
#include "tests/windows/win32_backend_tests/table_check.h"

namespace {

HWND const kWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));

// What each kind was set to, by its number, in the words of the table.
std::map<DWORD, std::string> g_set;

BOOL WINAPI record_feedback_setting(HWND hwnd, DWORD feedback, DWORD flags, UINT32 size, const void* configuration) {
    std::string& said = g_set[feedback];
    if (!said.empty()) {
        said += ", then ";
    }
    if (hwnd != kWindow) {
        said += "for another window";
    } else if (flags != 0 || size != sizeof(BOOL) || configuration == nullptr) {
        said += "a setting of another shape";
    } else {
        said += *static_cast<const BOOL*>(configuration) ? "on" : "off";
    }
    return TRUE;
}

void EveryKindOfFeedbackIsTurnedOff(table_check::Table& table) {
    // FEEDBACK_TYPE as Windows' documentation numbers it.
    const struct {
        DWORD kind;
        const char* name;
    } kinds[] = {
        {1, "FEEDBACK_TOUCH_CONTACTVISUALIZATION"},
        {2, "FEEDBACK_PEN_BARRELVISUALIZATION"},
        {3, "FEEDBACK_PEN_TAP"},
        {4, "FEEDBACK_PEN_DOUBLETAP"},
        {5, "FEEDBACK_PEN_PRESSANDHOLD"},
        {6, "FEEDBACK_PEN_RIGHTTAP"},
        {7, "FEEDBACK_TOUCH_TAP"},
        {8, "FEEDBACK_TOUCH_DOUBLETAP"},
        {9, "FEEDBACK_TOUCH_PRESSANDHOLD"},
        {10, "FEEDBACK_TOUCH_RIGHTTAP"},
        {11, "FEEDBACK_GESTURE_PRESSANDTAP"},
    };
    g_set.clear();
    platform::turn_off_touch_feedback(kWindow, record_feedback_setting);
    for (const auto& k : kinds) {
        const auto found = g_set.find(k.kind);
        table.row(k.name, found == g_set.end() ? "left as the user set it" : found->second, "off");
        if (found != g_set.end()) {
            g_set.erase(found);
        }
    }
    std::string others;
    for (const auto& [kind, said] : g_set) {
        others += (others.empty() ? "" : "; ") + std::to_string(kind) + ": " + said;
    }
    table.row("kinds Windows does not have", others.empty() ? "none" : others, "none");
}

table_check::Table feedback("Win32TouchFeedback.EveryKindOfFeedbackIsTurnedOff", EveryKindOfFeedbackIsTurnedOff);

}  // namespace
