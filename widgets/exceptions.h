// The failures the widget layer raises. Handlers throw them like any other
// std::exception; the application reports what escapes a handler.
#pragma once

#include <stdexcept>
#include <string>

namespace widgets {

// Thrown to leave a handler quietly: the application drops it unreported.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

// A window class without its window description.
class EResNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window description that cannot be read or does not fit its window class.
class EDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace widgets
