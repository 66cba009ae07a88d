// The smallest table runner: each row of a table compares what came out
// with what must, and a row that differs is printed with its name. The
// tables of this program register themselves; main runs them all and ends
// with 1 when any row differed.
#pragma once

#include <functional>
#include <string>

namespace table_check {

class Table {
public:
    using Body = std::function<void(Table&)>;
    // A table of that name, run by main with the others.
    Table(std::string name, Body body);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // One row: `got` must equal `wanted`.
    void row(const char* what, const std::string& got, const std::string& wanted);

    std::string name;
    Body body;
    int rows = 0;
    int wrong = 0;
    std::string differing;  // the rows that differed, as the report shows them
};

// The same, for tables made while the program starts rather than declared
// one by one: kept for the whole run.
void add_table(std::string name, Table::Body body);

}  // namespace table_check
