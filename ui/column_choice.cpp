#include "ui/column_choice.h"

#include <QDialogButtonBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/fonts.h"
#include "ui/palette.h"

namespace quorvane::ui {

namespace {

constexpr int kShownColumns = 8;

}  // namespace

QString columnLine(const PastedColumn& column) { return QString::fromStdString(ColumnLine(column)); }

ColumnChoice::ColumnChoice(const std::vector<PastedColumn>& columns, int preselected, QWidget* owner)
    : QDialog(owner, boxWindowFlags() | Qt::MSWindowsFixedSizeDialogHint),
      placement_(*this, WindowPlacement::Centre::OnEveryShow, WindowPlacement::Minimise::Refused) {
    setObjectName(QStringLiteral("ColumnChoice"));
    setWindowTitle(QString::fromLatin1(kColumnChoiceCaption));
    setModal(true);
    setFont(arial(12));
    useWindowPalette(*this);

    Question = new QLabel(QString::fromLatin1(kColumnChoiceQuestion), this);
    Question->setObjectName(QStringLiteral("Question"));
    setAccessibleDescription(Question->text());
    Columns = new QListWidget(this);
    Columns->setObjectName(QStringLiteral("Columns"));
    Columns->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const PastedColumn& column : columns) Columns->addItem(columnLine(column));
    Columns->setCurrentRow(preselected);
    // As many lines as there are columns, up to eight, each shown whole up
    // to a width of 520 pixels (a line can be long: its first cells).
    Columns->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Columns->setTextElideMode(Qt::ElideRight);
    Columns->ensurePolished();
    const int lines = std::min(static_cast<int>(columns.size()), kShownColumns);
    const int frame = 2 * Columns->frameWidth();
    Columns->setFixedHeight(Columns->sizeHintForRow(0) * lines + frame);
    const int scrollBar = static_cast<int>(columns.size()) > kShownColumns
                              ? Columns->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Columns)
                              : 0;
    Columns->setFixedWidth(std::clamp(Columns->sizeHintForColumn(0) + frame + scrollBar + 8, 260, 520));

    auto* buttons = new QDialogButtonBox(this);
    AddButton = buttons->addButton(QStringLiteral("&Add"), QDialogButtonBox::AcceptRole);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    AddButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Columns, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Question);
    layout->addWidget(Columns);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Columns->setFocus();
}

void ColumnChoice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placement_.shown();
}

std::optional<int> chooseColumn(const PasteShape& shape, QWidget* owner) {
    ColumnChoice box(shape.columns, shape.preselected, owner);
    if (box.exec() != QDialog::Accepted || box.Columns->currentRow() < 0) return std::nullopt;
    return shape.columns[static_cast<std::size_t>(box.Columns->currentRow())].column;
}

}  // namespace quorvane::ui
