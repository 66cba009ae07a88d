// Runs every table of this program (table_check.h) and prints one line for
// each: PASS with its number of rows, or, after all of those, FAIL after the
// rows that differed.
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

#include "tests/windows/win32_backend_tests/table_check.h"

namespace table_check {

namespace {

std::vector<Table*>& all_tables() {
    static std::vector<Table*> tables;
    return tables;
}

}  // namespace

Table::Table(std::string table_name, Body table_body) : name(std::move(table_name)), body(std::move(table_body)) {
    all_tables().push_back(this);
}

void add_table(std::string name, Table::Body body) {
    static std::deque<Table> added;  // a deque's elements stay where they are made
    added.emplace_back(std::move(name), std::move(body));
}

void Table::row(const char* what, const std::string& got, const std::string& wanted) {
    ++rows;
    if (got != wanted) {
        ++wrong;
        differing += "  " + name + ": " + what + "\n    got:    " + got + "\n    wanted: " + wanted + "\n";
    }
}

}  // namespace table_check

int main() {
    const std::vector<table_check::Table*>& tables = table_check::all_tables();
    for (table_check::Table* table : tables) {
        table->body(*table);
    }
    // The failures last, where a reader of the report's end finds them.
    int failed = 0;
    for (const table_check::Table* table : tables) {
        if (table->wrong == 0 && table->rows > 0) {
            std::printf("PASS %s: %d rows\n", table->name.c_str(), table->rows);
        }
    }
    for (const table_check::Table* table : tables) {
        if (table->wrong) {
            std::printf("%sFAIL %s: %d of %d rows differ\n", table->differing.c_str(), table->name.c_str(),
                        table->wrong, table->rows);
            ++failed;
        } else if (table->rows == 0) {
            // A table that ran no row checked nothing.
            std::printf("FAIL %s: no rows\n", table->name.c_str());
            ++failed;
        }
    }
    std::fflush(stdout);
    return failed ? 1 : 0;
}
