#pragma once
// A whole CSV text read into rows of cells, for the window's drop of a CSV
// file: its encoding and its field separator recognised as a user would
// expect, every column read by the one CSV reader (cli/csv_reader.h), so
// the window reads a CSV file exactly as quorvane-cli reads its columns.

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::cli {

// The most columns read (the window's column box offers no more).
inline constexpr std::size_t kTableColumns = 64;

struct CsvTable {
    std::vector<std::vector<std::string>> rows;  // the records with a cell, in order; empty cells ""
    char delimiter = ',';
    std::string encoding;                        // "UTF-8", "UTF-16" or "CP1252"
};

// Reads `bytes`, named `name` in messages. The encoding: UTF-16 when the
// text begins with its byte-order mark, UTF-8 when every byte sequence is
// UTF-8, else CP1252 (a Windows export). The separator: the one the
// command finds without --delimiter (sniffDelimiter, cli/text_sniffer.h),
// else ",". Throws
// CsvError or ReadError with the reader's message:
//   "Invoice,Amount\r\nINV-1001,\"$1,337.30\"\r\n" -> ",", {{"Invoice", "Amount"}, {"INV-1001", "$1,337.30"}}
//   "Datum;Betrag\n1.1.;\"-3.141,59\"\n"          -> ";", {{"Datum", "Betrag"}, {"1.1.", "-3.141,59"}}
//   "a,\"b\n"                                      -> CsvError "row 1: a quoted field has no closing quote"
CsvTable readCsvTable(std::string_view bytes, const std::string& name);

}  // namespace quorvane::cli
