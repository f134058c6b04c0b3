#pragma once
// Pasting a column (or a row) of amounts into Edit1, as a spreadsheet puts it
// on the clipboard: rows end at "\r\n", "\n" or "\r" and a tab separates the
// cells of a row. The text is read row by row where it lies, never copied
// whole; each cell that is exported money ("$1,234.56", "(5.00)") becomes its
// plain amount and is then added as if it had been typed and Enter pressed,
// so the number list's own handlers decide what goes in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/window.h"

namespace quorvane {

// The most characters Edit1 holds (the field is set to it), so the most a
// pasted cell may have: a longer one could not be typed either.
inline constexpr int kEdit1MaxLength = 32767;

// The rows of a pasted text, one at a time, as views into the text.
class PastedRows {
public:
    explicit PastedRows(std::string_view text) : rest_(text) {}
    // The next row without its line break; false at the end of the text.
    // "\r\n" ends one row, so a Windows text has no empty rows between.
    //   "10\r\n20\n\n30" -> "10", "20", "", "30"
    bool next(std::string_view& row);

private:
    std::string_view rest_;
    bool done_ = false;
};

// Cell `column` (from 0) of a row, "" when the row has fewer cells.
//   cellOf("10\t1006", 1) -> "1006"     cellOf("10", 1) -> ""
std::string_view cellOf(std::string_view row, int column);
// How many cells a row has: its tabs and one.   "10\t\t20" -> 3
int cellCount(std::string_view row);
// A cell that is empty or holds only spaces is no cell.
bool isBlankCell(std::string_view cell);

// Whether a cell is an amount: money the cleaning takes, or a text the
// character check of a typed entry takes. With the separator ".":
//   "1,234.56", "(5.00)", "12.00-", "7/8", "0" -> amounts
//   "Amount", "Invoice", "", "1,60"            -> no amounts
bool isAmountCell(std::string_view cell);

// What a pasted cell becomes before it reaches Edit1: its plain amount when
// it is exported money in the regional decimal separator, else the cell
// unchanged (and the character check then has its say). With ".":
//   "$1,234.56" -> "1234.56"    "(5.00)" -> "-5.00"    "12.00-" -> "-12.00"
//   "7/8"       -> "7/8"        "Amount" -> "Amount"
// With ",":  "1.234,56 €" -> "1234,56"
std::string plainCellText(std::string_view cell);

// One column of a paste of several columns, as the choice of a column shows it.
struct PastedColumn {
    int column = 0;                       // from 0
    std::string header;                   // the first row's cell when it is no amount
    std::vector<std::string> firstCells;  // the first (at most 3) cells below the header
    bool allAmounts = false;              // every cell below the header is an amount
};

// The line that names a column in the choice of a column: "Column ", its
// number from 1, ": ", then its header with its first cells in parentheses,
// or its first cells alone. The cells are joined by ", " and followed by
// ", ..." once kShownFirstCells of them are shown (there may be more).
//   column 0, header "Amount", no cells          -> "Column 1: Amount"
//   column 1, cells "1006", "1007"               -> "Column 2: 1006, 1007"
//   column 1, cells "1006", "1007", "1008"       -> "Column 2: 1006, 1007, 1008, ..."
//   column 2, header "No", cells "5"             -> "Column 3: No (5)"
//   column 0, header "Amount", cells "$1.00", "(2.00)", "3.00-"
//                                                -> "Column 1: Amount ($1.00, (2.00), 3.00-, ...)"
std::string ColumnLine(const PastedColumn& column);

// A paste that is one cell, made plain as it goes into a field (Edit1, Sum
// or Variance); nothing when the text holds several cells (rows or a row).
//   "$1,337.30"  -> "1337.30"    "12.50\r\n" -> "12.50"    "abc" -> "abc"
//   "10\n20"     -> nothing      "10\t20"     -> nothing
std::optional<std::string> PlainPastedCell(std::string_view text);

// What a pasted text is.
struct PasteShape {
    enum class Kind {
        Plain,    // no cells to add: `plainText` goes into the field
        Column,   // one column of two or more rows: each row's cell is added
        Row,      // one row of two or more cells: each cell is added
        Columns,  // rows of several columns: one column is to be chosen
    };
    Kind kind = Kind::Plain;
    std::string plainText;              // for Plain, at most kEdit1MaxLength bytes
    int column = 0;                     // for Column: the one column holding cells
    std::vector<PastedColumn> columns;  // for Columns: those holding cells
    int preselected = 0;                // for Columns: index into `columns`
};

// The shape of a pasted text. Blank rows and blank cells count for nothing.
// The columns are judged by the first kJudgedRows rows that hold a cell,
// and only the first kChoosableColumns of them can be chosen; the one
// preselected is the one PreselectedColumn (core/amount_column.h) picks:
// headed as an amount, else written as money, else of plain numbers.
//   "12.50"                 -> Plain "12.50"
//   "12.50\r\n"             -> Plain "12.50"        one cell, the break dropped
//   "\n \n"                 -> Plain ""             nothing to paste
//   "10\n20\n"              -> Column 0
//   "10\t20"                -> Row
//   "Amount\tNo\n1.5\t1006" -> Columns: 0 "Amount" [1.5] all amounts, 1 "No" [1006] all amounts
//   "No\tAmount\n1006\t1.5" -> Columns, column 1 "Amount" preselected
//   "\t10\n\t20"            -> Column 1             the empty column is no column
inline constexpr int kJudgedRows = 1000;
inline constexpr int kChoosableColumns = 64;
inline constexpr int kShownFirstCells = 3;
PasteShape ShapeOfPaste(std::string_view text);

// What is added from a paste of cells: every cell of its one row, or the
// cell of one column in each row.
struct PasteChoice {
    bool wholeRow = false;
    int column = 0;
};

struct LeftOutCell {
    std::string shown;   // the cell as the summary quotes it (at most 40 characters)
    std::string reason;  // "not a plain number", "a lone 0", "the list is full", ...
};

// What a paste of cells did.
struct PasteReport {
    bool cellsOfRow = false;           // the cells of one row, else rows of a column
    long pasted = 0;                   // rows (or cells) that held a cell, the header not counted
    long added = 0;                    // those that became entries
    long leftOutCount = 0;             // the others
    std::vector<LeftOutCell> leftOut;  // the first kListedLeftOut of them, in order
    // A search in progress or a match listed refused the first cell with its
    // message: nothing was added and that message said why.
    bool refusedByLock = false;
    // Cells were left out because the list was full.
    bool listFilled = false;
};

// Adds the chosen cells one after another: each, made plain, is put into
// Edit1 and Enter is pressed there (Edit1KeyDown), so the character check,
// the silent discard of "0" and of other characters and the refusals during
// a run and after a match are the key press's own; a refusal's box is shown
// once and ends the paste. In a column the first row's cell is skipped when
// it is no amount (a header). Once the list is full, no cell is put into
// Edit1 any more (so no "Maximum number of items reached" box): the cells
// the list would have taken are left out for the full list, the others for
// their own reason; once the ten listed are known the rest is only counted,
// without cutting it into cells. A cell longer than Edit1 holds is left out.
// The text Edit1 held before the paste is put back at the end.
//   "10\n0\nx\n20" into an empty list -> added 2; left out "0" (a lone 0),
//                                         "x" (not a plain number)
//   "$1,234.56\n(5.00)"               -> entries "1234.56", "-5.00"
//   35 rows into an empty list         -> added 30, 5 left out (the list is full), no box
//   any cells after a match            -> one "Success achieved, click the
//                                         Clear button.", refusedByLock
PasteReport PasteAmounts(ReconcileState& state, WindowOperations& window, std::string_view text,
                         PasteChoice choice);

// The text of the information box after a paste that left cells out: how
// many were added, of how many rows (or cells of a row), and one per line the
// cells left out with the reason, at most kListedLeftOut of them and then
// "and N more". Each cell is quoted, so spaces in it show; one longer than 40
// characters is shown by its first 37 and "...". When the full list left
// cells out, a last line names the command line's --limit, which searches
// more than the window's 30. Empty when every cell was added or the lock's
// own message has answered the paste.
//   1 of 3 rows added, "0" lone, "x" not a number ->
//     "1 of 3 rows added. Not added:\n\"0\" (a lone 0)\n\"x\" (not a plain number)"
//   30 of 31 rows added, "31" left out for the full list ->
//     "30 of 31 rows added. Not added:\n\"31\" (the list is full)\n" + kSearchAllOfThem
inline constexpr int kListedLeftOut = 10;
inline constexpr const char* kSearchAllOfThem = "To search all of them: quorvane-cli --limit=N takes up to N amounts.";
std::string PasteSummary(const PasteReport& report);

}  // namespace quorvane
