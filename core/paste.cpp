#include "core/paste.h"

#include <algorithm>

#include "amount/text.h"
#include "core/amount_cleaner.h"
#include "core/amount_column.h"
#include "core/number_list.h"

namespace quorvane {

namespace {

constexpr std::size_t kShownCellLength = 40;
constexpr std::size_t kShortenedCellLength = 37;

const char* const kNotPlainNumber = "not a plain number";
const char* const kLoneZero = "a lone 0";
const char* const kListFull = "the list is full";
const char* const kTooLong = "longer than the field holds";


bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }

// The first `count` characters of a UTF-8 text, never cutting one in two.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (startsCharacter(text[pos]) && characters++ == count) return text.substr(0, pos);
    }
    return text;
}

std::string shownCell(std::string_view cell) {
    const std::string_view shortened = firstCharacters(cell, kShownCellLength);
    if (shortened.size() == cell.size()) return std::string(cell);
    return std::string(firstCharacters(cell, kShortenedCellLength)) + "...";
}

bool longerThanEdit1(std::string_view cell) {
    // Counting characters is needed only where the bytes are already too many.
    return cell.size() > static_cast<std::size_t>(kEdit1MaxLength) &&
           firstCharacters(cell, kEdit1MaxLength).size() < cell.size();
}

// Why the key press would discard a typed text, or nullptr when it adds it.
const char* discardReason(std::string_view typed) {
    if (typed == "0") return kLoneZero;
    if (typed.empty() || typed == " " || !IsNumberText(typed)) return kNotPlainNumber;
    return nullptr;
}

// Calls `visit(column, cell)` for the cells of a row from the left, in one
// pass over it (a row may hold millions of cells); stops when it returns false.
template <typename Visit>
void forEachCell(std::string_view row, Visit visit) {
    for (int column = 0;; ++column) {
        const std::size_t tab = row.find('\t');
        if (!visit(column, row.substr(0, tab)) || tab == std::string_view::npos) return;
        row.remove_prefix(tab + 1);
    }
}

// Whether no cell of the row holds anything but spaces.
bool isBlankRow(std::string_view row) {
    bool blank = true;
    forEachCell(row, [&blank](int, std::string_view cell) { return blank = isBlankCell(cell); });
    return blank;
}

}  // namespace

bool PastedRows::next(std::string_view& row) {
    if (done_) return false;
    const std::size_t end = std::min(rest_.find_first_of("\r\n"), rest_.size());
    row = rest_.substr(0, end);
    if (end == rest_.size()) {
        done_ = true;
        return !row.empty();  // no empty row after the last line break
    }
    const std::size_t breakLength = rest_.substr(end).starts_with("\r\n") ? 2 : 1;
    rest_.remove_prefix(end + breakLength);
    if (rest_.empty()) done_ = true;
    return true;
}

std::string_view cellOf(std::string_view row, int column) {
    for (int skipped = 0; skipped < column; ++skipped) {
        const std::size_t tab = row.find('\t');
        if (tab == std::string_view::npos) return {};
        row.remove_prefix(tab + 1);
    }
    return row.substr(0, row.find('\t'));
}

int cellCount(std::string_view row) { return 1 + static_cast<int>(std::count(row.begin(), row.end(), '\t')); }

bool isBlankCell(std::string_view cell) {
    return std::all_of(cell.begin(), cell.end(), [](char c) { return c == ' '; });
}

namespace {

const char* const kNoNumberForm = "not a number";

// The cleaning of a cell, with the regional separator. A refusal that names
// more than "not a number" ("1,60": the groups) is money written wrongly; a
// text the cleaning does not know at all ("7/8") is left to the check.
cli::CleanedAmount cleanCell(std::string_view cell) { return cli::cleanAmount(cell, decimalSeparator()); }

bool wrongMoney(const cli::CleanedAmount& cleaned) {
    return !cleaned.problem.empty() && cleaned.problem != kNoNumberForm;
}

}  // namespace

bool isAmountCell(std::string_view cell) {
    if (isBlankCell(cell)) return false;
    const cli::CleanedAmount cleaned = cleanCell(cell);
    if (cleaned.problem.empty()) return true;
    return !wrongMoney(cleaned) && IsNumberText(cell);
}

std::string plainCellText(std::string_view cell) {
    cli::CleanedAmount cleaned = cleanCell(cell);
    return cleaned.problem.empty() ? std::move(cleaned.text) : std::string(cell);
}

std::optional<std::string> PlainPastedCell(std::string_view text) {
    const PasteShape shape = ShapeOfPaste(text);
    if (shape.kind != PasteShape::Kind::Plain) return std::nullopt;
    return plainCellText(shape.plainText);
}

std::string ColumnLine(const PastedColumn& column) {
    std::string cells;
    for (const std::string& cell : column.firstCells) cells += (cells.empty() ? "" : ", ") + cell;
    if (column.firstCells.size() >= static_cast<std::size_t>(kShownFirstCells)) cells += ", ...";
    std::string line = "Column " + std::to_string(column.column + 1) + ": ";
    if (column.header.empty()) return line + cells;
    line += column.header;
    if (!cells.empty()) line += " (" + cells + ")";
    return line;
}

namespace {

// What the first kJudgedRows rows holding a cell say about the columns.
struct Survey {
    int rows = 0;   // rows that hold a cell, up to kJudgedRows
    long cells = 0;
    std::string_view onlyCell;  // the first cell met
    std::vector<PastedColumn> columns;
    std::vector<ColumnEvidence> evidence;
    std::vector<bool> holdsCells;
};

void surveyCell(Survey& survey, int column, std::string_view cell, bool firstRow) {
    if (survey.cells++ == 0) survey.onlyCell = cell;
    while (static_cast<int>(survey.columns.size()) <= column) {
        PastedColumn added;
        added.column = static_cast<int>(survey.columns.size());
        added.allAmounts = true;
        survey.columns.push_back(added);
        survey.evidence.emplace_back();
        survey.holdsCells.push_back(false);
    }
    PastedColumn& judged = survey.columns[static_cast<std::size_t>(column)];
    ColumnEvidence& evidence = survey.evidence[static_cast<std::size_t>(column)];
    survey.holdsCells[static_cast<std::size_t>(column)] = true;
    const bool amount = isAmountCell(cell);
    if (firstRow && !amount) {
        judged.header = shownCell(cell);
        evidence.amountHeader = isAmountHeader(cell);
        return;
    }
    if (judged.firstCells.size() < static_cast<std::size_t>(kShownFirstCells))
        judged.firstCells.push_back(shownCell(cell));
    ++evidence.cells;
    if (amount) ++evidence.amountCells;
    if (amount && isMoneyCell(cell)) ++evidence.moneyCells;
    if (!amount) judged.allAmounts = false;
}

void surveyRow(Survey& survey, std::string_view row) {
    const bool firstRow = survey.rows == 0;
    forEachCell(row, [&](int column, std::string_view cell) {
        if (isBlankCell(cell)) return true;
        if (column >= kChoosableColumns) {
            ++survey.cells;  // counted, so a row of many cells is no single cell, but not offered
            return false;
        }
        surveyCell(survey, column, cell, firstRow);
        return true;
    });
    ++survey.rows;
}

PasteShape plainShape(std::string_view text) {
    PasteShape shape;
    shape.plainText = std::string(text.substr(0, std::min(text.size(), static_cast<std::size_t>(kEdit1MaxLength))));
    // Never half a character at the cut.
    while (!shape.plainText.empty() && shape.plainText.size() < text.size() &&
           !startsCharacter(text[shape.plainText.size()]))
        shape.plainText.pop_back();
    return shape;
}

}  // namespace

PasteShape ShapeOfPaste(std::string_view text) {
    if (text.find_first_of("\r\n\t") == std::string_view::npos) return plainShape(text);
    Survey survey;
    PastedRows rows(text);
    for (std::string_view row; survey.rows < kJudgedRows && rows.next(row);) {
        if (!isBlankRow(row)) surveyRow(survey, row);
    }
    if (survey.cells <= 1) return plainShape(survey.onlyCell);

    PasteShape shape;
    if (survey.rows == 1) {
        shape.kind = PasteShape::Kind::Row;
        return shape;
    }
    std::vector<ColumnEvidence> evidence;
    for (std::size_t column = 0; column < survey.columns.size(); ++column) {
        PastedColumn& judged = survey.columns[column];
        if (!survey.holdsCells[column]) continue;
        if (judged.firstCells.empty()) judged.allAmounts = false;  // a header alone
        shape.columns.push_back(std::move(judged));
        evidence.push_back(survey.evidence[column]);
    }
    if (shape.columns.empty()) return plainShape({});  // cells only beyond the columns offered
    if (shape.columns.size() == 1) {
        shape.kind = PasteShape::Kind::Column;
        shape.column = shape.columns.front().column;
        shape.columns.clear();
        return shape;
    }
    shape.kind = PasteShape::Kind::Columns;
    shape.preselected = PreselectedColumn(evidence);
    return shape;
}

namespace {

// One paste under way: the cells in order, each added or left out.
class CellAdder {
public:
    CellAdder(ReconcileState& state, WindowOperations& window, PasteReport& report)
        : state_(state), window_(window), report_(report) {}

    // False when a box refused the cell and the paste ends.
    bool add(std::string_view cell) {
        ++report_.pasted;
        if (allKnown()) {
            ++report_.leftOutCount;  // counted only: the list is full and the ten listed are known
            report_.listFilled = true;
            return true;
        }
        if (longerThanEdit1(cell)) {
            leaveOut(cell, kTooLong);
            return true;
        }
        cli::CleanedAmount cleaned = cleanCell(cell);
        if (wrongMoney(cleaned) && !locked()) {
            leaveOut(cell, std::move(cleaned.problem));  // what the cleaning found wrong
            return true;
        }
        const std::string plain = cleaned.problem.empty() ? std::move(cleaned.text) : std::string(cell);
        if (listFull()) {
            const char* reason = discardReason(plain);
            if (reason == nullptr) report_.listFilled = true;
            leaveOut(cell, reason ? reason : kListFull);
            return true;
        }
        const int entriesBefore = window_.numbersCount();
        window_.setEditText(EditField::Edit1, plain);
        Edit1KeyDown(state_, window_, kEnterKey);
        if (window_.numbersCount() > entriesBefore) {
            ++report_.added;
        } else if (window_.editText(EditField::Edit1).empty()) {
            leaveOut(cell, discardReason(plain));
        } else {
            // A box refused the cell and left it in Edit1, as it leaves a
            // typed text: a search in progress or a match listed refuses
            // every cell alike, so its one box answers the whole paste.
            report_.refusedByLock = true;
            return false;
        }
        return true;
    }

    // Whether the rest of the paste only needs counting.
    bool allKnown() const {
        return listFull() && report_.leftOut.size() >= static_cast<std::size_t>(kListedLeftOut);
    }

private:
    bool locked() const { return state_.RunInProgress || state_.SuccessFound; }
    bool listFull() const { return !locked() && state_.EntryCount >= state_.EntryLimit; }

    void leaveOut(std::string_view cell, std::string reason) {
        ++report_.leftOutCount;
        if (report_.leftOut.size() < static_cast<std::size_t>(kListedLeftOut))
            report_.leftOut.push_back({shownCell(cell), std::move(reason)});
    }

    ReconcileState& state_;
    WindowOperations& window_;
    PasteReport& report_;
};

bool addRowCells(CellAdder& adder, std::string_view row) {
    bool goOn = true;
    forEachCell(row, [&](int, std::string_view cell) { return goOn = isBlankCell(cell) || adder.add(cell); });
    return goOn;
}

}  // namespace

PasteReport PasteAmounts(ReconcileState& state, WindowOperations& window, std::string_view text,
                         PasteChoice choice) {
    PasteReport report;
    report.cellsOfRow = choice.wholeRow;
    const std::string typedBefore = window.editText(EditField::Edit1);
    CellAdder adder(state, window, report);
    PastedRows rows(text);
    bool firstRow = true;
    for (std::string_view row; rows.next(row);) {
        if (choice.wholeRow) {
            if (!addRowCells(adder, row)) break;
            continue;
        }
        if (firstRow && isBlankRow(row)) continue;
        const std::string_view cell = cellOf(row, choice.column);
        const bool header = firstRow && !isAmountCell(cell);
        firstRow = false;
        if (header || isBlankCell(cell)) continue;
        if (!adder.add(cell)) break;
    }
    window.setEditText(EditField::Edit1, typedBefore);
    return report;
}

std::string PasteSummary(const PasteReport& report) {
    if (report.refusedByLock || report.leftOutCount == 0) return {};
    const char* unit = report.cellsOfRow ? (report.pasted == 1 ? " cell" : " cells")
                                         : (report.pasted == 1 ? " row" : " rows");
    std::string text = std::to_string(report.added) + " of " + std::to_string(report.pasted) + unit +
                       " added. Not added:";
    for (const LeftOutCell& cell : report.leftOut) text += "\n\"" + cell.shown + "\" (" + cell.reason + ")";
    const long unlisted = report.leftOutCount - static_cast<long>(report.leftOut.size());
    if (unlisted > 0) text += "\nand " + std::to_string(unlisted) + " more";
    if (report.listFilled) text += std::string("\n") + kSearchAllOfThem;
    return text;
}

}  // namespace quorvane
