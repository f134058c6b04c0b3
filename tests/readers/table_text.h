#pragma once
// A table as lines of text, compared exactly: "header: amount|date|..."
// then "N: cell|cell" per row, a number cell marked "#".

#include <fstream>
#include <sstream>
#include <string>

#include "readers/table.h"

namespace quorvane::testsupport {

inline std::string tableText(const readers::Table& table) {
    std::string all;
    if (!table.header.empty()) {
        all += "header:";
        for (std::size_t i = 0; i < table.header.size(); ++i) all += (i ? "|" : " ") + table.header[i];
        all += "\n";
    }
    for (const readers::TableRow& row : table.rows) {
        all += std::to_string(row.number) + ":";
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            all += (i ? "|" : " ") + std::string(row.numeric[i] ? "#" : "") + row.cells[i];
        }
        all += "\n";
    }
    return all;
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace quorvane::testsupport
