// Runs every table of this program (table_check.h) and prints one line for
// each: PASS with its number of rows, or FAIL after the rows that differed.
#include <cstdio>
#include <vector>

#include "tests/windows/win32_backend_tests/table_check.h"

namespace table_check {

namespace {

std::vector<Table*>& all_tables() {
    static std::vector<Table*> tables;
    return tables;
}

}  // namespace

Table::Table(const char* table_name, Body table_body) : name(table_name), body(table_body) {
    all_tables().push_back(this);
}

void Table::row(const char* what, const std::string& got, const std::string& wanted) {
    ++rows;
    if (got != wanted) {
        ++wrong;
        std::printf("  %s: %s\n    got:    %s\n    wanted: %s\n", name, what, got.c_str(), wanted.c_str());
    }
}

}  // namespace table_check

int main() {
    int failed = 0;
    for (table_check::Table* table : table_check::all_tables()) {
        table->body(*table);
        if (table->wrong) {
            std::printf("FAIL %s: %d of %d rows differ\n", table->name, table->wrong, table->rows);
            ++failed;
        } else {
            std::printf("PASS %s: %d rows\n", table->name, table->rows);
        }
    }
    // A table that ran no row checked nothing.
    for (const table_check::Table* table : table_check::all_tables()) {
        if (table->rows == 0) {
            std::printf("FAIL %s: no rows\n", table->name);
            ++failed;
        }
    }
    std::fflush(stdout);
    return failed ? 1 : 0;
}
