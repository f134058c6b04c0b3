#pragma once
// Files dropped on the numbers list or on Edit1. Nothing is read before the
// drop; the file is then read by the readers quorvane-cli uses (CSV by its
// CSV reader, xlsx and ods workbooks and bank statements by readers/, a text
// of one amount a line, or of tab-separated cells, as it is) and its rows
// reach the list as a paste does (core/dropped_file.h).

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace quorvane::ui {

// What a dropped file's reading gives: its rows as the text of a paste, or
// why it cannot be read.
struct DroppedRows {
    std::string text;
    std::string problem;
};

// Reads the file at `path`:
//   "ledger.csv" holding "Invoice,Amount\nINV-1001,\"$1,337.30\"\n" -> "Invoice\tAmount\nINV-1001\t$1,337.30\n"
//   "ledger.xlsx" -> its first sheet's rows, number cells in the regional decimal separator
//   a bank statement -> the header "amount", "date", ... and a row an entry
DroppedRows readDroppedFile(const QString& path);

// Takes the drops of files on `target` (and lives as its child): `dropped`
// gets the first local file's path. Other drops (a dragged text) are the
// target's own business.
class FileDrop : public QObject {
    Q_OBJECT
public:
    FileDrop(QWidget& target, std::function<void(const QString& path)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& target_;
    std::function<void(const QString& path)> dropped_;
};

}  // namespace quorvane::ui
