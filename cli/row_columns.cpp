#include "cli/row_columns.h"

#include "cli/terminal_text.h"

namespace quorvane::cli {
namespace {

void add(BesideColumns& b, int& index, const std::optional<std::string>& column) {
    if (!column) return;
    index = static_cast<int>(b.columns.size());
    if (auto number = parseMaxMatches(*column)) b.columns.push_back({static_cast<std::size_t>(*number), ""});
    else b.columns.push_back({std::nullopt, *column});
    b.shown.push_back(*column);
}

std::string cellAt(const std::vector<std::string>& beside, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= beside.size()) return "";
    return beside[static_cast<std::size_t>(index)];
}

std::string named(const char* option) { return std::string("\"") + option + "\""; }

struct Kinds {
    bool amountLabels, amountGroups, amountDates, sumLabels, sumGroups, sumDates, sumReferences;
};

Kinds kindsOf(const CliOptions& o) {
    const JobCells& j = o.jobCells;
    return {o.labelColumn || j.labels, o.groupColumn || j.groups, o.dateColumn || j.dates,
            o.sumsLabelColumn || j.sumLabels, o.sumsGroupColumn || j.sumGroups, o.sumsDateColumn || j.sumDates,
            o.sumsReferenceColumn || j.sumReferences};
}

std::optional<std::string> needsCsv(const CliOptions& o) {
    const std::pair<const char*, bool> columns[] = {
        {"--label-column", o.labelColumn.has_value()},
        {"--group-column", o.groupColumn.has_value()},
        {"--date-column", o.dateColumn.has_value()},
        {"--sums-label-column", o.sumsLabelColumn.has_value()},
        {"--sums-group-column", o.sumsGroupColumn.has_value()},
        {"--sums-date-column", o.sumsDateColumn.has_value()},
        {"--sums-reference-column", o.sumsReferenceColumn.has_value()},
    };
    // A file's content may make it a spreadsheet or a statement, whose
    // columns are read as a CSV text's are (a text of one amount a line is
    // refused when it is read).
    const bool sumsFromCsv = o.sumsColumn || o.sumsInput;
    const bool amountsHaveColumns = o.readsCsv() || o.mayReadTable();
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        if (!columns[i].second) continue;
        const bool sums = i >= 3;
        if (!amountsHaveColumns && !(sums && o.sumsInput)) return named(columns[i].first) + " needs \"--csv\"";
        if (i >= 3 && !o.statement()) return named(columns[i].first) + " is for several sums";
        if (i >= 3 && !sumsFromCsv) {
            return named(columns[i].first) + " needs the sums in a CSV text (\"--sums-column\")";
        }
    }
    return std::nullopt;
}

std::optional<std::string> partners(const CliOptions& o, const Kinds& k) {
    if (o.statement()) {
        if (o.group) return std::string("\"--group\" is for one sum; several sums take \"--sums-group-column\"");
        if (k.amountGroups && !k.sumGroups) return std::string("\"--group-column\" needs \"--sums-group-column\"");
        if (k.sumGroups && !k.amountGroups) return std::string("\"--sums-group-column\" needs \"--group-column\"");
        if (k.amountDates && !k.sumDates) return std::string("\"--date-column\" needs \"--sums-date-column\"");
        if (k.sumDates && !k.amountDates) return std::string("\"--sums-date-column\" needs \"--date-column\"");
        if (k.sumReferences && !k.amountLabels) {
            return std::string("\"--sums-reference-column\" needs the amounts' labels (\"--label-column\")");
        }
        if (k.sumReferences && o.binaryOnly) {
            return std::string("\"--binary-only\" and \"--sums-reference-column\" cannot be given together: the "
                               "amounts a reference names are joined by their exact totals");
        }
    } else {
        if (k.amountGroups && !o.group) return std::string("\"--group-column\" needs \"--group\" with one sum");
        if (o.group && !k.amountGroups) return std::string("\"--group\" needs \"--group-column\"");
        if (k.amountDates) return std::string("\"--date-column\" is for several sums");
        if (o.prefer) return std::string("\"--prefer\" is for several sums");
    }
    const char* withoutDates = o.days ? "--days" : o.dateFormat ? "--date-format" : nullptr;
    if (!withoutDates && o.prefer == "oldest") withoutDates = "--prefer=oldest";
    if (withoutDates && !(k.amountDates && k.sumDates)) {
        return named(withoutDates) + " needs the dates (\"--date-column\" and \"--sums-date-column\")";
    }
    return std::nullopt;
}

}  // namespace

RowCells BesideColumns::cellsOf(const std::vector<std::string>& beside) const {
    return {cellAt(beside, label), cellAt(beside, group), cellAt(beside, date), cellAt(beside, reference)};
}

BesideColumns amountColumns(const CliOptions& options) {
    BesideColumns b;
    add(b, b.label, options.labelColumn);
    add(b, b.group, options.groupColumn);
    add(b, b.date, options.dateColumn);
    return b;
}

BesideColumns sumColumns(const CliOptions& options) {
    BesideColumns b;
    add(b, b.label, options.sumsLabelColumn);
    add(b, b.group, options.sumsGroupColumn);
    add(b, b.date, options.sumsDateColumn);
    add(b, b.reference, options.sumsReferenceColumn);
    return b;
}

std::optional<std::string> rowColumnsMistake(const CliOptions& options) {
    if (auto mistake = needsCsv(options)) return mistake;
    return partners(options, kindsOf(options));
}

statement::DateOrder dateOrderOf(const CliOptions& options) {
    if (!options.dateFormat) return statement::DateOrder::Unset;
    return statement::dateOrderNamed(*options.dateFormat).value_or(statement::DateOrder::Unset);
}

std::string datePlace(const BesideColumns& columns) {
    if (columns.date < 0) return "";
    const std::string& shown = columns.shown[static_cast<std::size_t>(columns.date)];
    return "column " + (parseMaxMatches(shown) ? shown : quotedText(shown));
}

std::optional<std::string> dateProblem(const std::string& place, const std::string& date,
                                       const CliOptions& options) {
    if (isEmptyCell(date)) return place + " is empty: no date";
    const statement::DateOrder order = dateOrderOf(options);
    if (statement::dayNumberOf(date, order)) return std::nullopt;
    return place + ": " + quotedText(date) + " " + statement::whyNoDate(date, order);
}

namespace {

std::string textAt(const std::optional<std::vector<std::string>>& list, std::size_t index) {
    return list && index < list->size() ? (*list)[index] : "";
}

}  // namespace

RowCells jobAmountCells(const CliOptions& options, std::size_t index) {
    const JobCells& j = options.jobCells;
    return {textAt(j.labels, index), textAt(j.groups, index), textAt(j.dates, index), ""};
}

RowCells jobSumCells(const CliOptions& options, std::size_t index) {
    const JobCells& j = options.jobCells;
    return {textAt(j.sumLabels, index), textAt(j.sumGroups, index), textAt(j.sumDates, index),
            textAt(j.sumReferences, index)};
}

bool keptByGroup(const CliOptions& options, const RowCells& cells) {
    return !options.group || statement::sameGroup(cells.group, *options.group);
}

statement::Narrowing narrowingOf(const CliOptions& options) {
    const Kinds k = kindsOf(options);
    statement::Narrowing n;
    n.byGroup = k.amountGroups && k.sumGroups;
    n.byDate = k.amountDates && k.sumDates;
    if (options.days) n.days = static_cast<std::int32_t>(std::min<std::int64_t>(*options.days, 1'000'000));
    n.byReference = k.sumReferences && k.amountLabels;
    return n;
}

statement::Preference preferenceOf(const CliOptions& options) {
    if (options.prefer == "fewest") return statement::Preference::Fewest;
    if (options.prefer == "oldest") return statement::Preference::Oldest;
    return statement::Preference::Run;
}

statement::AmountFacts amountFactsOf(const RowCells& cells, const CliOptions& options) {
    statement::AmountFacts facts;
    facts.label = cells.label;
    facts.group = cells.group;
    if (!isEmptyCell(cells.date)) {
        if (auto day = statement::dayNumberOf(cells.date, dateOrderOf(options))) facts.day = *day;
    }
    return facts;
}

statement::SumFacts sumFactsOf(const RowCells& cells, const CliOptions& options) {
    statement::SumFacts facts;
    facts.label = cells.label;
    facts.group = cells.group;
    facts.reference = cells.reference;
    if (!isEmptyCell(cells.date)) {
        if (auto day = statement::dayNumberOf(cells.date, dateOrderOf(options))) facts.day = *day;
    }
    return facts;
}

}  // namespace quorvane::cli
