// The smallest table runner: each row of a table compares what came out
// with what must, and a row that differs is printed with its name. The
// tables of this program register themselves; main runs them all and ends
// with 1 when any row differed.
#pragma once

#include <string>

namespace table_check {

class Table {
public:
    using Body = void (*)(Table&);
    // A table of that name, run by main with the others.
    Table(const char* name, Body body);

    // One row: `got` must equal `wanted`.
    void row(const char* what, const std::string& got, const std::string& wanted);

    const char* name;
    Body body;
    int rows = 0;
    int wrong = 0;
};

}  // namespace table_check
