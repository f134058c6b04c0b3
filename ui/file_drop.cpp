#include "ui/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "core/dropped_file.h"
#ifdef QUORVANE_WINDOW_READS_CSV
#include "cli/byte_source.h"
#include "cli/csv_reader.h"
#include "cli/csv_table.h"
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

std::string readByOthers(DroppedKind kind) {
    return DroppedKindName(kind) + ", which quorvane-cli reads (this window reads CSV and text files); "
                                   "or copy its cells and paste them here";
}

DroppedRows readCsv([[maybe_unused]] const std::string& bytes, [[maybe_unused]] const QString& path) {
#ifdef QUORVANE_WINDOW_READS_CSV
    try {
        const std::string name = QStringLiteral("\"%1\"").arg(path).toStdString();  // as the reader's messages name it
        return {RowsAsPasteText(cli::readCsvTable(bytes, name).rows), {}};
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
        case DroppedKind::Statement: return {{}, readByOthers(kind)};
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
