// What the Windows shell shows of the installed game, read from inside
// Windows (under Wine, for the installer's checks), and the task bar's
// commands given as the task bar gives them. Answers are JSON on standard
// output (probe_text.h).
//
//   shell_probe windows PROGRAM.exe    the visible top-level windows of every
//                                      process running PROGRAM.exe: title,
//                                      whether the task bar shows a button
//                                      for it, its owner's title, whether
//                                      it is minimised and whether in the
//                                      foreground, its place
//   shell_probe shortcut FILE.lnk      the shortcut's target, arguments and icon
//   shell_probe registry HKLM\KEY      the key's text and number values, or
//                                      null when there is no such key
//   shell_probe subkeys HKLM\KEY       the values of each of the key's subkeys,
//                                      by subkey name, or null
//   shell_probe controls PROGRAM.exe   the visible controls of PROGRAM's visible
//                                      windows (an installer's pages): id,
//                                      class, text, whether a check box and
//                                      checked, enabled, place on the screen
//   shell_probe activate PROGRAM.exe   takes the front with a window of its
//                                      own, then chooses PROGRAM's task bar
//                                      button as a click on it would; gives
//                                      the windows in front before and after
//   shell_probe close PROGRAM.exe      the task bar's close command
//   shell_probe minimise PROGRAM.exe   the task bar's minimise command (a
//                                      click on the button of the program in
//                                      front); gives whether the button's
//                                      window is then minimised
//
// Exit code 0 when it could answer, 1 when not (the reason on standard
// error), 2 for a wrong command line.
#include <windows.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/windows/probe_text.h"

namespace {

std::wstring file_name_of_process(DWORD process_id) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (!process) {
        return {};
    }
    std::wstring path(MAX_PATH, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    const BOOL ok = QueryFullProcessImageNameW(process, 0, path.data(), &size);
    CloseHandle(process);
    if (!ok) {
        return {};
    }
    path.resize(size);
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// The rule the task bar follows: a visible window gets a button when it has
// no owner and is no tool window, or when it asks for one.
bool carries_task_bar_button(HWND hwnd) {
    const LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (ex_style & WS_EX_APPWINDOW) {
        return true;
    }
    return !(ex_style & WS_EX_TOOLWINDOW) && GetWindow(hwnd, GW_OWNER) == nullptr;
}

// The visible top-level windows of the processes running `program`.
std::vector<HWND> visible_windows_of(const std::wstring& program) {
    struct Search {
        const std::wstring* program;
        std::vector<HWND> found;
    } search{&program, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process_id = 0;
            GetWindowThreadProcessId(hwnd, &process_id);
            if (IsWindowVisible(hwnd) && CompareStringOrdinal(file_name_of_process(process_id).c_str(), -1,
                                                              s->program->c_str(), -1, TRUE) == CSTR_EQUAL) {
                s->found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND task_bar_window_of(const std::wstring& program) {
    HWND found = nullptr;
    for (const HWND hwnd : visible_windows_of(program)) {
        if (carries_task_bar_button(hwnd)) {
            if (found) {
                std::fwprintf(stderr, L"%ls has more than one task bar button\n", program.c_str());
                return nullptr;
            }
            found = hwnd;
        }
    }
    if (!found) {
        std::fwprintf(stderr, L"%ls has no task bar button\n", program.c_str());
    }
    return found;
}

int list_windows(const std::wstring& program) {
    std::string out = "[";
    for (const HWND hwnd : visible_windows_of(program)) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        const HWND owner = GetWindow(hwnd, GW_OWNER);
        if (out.size() > 1) {
            out += ",";
        }
        out += "{\"title\":" + json_string(window_text(hwnd)) +
               ",\"task_bar_button\":" + (carries_task_bar_button(hwnd) ? "true" : "false") +
               ",\"owner\":" + (owner ? json_string(window_text(owner)) : std::string("null")) +
               ",\"iconic\":" + (IsIconic(hwnd) ? "true" : "false") +
               ",\"foreground\":" + (GetForegroundWindow() == hwnd ? "true" : "false") + ",\"rect\":[" +
               std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + "]}";
    }
    std::printf("%s]\n", out.c_str());
    return 0;
}

int read_shortcut(const std::wstring& path) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fwprintf(stderr, L"COM does not start\n");
        return 1;
    }
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    int result = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        wchar_t target[MAX_PATH]{};
        wchar_t arguments[1024]{};
        wchar_t icon[MAX_PATH]{};
        int icon_index = 0;
        // The target from the shell's item list, which holds the path in
        // UTF-16; the plain path a shortcut also keeps may be in the ANSI
        // code page, which cannot hold every name.
        PIDLIST_ABSOLUTE item = nullptr;
        if (FAILED(link->GetIDList(&item)) || !item || !SHGetPathFromIDListW(item, target)) {
            link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        }
        CoTaskMemFree(item);
        link->GetArguments(arguments, 1024);
        link->GetIconLocation(icon, MAX_PATH, &icon_index);
        std::printf("{\"target\":%s,\"arguments\":%s,\"icon\":%s,\"icon_index\":%d}\n", json_string(target).c_str(),
                    json_string(arguments).c_str(), json_string(icon).c_str(), icon_index);
        result = 0;
    } else {
        std::fwprintf(stderr, L"%ls cannot be read as a shortcut\n", path.c_str());
    }
    if (file) {
        file->Release();
    }
    if (link) {
        link->Release();
    }
    CoUninitialize();
    return result;
}

// Lets the windows of this thread and the other process settle for `ms`.
void settle(DWORD ms) {
    const ULONGLONG until = GetTickCount64() + ms;
    while (GetTickCount64() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

// The key's text and number values as a JSON object.
std::string values_json(HKEY key) {
    std::string out = "{";
    for (DWORD index = 0;; ++index) {
        wchar_t value_name[256];
        DWORD name_length = 256;
        alignas(wchar_t) BYTE data[4096];
        DWORD size = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegEnumValueW(key, index, value_name, &name_length, nullptr, &type, data, &size) != ERROR_SUCCESS) {
            break;
        }
        std::string value;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            data[size] = data[size + 1] = 0;  // stored text need not end in a terminator
            value = json_string(reinterpret_cast<const wchar_t*>(data));
        } else if (type == REG_DWORD) {
            DWORD number = 0;
            std::memcpy(&number, data, sizeof(number));
            value = std::to_string(number);
        } else {
            continue;
        }
        if (out.size() > 1) {
            out += ",";
        }
        out += json_string(value_name) + ":" + value;
    }
    return out + "}";
}

// Each subkey's values (values_json) by the subkey's name, as a JSON object.
std::string subkeys_json(HKEY key) {
    std::string out = "{";
    for (DWORD index = 0;; ++index) {
        wchar_t subkey_name[256];
        DWORD name_length = 256;
        if (RegEnumKeyExW(key, index, subkey_name, &name_length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        HKEY subkey = nullptr;
        if (RegOpenKeyExW(key, subkey_name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) {
            continue;
        }
        if (out.size() > 1) {
            out += ",";
        }
        out += json_string(subkey_name) + ":" + values_json(subkey);
        RegCloseKey(subkey);
    }
    return out + "}";
}

// Prints what `answer` makes of the key HKLM\... or HKCU\..., or null when
// there is no such key.
int answer_for_key(const std::wstring& name, std::string (*answer)(HKEY)) {
    const std::wstring root_name = name.substr(0, name.find(L'\\'));
    const HKEY root = root_name == L"HKLM" ? HKEY_LOCAL_MACHINE : root_name == L"HKCU" ? HKEY_CURRENT_USER : nullptr;
    if (!root || root_name.size() == name.size()) {
        std::fwprintf(stderr, L"%ls: the key must start with HKLM\\ or HKCU\\\n", name.c_str());
        return 2;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, name.substr(root_name.size() + 1).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        std::printf("null\n");
        return 0;
    }
    std::printf("%s\n", answer(key).c_str());
    RegCloseKey(key);
    return 0;
}

// A control's text, asked of it by message: GetWindowText does not reach
// the controls of another process.
std::wstring control_text(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 500, &length)) {
        return {};
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 500,
                        &copied);
    text.resize(copied);
    return text;
}

int list_controls(const std::wstring& program) {
    std::vector<HWND> controls;
    for (const HWND window : visible_windows_of(program)) {
        EnumChildWindows(
            window,
            [](HWND hwnd, LPARAM param) -> BOOL {
                if (IsWindowVisible(hwnd)) {
                    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&controls));
    }
    std::string out = "[";
    for (const HWND hwnd : controls) {
        wchar_t class_name[64]{};
        GetClassNameW(hwnd, class_name, 64);
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        const LONG_PTR kind = style & BS_TYPEMASK;
        const bool check_box = CompareStringOrdinal(class_name, -1, L"Button", -1, TRUE) == CSTR_EQUAL &&
                               (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX);
        DWORD_PTR checked = 0;
        if (check_box) {
            SendMessageTimeoutW(hwnd, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 500, &checked);
        }
        RECT r{};
        GetWindowRect(hwnd, &r);
        if (out.size() > 1) {
            out += ",";
        }
        out += "{\"id\":" + std::to_string(GetDlgCtrlID(hwnd)) + ",\"class\":" + json_string(class_name) +
               ",\"text\":" + json_string(control_text(hwnd)) + ",\"check_box\":" + (check_box ? "true" : "false") +
               ",\"checked\":" + (checked == BST_CHECKED ? "true" : "false") +
               ",\"enabled\":" + (IsWindowEnabled(hwnd) ? "true" : "false") + ",\"rect\":[" + std::to_string(r.left) +
               "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + "]}";
    }
    std::printf("%s]\n", out.c_str());
    return 0;
}

int choose_task_bar_button(const std::wstring& program) {
    const HWND button = task_bar_window_of(program);
    if (!button) {
        return 1;
    }
    // Something else in front first, so that whatever comes to the front
    // afterwards was brought there by choosing the button.
    const HWND other = CreateWindowExW(0, L"STATIC", L"shell_probe", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    settle(500);
    const HWND before = GetForegroundWindow();
    SetForegroundWindow(button);
    settle(1000);
    const HWND after = GetForegroundWindow();
    std::printf("{\"before\":%s,\"after\":%s}\n", json_string(before ? window_text(before) : L"").c_str(),
                json_string(after ? window_text(after) : L"").c_str());
    DestroyWindow(other);
    return 0;
}

int close_from_task_bar(const std::wstring& program) {
    const HWND button = task_bar_window_of(program);
    if (!button) {
        return 1;
    }
    PostMessageW(button, WM_SYSCOMMAND, SC_CLOSE, 0);
    std::printf("{}\n");
    return 0;
}

int minimise_from_task_bar(const std::wstring& program) {
    const HWND button = task_bar_window_of(program);
    if (!button) {
        return 1;
    }
    PostMessageW(button, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    for (int waited_ms = 0; waited_ms < 2000 && !IsIconic(button); waited_ms += 100) {
        settle(100);
    }
    std::printf("{\"iconic\":%s}\n", IsIconic(button) ? "true" : "false");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3) {
        const std::wstring command = argv[1];
        if (command == L"windows") {
            return list_windows(argv[2]);
        }
        if (command == L"shortcut") {
            return read_shortcut(argv[2]);
        }
        if (command == L"registry") {
            return answer_for_key(argv[2], values_json);
        }
        if (command == L"subkeys") {
            return answer_for_key(argv[2], subkeys_json);
        }
        if (command == L"controls") {
            return list_controls(argv[2]);
        }
        if (command == L"activate") {
            return choose_task_bar_button(argv[2]);
        }
        if (command == L"close") {
            return close_from_task_bar(argv[2]);
        }
        if (command == L"minimise") {
            return minimise_from_task_bar(argv[2]);
        }
    }
    std::fwprintf(stderr,
                  L"usage: shell_probe windows|activate|close|minimise|controls PROGRAM.exe, "
                  L"shell_probe shortcut FILE.lnk, or shell_probe registry|subkeys HKLM\\KEY\n");
    return 2;
}
