/* A pointer and a keyboard for a headless Wayland compositor, driven from
 * standard input.
 *
 * A compositor without input devices tells its clients that the seat has
 * neither, so they never listen for them. This client adds a virtual pointer
 * (the wlroots virtual-pointer protocol) and a virtual keyboard (the
 * virtual-keyboard protocol), both offered by sway, and works them as told,
 * one command per line:
 *
 *   move X Y      the pointer to (X, Y) of the output, in pixels
 *   press         the left button down
 *   release       the left button up
 *   key NAME      a key or chord pressed and released, in X's names joined
 *                 by "+": Return, Tab, Escape, space, F4, alt+F4
 *
 * Each command is answered "ok" once the compositor has taken it in.
 * The keyboard carries the usual evdev keymap and sends the keys' real
 * codes, as a hardware keyboard does: SDL reads the code, not the keymap's
 * symbol, so tools that invent a keymap of their own (wtype) send keys
 * that SDL takes for others.
 * Arguments: the output's width and height. Ends when its input closes. */
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

/* The protocols' interfaces, written out as libwayland's tables; only
 * requests are ever sent, so no event is described. */
extern const struct wl_interface virtual_pointer_interface;
extern const struct wl_interface virtual_keyboard_interface;

static const struct wl_interface* no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_interface* create_pointer_types[] = {&wl_seat_interface, &virtual_pointer_interface};
static const struct wl_message pointer_manager_requests[] = {
    {"create_virtual_pointer", "?on", create_pointer_types},
    {"destroy", "", no_types},
};
static const struct wl_interface pointer_manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, pointer_manager_requests, 0, NULL,
};
enum { POINTER_MOTION_ABSOLUTE = 1, POINTER_BUTTON = 2, POINTER_FRAME = 4 };
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},   {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},   {"axis", "uuf", no_types},
    {"frame", "", no_types},       {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types}, {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
const struct wl_interface virtual_pointer_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL,
};

static const struct wl_interface* create_keyboard_types[] = {&wl_seat_interface, &virtual_keyboard_interface};
static const struct wl_message keyboard_manager_requests[] = {
    {"create_virtual_keyboard", "on", create_keyboard_types},
};
static const struct wl_interface keyboard_manager_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, keyboard_manager_requests, 0, NULL,
};
enum { KEYBOARD_KEYMAP = 0, KEYBOARD_KEY = 1, KEYBOARD_MODIFIERS = 2 };
static const struct wl_message keyboard_requests[] = {
    {"keymap", "uhu", no_types},
    {"key", "uuu", no_types},
    {"modifiers", "uuuu", no_types},
    {"destroy", "", no_types},
};
const struct wl_interface virtual_keyboard_interface = {
    "zwp_virtual_keyboard_v1", 1, 4, keyboard_requests, 0, NULL,
};

struct globals {
    struct wl_seat* seat;
    struct wl_proxy* pointer_manager;
    struct wl_proxy* keyboard_manager;
};

static void announce(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    (void)version;
    struct globals* g = data;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !g->seat) {
        g->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, pointer_manager_interface.name) == 0) {
        g->pointer_manager = wl_registry_bind(registry, name, &pointer_manager_interface, 1);
    } else if (strcmp(interface, keyboard_manager_interface.name) == 0) {
        g->keyboard_manager = wl_registry_bind(registry, name, &keyboard_manager_interface, 1);
    }
}

static void withdraw(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {announce, withdraw};

static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

/* The keys a case may name, with their evdev codes. */
static const struct {
    const char* name;
    uint32_t code;
} keys[] = {
    {"Return", KEY_ENTER}, {"Tab", KEY_TAB},     {"Escape", KEY_ESC},      {"space", KEY_SPACE},
    {"F4", KEY_F4},        {"alt", KEY_LEFTALT}, {"shift", KEY_LEFTSHIFT}, {"ctrl", KEY_LEFTCTRL},
};

static int key_code(const char* name, size_t length, uint32_t* code) {
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        if (strlen(keys[i].name) == length && strncmp(keys[i].name, name, length) == 0) {
            *code = keys[i].code;
            return 1;
        }
    }
    return 0;
}

struct keyboard {
    struct wl_proxy* device;
    struct xkb_state* state;
};

/* One key down or up, with the modifiers it leaves, as a keyboard sends them. */
static void send_key(struct keyboard* k, uint32_t code, int down) {
    wl_proxy_marshal(k->device, KEYBOARD_KEY, now_ms(), code,
                     down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    /* xkb counts keys from 8 where evdev counts from 0. */
    xkb_state_update_key(k->state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    wl_proxy_marshal(k->device, KEYBOARD_MODIFIERS, xkb_state_serialize_mods(k->state, XKB_STATE_MODS_DEPRESSED),
                     xkb_state_serialize_mods(k->state, XKB_STATE_MODS_LATCHED),
                     xkb_state_serialize_mods(k->state, XKB_STATE_MODS_LOCKED),
                     xkb_state_serialize_layout(k->state, XKB_STATE_LAYOUT_EFFECTIVE));
}

/* Presses the chord's keys in order and lets them go in reverse; 0 when a name is unknown. */
static int send_chord(struct keyboard* k, const char* chord) {
    uint32_t codes[4];
    size_t count = 0;
    for (const char* part = chord; *part;) {
        const size_t length = strcspn(part, "+");
        if (count == sizeof codes / sizeof codes[0] || !key_code(part, length, &codes[count])) {
            return 0;
        }
        ++count;
        part += length + (part[length] == '+');
    }
    for (size_t i = 0; i < count; ++i) {
        send_key(k, codes[i], 1);
    }
    for (size_t i = count; i-- > 0;) {
        send_key(k, codes[i], 0);
    }
    return count > 0;
}

/* The usual keymap (evdev rules, the default layout), handed over in shared memory. */
static int give_keymap(struct keyboard* k) {
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
    if (!text) {
        return 0;
    }
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size) {
        return 0;
    }
    wl_proxy_marshal(k->device, KEYBOARD_KEYMAP, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
    free(text);
    k->state = xkb_state_new(keymap);
    return k->state != NULL;
}

int main(int argc, char** argv) {
    if (argc != 3 || atoi(argv[1]) <= 0 || atoi(argv[2]) <= 0) {
        fprintf(stderr, "usage: wayland_input WIDTH HEIGHT\n");
        return 2;
    }
    const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wayland_input: no Wayland display to connect to\n");
        return 1;
    }
    struct globals g = {0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.pointer_manager || !g.keyboard_manager) {
        fprintf(stderr, "wayland_input: the compositor offers no %s\n",
                !g.seat              ? "seat"
                : !g.pointer_manager ? pointer_manager_interface.name
                                     : keyboard_manager_interface.name);
        return 1;
    }
    struct wl_proxy* pointer =
        wl_proxy_marshal_constructor(g.pointer_manager, 0, &virtual_pointer_interface, g.seat, NULL);
    struct keyboard keyboard = {
        wl_proxy_marshal_constructor(g.keyboard_manager, 0, &virtual_keyboard_interface, g.seat, NULL), NULL};
    if (!give_keymap(&keyboard)) {
        fprintf(stderr, "wayland_input: cannot make the keymap\n");
        return 1;
    }
    char line[64];
    for (int ok = wl_display_roundtrip(display) >= 0; ok; ok = wl_display_roundtrip(display) >= 0) {
        puts("ok");
        fflush(stdout);
        if (!fgets(line, sizeof line, stdin)) {
            break;
        }
        line[strcspn(line, "\n")] = '\0';
        int x = 0, y = 0;
        if (sscanf(line, "move %d %d", &x, &y) == 2 && x >= 0 && y >= 0 && (uint32_t)x < width &&
            (uint32_t)y < height) {
            wl_proxy_marshal(pointer, POINTER_MOTION_ABSOLUTE, now_ms(), (uint32_t)x, (uint32_t)y, width, height);
            wl_proxy_marshal(pointer, POINTER_FRAME);
        } else if (strcmp(line, "press") == 0 || strcmp(line, "release") == 0) {
            wl_proxy_marshal(pointer, POINTER_BUTTON, now_ms(), BTN_LEFT,
                             line[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
            wl_proxy_marshal(pointer, POINTER_FRAME);
        } else if (strncmp(line, "key ", 4) != 0 || !send_chord(&keyboard, line + 4)) {
            fprintf(stderr, "wayland_input: not a command: %s\n", line);
            return 2;
        }
    }
    wl_display_disconnect(display);
    return 0;
}
