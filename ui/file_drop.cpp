#include "ui/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/dropped_file.h"
#ifdef QUORVANE_WINDOW_READS_FILES
#include "amount/text.h"
#include "cli/byte_source.h"
#include "cli/csv_reader.h"
#include "cli/csv_table.h"
#include "cli/total_rows.h"
#include "readers/file_kind.h"
#include "readers/read_table.h"
#endif

namespace quorvane::ui {

namespace {

// The first local file a drag carries, or "".
QString localFileOf(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

#ifndef QUORVANE_WINDOW_READS_FILES
std::string readByOthers(DroppedKind kind) {
    return DroppedKindName(kind) + ", which quorvane-cli reads (this window reads text files); "
                                   "or copy its cells and paste them here";
}
#endif

#ifdef QUORVANE_WINDOW_READS_FILES
// A number cell of a spreadsheet or a statement's amount, written with "."
// whatever the regional settings, in the regional separator the list reads.
std::string inRegionalSeparator(std::string cell) {
    const std::size_t point = cell.find('.');
    if (point != std::string::npos && decimalSeparator() != ".") cell.replace(point, 1, decimalSeparator());
    return cell;
}
#endif

#ifdef QUORVANE_WINDOW_READS_FILES
// The rows of a file's table as the list takes them: a title above the
// table (leading rows of one cell where later rows hold more) and the rows
// of totals and balances ("TOTAL", "Saldo", as quorvane-cli leaves them out)
// left out.
using Rows = std::vector<std::vector<std::string>>;
std::size_t filled(const std::vector<std::string>& row) {
    return static_cast<std::size_t>(std::count_if(row.begin(), row.end(), [](const std::string& c) { return !cli::isEmptyCell(c); }));
}
Rows tableRows(Rows rows) {
    const bool wider = std::any_of(rows.begin(), rows.end(), [](const auto& row) { return filled(row) > 1; });
    std::size_t title = 0;
    while (wider && title < rows.size() && filled(rows[title]) <= 1) ++title;
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(title));
    std::erase_if(rows, [](const std::vector<std::string>& row) {
        return std::any_of(row.begin(), row.end(), [](const std::string& cell) { return cli::isTotalLabel(cell); });
    });
    return rows;
}
#endif

// A workbook or a bank statement, by the readers of quorvane-cli: its
// header (a statement's columns) and its rows.
DroppedRows readTable([[maybe_unused]] const std::string& bytes, DroppedKind kind) {
#ifdef QUORVANE_WINDOW_READS_FILES
    const std::optional<readers::FileKind> fileKind = readers::recognisedKind(bytes);
    if (!fileKind || !readers::isTable(*fileKind)) return {{}, DroppedKindName(kind)};
    try {
        readers::Table table = readers::readTable(*fileKind, bytes);
        std::vector<std::vector<std::string>> rows;
        if (!table.header.empty()) rows.push_back(table.header);
        for (readers::TableRow& row : table.rows) {
            for (std::size_t i = 0; i < row.cells.size() && i < row.numeric.size(); ++i)
                if (row.numeric[i]) row.cells[i] = inRegionalSeparator(std::move(row.cells[i]));
            rows.push_back(std::move(row.cells));
        }
        return {RowsAsPasteText(tableRows(std::move(rows))), {}};
    } catch (const readers::TableError& error) {
        return {{}, error.what()};
    }
#else
    return {{}, readByOthers(kind)};
#endif
}

DroppedRows readCsv([[maybe_unused]] const std::string& bytes, [[maybe_unused]] const QString& path) {
#ifdef QUORVANE_WINDOW_READS_FILES
    try {
        const std::string name = QStringLiteral("\"%1\"").arg(path).toStdString();  // as the reader's messages name it
        return {RowsAsPasteText(tableRows(cli::readCsvTable(bytes, name).rows)), {}};
    } catch (const cli::CsvError& error) {
        return {{}, error.what()};
    } catch (const cli::ReadError& error) {
        return {{}, error.what()};
    }
#else
    return {{}, readByOthers(DroppedKind::Csv)};
#endif
}

}  // namespace

DroppedRows readDroppedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString().toStdString()};
    const QByteArray held = file.readAll();
    const std::string bytes(held.constData(), static_cast<std::size_t>(held.size()));
    switch (const DroppedKind kind = KindOfDropped(bytes)) {
        case DroppedKind::Text: {
            DroppedText text = TextOfDropped(bytes);
            return {std::move(text.text), std::move(text.problem)};
        }
        case DroppedKind::Csv: return readCsv(bytes, path);
        case DroppedKind::Binary: return {{}, DroppedKindName(kind)};
        case DroppedKind::Workbook:
        case DroppedKind::Statement: return readTable(bytes, kind);
    }
    return {};
}

FileDrop::FileDrop(QWidget& target, std::function<void(const QString& path)> dropped)
    : QObject(&target), target_(target), dropped_(std::move(dropped)) {
    target_.setAcceptDrops(true);
    target_.installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &target_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (localFileOf(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = localFileOf(drop->mimeData());
            if (path.isEmpty()) break;
            drop->acceptProposedAction();
            dropped_(path);
            return true;
        }
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvane::ui
