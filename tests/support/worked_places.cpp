/*
 * Loads hand-worked layout figures from a TOML file and serves them by screen size, control name
 * or pixels per inch. The whole file is read and checked on the first request, and one static copy
 * then answers every lookup, so the returned references stay valid while the program runs. While
 * reading, a small path-carrying helper turns malformed values into a runtime_error that names the
 * part at fault. Once loaded, asking for a size, control or density that is not listed throws
 * invalid_argument instead of giving a nearest match.
 */
#include "tests/support/worked_places.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <toml++/toml.h>

namespace test_support {

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// The list in each place runs parallel to sizes: entry i of one belongs to entry i of the other.
// The remaining lists of pairs are searched by their first member.
struct WorkedLayout {
    std::vector<Size> sizes;
    std::vector<WorkedPlace> places;
    std::vector<int> bug_drawing_order;
    std::vector<std::pair<int, WorkedDialog>> dialogs;
    std::vector<std::pair<Size, std::vector<WorkedPress>>> presses;
    std::vector<std::pair<Size, std::vector<WorkedPress>>> leg_crossings;
};

// Reads the values of one part of the file, naming that part in what it throws.
class Reader {
public:
    explicit Reader(std::string where) : where_(std::move(where)) {}

    // Builds the path only and does not move through the document, so the caller must pass the
    // matching node itself. At("places").At("Image1").At(2) reports as places.Image1[2].
    Reader At(std::string_view key) const {
        return Reader(where_.empty() ? std::string(key) : where_ + "." + std::string(key));
    }
    Reader At(size_t index) const { return Reader(where_ + "[" + std::to_string(index) + "]"); }

    // It never returns, which is what lets the readers below use a node or value straight after
    // their check.
    [[noreturn]] void Bad(const std::string& what) const {
        const std::string part = where_.empty() ? "" : where_ + ": ";
        throw std::runtime_error(std::string(KRAMPLIKI_WORKED_PLACES) + ": " + part + what);
    }

    // A missing key arrives as null and is reported like a wrong type, so the result of get() can
    // be passed in unchecked.
    const toml::table& Table(const toml::node* node) const {
        if (!node || !node->is_table()) {
            Bad("a table was expected");
        }
        return *node->as_table();
    }

    const toml::array& Array(const toml::node* node) const {
        if (!node || !node->is_array()) {
            Bad("a list was expected");
        }
        return *node->as_array();
    }

    int Int(const toml::node* node) const {
        // value_exact does not convert, so 3.0 or true is refused instead of being turned into a
        // number. The range is checked before narrowing to int.
        const auto v = node ? node->value_exact<int64_t>() : std::nullopt;
        if (!v || *v < INT32_MIN || *v > INT32_MAX) {
            Bad("a whole number was expected");
        }
        return static_cast<int>(*v);
    }

    // A list of whole numbers, of `count` of them unless it is 0.
    std::vector<int> Ints(const toml::node* node, size_t count = 0) const {
        const toml::array& list = Array(node);
        if (count != 0 && list.size() != count) {
            Bad(std::to_string(count) + " whole numbers were expected");
        }
        std::vector<int> ints;
        for (size_t i = 0; i < list.size(); ++i) {
            // Each element is read under its own index, so an error points at the element and not
            // just at the list.
            ints.push_back(At(i).Int(list.get(i)));
        }
        return ints;
    }

    Point PointOf(const toml::node* node) const {
        const auto v = Ints(node, 2);
        return {v[0], v[1]};
    }

    Size SizeOf(const toml::node* node) const {
        const auto v = Ints(node, 2);
        return {v[0], v[1]};
    }

    // The order in the file is left, top, width, height.
    Rect RectOf(const toml::node* node) const {
        const auto v = Ints(node, 4);
        return {v[0], v[1], v[2], v[3]};
    }

    // A key such as "1366x768".
    Size SizeNamed(std::string_view key) const {
        // The split is at the first x, giving 1366 and 768 for the example. A second x ends up in
        // the height part, where NumberNamed refuses it.
        const size_t x = key.find('x');
        if (x == std::string_view::npos) {
            Bad("\"" + std::string(key) + "\" is not a screen size like 1366x768");
        }
        return {NumberNamed(key.substr(0, x)), NumberNamed(key.substr(x + 1))};
    }

    // A key such as "120".
    int NumberNamed(std::string_view key) const {
        int number = 0;
        const char* end = key.data() + key.size();
        const auto [rest, error] = std::from_chars(key.data(), end, number);
        // from_chars stops at the first character it cannot use, so without the comparison with
        // the end "120abc" would pass as 120. A number too large for int is refused through the
        // error code.
        if (key.empty() || error != std::errc() || rest != end) {
            Bad("\"" + std::string(key) + "\" is not a number");
        }
        return number;
    }

private:
    std::string where_;
};

// toml++ keeps the keys of a table sorted, so the places come out by control name and not in the
// order the file lists them.
std::vector<WorkedPlace> ReadPlaces(const Reader& reader, const toml::table& table, size_t size_count) {
    std::vector<WorkedPlace> places;
    for (const auto& [control, value] : table) {
        const Reader place = reader.At(control.str());
        const toml::array& list = place.Array(&value);
        // WorkedPlace::At indexes this list with a position found in the sizes, so a shorter list
        // would be read past its end.
        if (list.size() != size_count) {
            place.Bad("a place for each of the " + std::to_string(size_count) + " sizes was expected");
        }
        WorkedPlace worked{std::string(control.str()), {}};
        for (size_t i = 0; i < list.size(); ++i) {
            worked.at.push_back(place.At(i).RectOf(list.get(i)));
        }
        places.push_back(std::move(worked));
    }
    return places;
}

WorkedDialog ReadDialog(const Reader& reader, const toml::table& table) {
    // These three keys are required, since a missing one reaches the reader as null and throws.
    WorkedDialog dialog{reader.At("size").SizeOf(table.get("size")),
                        reader.At("play_again").RectOf(table.get("play_again")),
                        reader.At("finish").RectOf(table.get("finish")),
                        {}};
    // The screens are optional. Without them the dialog still has its size and buttons, but
    // WorkedDialog::At throws for every screen.
    if (const toml::node* at = table.get("at")) {
        const Reader shown = reader.At("at");
        for (const auto& [screen, place] : shown.Table(at)) {
            dialog.shown.push_back({shown.SizeNamed(screen.str()), shown.At(screen.str()).PointOf(&place)});
        }
    }
    return dialog;
}

// A table of screens, each naming controls with a point on them.
std::vector<std::pair<Size, std::vector<WorkedPress>>> ReadPresses(const Reader& file, const toml::table& root,
                                                                   const char* name) {
    std::vector<std::pair<Size, std::vector<WorkedPress>>> all;
    const Reader presses = file.At(name);
    // The table itself must be present, though it may be empty; a lookup then throws for whichever
    // screen is asked for.
    for (const auto& [screen, points] : presses.Table(root.get(name))) {
        const Reader on_screen = presses.At(screen.str());
        std::vector<WorkedPress> list;
        for (const auto& [control, point] : on_screen.Table(&points)) {
            list.push_back({std::string(control.str()), on_screen.At(control.str()).PointOf(&point)});
        }
        all.emplace_back(presses.SizeNamed(screen.str()), std::move(list));
    }
    return all;
}

WorkedLayout ReadWorkedLayout() {
    // An empty path makes errors about the document as a whole name just the file.
    const Reader file{std::string()};
    toml::table root;
    try {
        root = toml::parse_file(KRAMPLIKI_WORKED_PLACES);
    } catch (const toml::parse_error& error) {
        // Syntax errors are rethrown in the same form as wrong values, with the line added because
        // no key path is known yet.
        file.Bad(std::string(error.description()) + " at line " + std::to_string(error.source().begin.line));
    }
    WorkedLayout worked;
    const Reader sizes = file.At("sizes");
    const toml::array& size_list = sizes.Array(root.get("sizes"));
    for (size_t i = 0; i < size_list.size(); ++i) {
        worked.sizes.push_back(sizes.At(i).SizeOf(size_list.get(i)));
    }
    const Reader places = file.At("places");
    // The sizes have to be read before this, as their count is what each control's list is checked
    // against.
    worked.places = ReadPlaces(places, places.Table(root.get("places")), worked.sizes.size());
    worked.bug_drawing_order = file.At("bug_drawing_order").Ints(root.get("bug_drawing_order"));
    const Reader dialogs = file.At("dialog");
    // TOML keys are text, so the density is converted to a number here and compared as an int
    // later.
    for (const auto& [dpi, dialog] : dialogs.Table(root.get("dialog"))) {
        const Reader one = dialogs.At(dpi.str());
        worked.dialogs.emplace_back(dialogs.NumberNamed(dpi.str()), ReadDialog(one, one.Table(&dialog)));
    }
    worked.presses = ReadPresses(file, root, "presses");
    worked.leg_crossings = ReadPresses(file, root, "leg_crossings");
    return worked;
}

// Read once, on first use: the parameterised tests ask for the sizes while
// they are registered.
const WorkedLayout& Worked() {
    // The language runs this initialiser once even if threads race for it. If reading throws,
    // nothing is kept and the next call tries again.
    static const WorkedLayout worked = ReadWorkedLayout();
    return worked;
}

std::string SizeText(Size screen) { return std::to_string(screen.w) + "x" + std::to_string(screen.h); }

}  // namespace

Rect WorkedPlace::At(Size screen) const {
    const auto& sizes = WorkedSizes();
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Both width and height must match. A screen equal to the third size takes at[2].
        if (sizes[i] == screen) {
            return at[i];
        }
    }
    throw std::invalid_argument("no worked places for a " + SizeText(screen) + " screen");
}

Point WorkedDialog::At(Size screen) const {
    for (const Showing& showing : shown) {
        if (showing.screen == screen) {
            return showing.at;
        }
    }
    throw std::invalid_argument("the dialog was not measured on a " + SizeText(screen) + " screen");
}

const std::vector<Size>& WorkedSizes() { return Worked().sizes; }

const std::vector<WorkedPlace>& WorkedPlaces() { return Worked().places; }

const WorkedPlace& WorkedPlaceOf(const std::string& control) {
    for (const auto& place : WorkedPlaces()) {
        if (control == place.control) {
            return place;
        }
    }
    throw std::invalid_argument("no worked places for " + control);
}

// Adds the lowest bottom edge among the bugs to the rows from the top of Image1 down to the
// screen's bottom, all on the first listed size, so the file must list at least one. With a lowest
// bottom of 700, a height of 768 and Image1 at 600, the result is 700 + 768 - 600 = 868.
int DesignColumnRows() {
    const Size tall = WorkedSizes().front();
    int lowest_bottom = 0;
    for (const auto& place : WorkedPlaces()) {
        if (place.control.starts_with("ImageBug")) {
            lowest_bottom = std::max(lowest_bottom, place.At(tall).bottom());
        }
    }
    return lowest_bottom + tall.h - WorkedPlaceOf("Image1").At(tall).y;
}

const std::vector<int>& BugDrawingOrder() { return Worked().bug_drawing_order; }

const WorkedDialog& WorkedDialogAt(int dpi) {
    for (const auto& [density, dialog] : Worked().dialogs) {
        if (density == dpi) {
            return dialog;
        }
    }
    throw std::invalid_argument("no worked dialog at " + std::to_string(dpi) + " pixels per inch");
}

namespace {

// Shared by the two lookups below, which differ in the list they search; `what` serves only to
// word the error.
const std::vector<WorkedPress>& OnScreen(const std::vector<std::pair<Size, std::vector<WorkedPress>>>& all, Size screen,
                                         const char* what) {
    for (const auto& [size, presses] : all) {
        if (size == screen) {
            return presses;
        }
    }
    throw std::invalid_argument(std::string("no worked ") + what + " on a " + SizeText(screen) + " screen");
}

}  // namespace

const std::vector<WorkedPress>& WorkedPresses(Size screen) { return OnScreen(Worked().presses, screen, "presses"); }

const std::vector<WorkedPress>& WorkedLegCrossings(Size screen) {
    return OnScreen(Worked().leg_crossings, screen, "leg crossings");
}

}  // namespace test_support
