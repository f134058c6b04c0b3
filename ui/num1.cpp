#include "ui/num1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "amount/text.h"
#include "core/dropped_file.h"
#include "core/match.h"
#include "core/number_list.h"
#include "core/paste.h"
#include "core/engine.h"
#include "core/search.h"
#include "ui/about.h"
#include "ui/accessibility.h"
#include "ui/amount_paste.h"
#include "ui/captions.h"
#include "ui/column_choice.h"
#include "ui/error_handler.h"
#include "ui/file_drop.h"
#include "ui/fonts.h"
#include "ui/form_operations.h"
#include "ui/list_copy.h"
#include "ui/match_marks.h"
#include "ui/message_boxes.h"
#include "ui/palette.h"
#include "ui/pictures.h"
#include "ui/print_form.h"

namespace quorvane::ui {

namespace {

const QColor kLime(0x00, 0xFF, 0x00);
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

// List lines 15 pixels high, whatever the style would make of them.
class FixedLineHeight : public QStyledItemDelegate {
public:
    FixedLineHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& caption, QRect geometry) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    label->setMargin(0);
    label->setIndent(0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitCaption(*label);
    return label;
}

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& caption, QRect geometry, int pixelSize) {
    QLabel* label = makeLabel(parent, objectName, caption, geometry);
    label->setFont(arial(pixelSize));
    fitCaption(*label);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* objectName, QRect geometry, const QColor& background, QFont font) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setGeometry(geometry);
    edit->setFont(font);
    QPalette palette = windowPalette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, Qt::black);
    keepPalette(*edit, palette);
    return edit;
}

// A push button that Enter clicks while it has the focus, as Space does.
QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setGeometry(geometry);
    button->setAutoDefault(true);
    return button;
}

QListWidget* makeList(QWidget* parent, const char* objectName, QRect geometry) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setGeometry(geometry);
    list->setFont(arial(12));
    list->setItemDelegate(new FixedLineHeight(15, list));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFocusPolicy(Qt::ClickFocus);  // not reached by Tab
    // A long entry is cut at the list's edge, never shortened to "1000000000…".
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

}  // namespace

int virtualKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Backspace: return 8;
        default: break;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    return 0;
}

TForm1::TForm1(ReconcileState& state, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      operations_(std::make_unique<FormOperations>(*this)),
      placement_(*this, WindowPlacement::Centre::OnFirstShow, WindowPlacement::Minimise::Allowed) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kFormCaption));
    setWindowIcon(applicationIcon());
    setFont(arial(12));
    useWindowPalette(*this);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setAutoFillBackground(true);
    client_->installEventFilter(this);
    setCentralWidget(client_);

    buildControls();
    buildMenu();
    setTabOrder();
    bindEvents();
    addListCommands();
    nameForScreenReaders(*this);
    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());

    ClearBtn->setFocus();  // the first tab stop has the focus when the window opens

    // The creation handler: the window opens in the reset state.
    ClearBtnClick();
}

TForm1::~TForm1() = default;

void TForm1::buildControls() {
    QWidget* c = client_;
    Label1 = makeLabel(c, "Label1", QStringLiteral("numbers"), {91, 41, 50, 16}, 13);
    Label2 = makeLabel(c, "Label2", QStringLiteral("Success combination"), {208, 41, 125, 16}, 13);
    Label4 = makeLabel(c, "Label4", QStringLiteral("-"), {327, 168, 4, 15});
    Label5 = makeLabel(c, "Label5", QStringLiteral("Variance +/-"), {324, 321, 64, 15});
    Label6 = makeLabel(c, "Label6", QStringLiteral("Total"), {5, 321, 26, 15});
    PossTot = makeLabel(c, "PossTot", QStringLiteral("0"), {36, 320, 7, 15});
    Label7 = makeLabel(c, "Label7", QStringLiteral("Total"), {183, 321, 26, 15});
    CombTot = makeLabel(c, "CombTot", QString(), {216, 321, 3, 15}, 12);

    Gauge1 = new Gauge(c);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(160, 96, 33, 197);

    Label8 = makeLabel(c, "Label8", QStringLiteral("complete"), {152, 296, 43, 14}, 11);
    NumofNum = makeLabel(c, "NumofNum", QString(), {32, 44, 3, 15});
    CombLabel = makeLabel(c, "CombLabel", QStringLiteral("0"), {84, 344, 7, 15});
    Label9 = makeLabel(c, "Label9", QStringLiteral("Combination:"), {4, 344, 74, 15});

    StopSpeedButton1 = new QToolButton(c);
    StopSpeedButton1->setObjectName(QStringLiteral("StopSpeedButton1"));
    StopSpeedButton1->setGeometry(328, 112, 93, 33);
    StopSpeedButton1->setText(QStringLiteral("&Stop"));
    StopSpeedButton1->setIcon(stopPicture());
    StopSpeedButton1->setIconSize({18, 18});
    StopSpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    StopSpeedButton1->setFocusPolicy(Qt::NoFocus);

    Label10 = makeLabel(c, "Label10", QStringLiteral("Predicted Combinations:"), {184, 344, 136, 15});
    Label10->hide();
    TotCombLabel = makeLabel(c, "TotCombLabel", QStringLiteral("0"), {324, 344, 7, 15});
    TotCombLabel->hide();

    ClearBtn = makeButton(c, "ClearBtn", QStringLiteral("&Clear"), {147, 67, 58, 26});
    ClearBtn->setToolTip(QStringLiteral("reset values"));

    ListBox1 = makeList(c, "ListBox1", {35, 64, 102, 249});
    ListBox2 = makeList(c, "ListBox2", {216, 64, 97, 249});

    VaryEdit = makeEdit(c, "VaryEdit", {397, 317, 37, 23}, kYellow, arial(12, true));
    new AmountPaste(*VaryEdit);

    Run1 = makeButton(c, "Run1", QStringLiteral("&Run"), {328, 67, 93, 35});
    Run1->setFont(arial(19));
    QPalette runPalette = windowPalette();
    runPalette.setColor(QPalette::ButtonText, kBlue);
    keepPalette(*Run1, runPalette);
    Run1->setToolTip(QStringLiteral("Run number combination"));
    Run1->setIcon(runPicture());
    Run1->setIconSize({20, 20});

    buildPanel();
}

void TForm1::buildPanel() {
    Panel1 = new QFrame(client_);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, kClientWidth, 37);

    Label3 = makeLabel(Panel1, "Label3", QStringLiteral("Sum"), {259, 11, 32, 18}, 16);
    Edit1 = makeEdit(Panel1, "Edit1", {8, 8, 105, 23}, kLime, arial(12));
    // Installed before the key-down binding, so Edit1KeyDown still sees the paste keys first.
    Edit1->setMaxLength(kEdit1MaxLength);
    new AmountPaste(*Edit1, [this](std::string_view text, const PasteShape& shape) { pasteAmounts(text, shape); });
    Edit1->installEventFilter(this);
    AddBtn = makeButton(Panel1, "AddBtn", QStringLiteral("&Add"), {120, 8, 53, 21});
    AddBtn->setFont(arial(11));
    AddBtn->setToolTip(QStringLiteral("add to possible numbers"));
    SumStr = makeEdit(Panel1, "SumStr", {300, 8, 133, 25}, kAqua, arial(15));
    new AmountPaste(*SumStr);
    DelNumBut = makeButton(Panel1, "DelNumBut", QStringLiteral("&Delete"), {180, 8, 53, 21});
    DelNumBut->setFont(arial(11));
}

void TForm1::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    PrintForm1 = File1->addAction(QStringLiteral("Print Form"));
    PrintForm1->setObjectName(QStringLiteral("PrintForm1"));
    Exit1 = File1->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = Help1->addAction(QStringLiteral("Abo&ut"));
    About1->setObjectName(QStringLiteral("About1"));
    // The menus open as windows of their own, which take no colours from the
    // window unless given them.
    useWindowPalette(*File1);
    useWindowPalette(*Help1);
}

void TForm1::setTabOrder() {
    // The lists are no tab stops and the Stop button takes no focus: Tab runs
    // Clear, Variance, Run, then the panel's Edit1, Add, Sum and Delete.
    QWidget* chain[] = {ClearBtn, VaryEdit, Run1, Edit1, AddBtn, SumStr, DelNumBut};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TForm1::bindEvents() {
    connect(ClearBtn, &QPushButton::clicked, this, &TForm1::ClearBtnClick);
    connect(AddBtn, &QPushButton::clicked, this, &TForm1::AddBtnClick);
    connect(DelNumBut, &QPushButton::clicked, this, &TForm1::DelNumButClick);
    connect(Run1, &QPushButton::clicked, this, &TForm1::run1Click);
    connect(StopSpeedButton1, &QToolButton::clicked, this, &TForm1::StopSpeedButton1Click);
    connect(PrintForm1, &QAction::triggered, this, &TForm1::PrintForm1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
}

void TForm1::addListCommands() {
    // The numbers list copies its entries as typed, the selected one alone if
    // there is one; the result list copies whole matches: the one holding the
    // selected line, or every one.
    new ListCopy(*ListBox1, CopyTakes::SelectedOrAll);
    new ListCopy(*ListBox2, CopyTakes::SelectedMatchOrAll, QString::fromLatin1(kMatchSeparator));
    showMatchMarks(*ListBox1);
    const auto drop = [this](const QString& path) { dropFile(path); };
    new FileDrop(*ListBox1->viewport(), drop);
    new FileDrop(*Edit1, drop);
}

// ---- Handlers ---------------------------------------------------------------

void TForm1::ClearBtnClick() {
    handleErrors(this, [this] { ::quorvane::ClearBtnClick(state_, *operations_); });
}

void TForm1::AddBtnClick() {
    handleErrors(this, [this] { ::quorvane::AddBtnClick(state_, *operations_); });
}

void TForm1::DelNumButClick() {
    handleErrors(this, [this] { ::quorvane::DelNumButClick(state_, *operations_); });
}

void TForm1::run1Click() {
    handleErrors(this, [this] { ::quorvane::run1Click(state_, *operations_); });
}

void TForm1::StopSpeedButton1Click() {
    handleErrors(this, [this] { ::quorvane::StopSpeedButton1Click(state_, *operations_); });
}

void TForm1::Edit1KeyDown(int key) {
    handleErrors(this, [this, key] { ::quorvane::Edit1KeyDown(state_, *operations_, key); });
}

void TForm1::pasteAmounts(std::string_view text, const PasteShape& shape) {
    PasteChoice choice;
    choice.wholeRow = shape.kind == PasteShape::Kind::Row;
    choice.column = shape.column;
    // During a run or after a match the first cell is refused anyway, with
    // its own message: no column is asked for then.
    if (shape.kind == PasteShape::Kind::Columns && !state_.RunInProgress && !state_.SuccessFound) {
        const std::optional<int> column = chooseColumn(shape, this);
        if (!column) return;  // cancelled: nothing is added
        choice.column = *column;
    }
    handleErrors(this, [this, text, choice] {
        const std::string summary = PasteSummary(PasteAmounts(state_, *operations_, text, choice));
        if (!summary.empty()) operations_->showInformation(summary);
    });
}

void TForm1::dropFile(const QString& path) {
    const DroppedRows read = readDroppedFile(path);
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (!read.problem.empty()) {
        operations_->showInformation(UnreadableFileMessage(name, read.problem));
        return;
    }
    PasteShape shape = ShapeOfPaste(read.text);
    if (shape.kind == PasteShape::Kind::Plain) {
        if (shape.plainText.empty()) {
            operations_->showInformation(UnreadableFileMessage(name, "it holds no cells"));
            return;
        }
        shape.kind = PasteShape::Kind::Column;  // a file of one amount: a column of one row
        shape.column = 0;
    }
    pasteAmounts(read.text, shape);
}

void TForm1::PrintForm1Click() {
    handleErrors(this, [this] { printForm(*client_); });
}

void TForm1::Exit1Click() { close(); }

void TForm1::About1Click() {
    if (aboutBox_ != nullptr) aboutBox_->exec();
}

// ---- Events -----------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // The handler sees the key first; the field still gets it afterwards.
        Edit1KeyDown(virtualKeyCode(static_cast<QKeyEvent*>(event)->key()));
    } else if (watched == client_ && event->type() == QEvent::Resize) {
        Panel1->resize(client_->width(), Panel1->height());  // docked along the top
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    // The regional settings changed: amounts read and written from now on use
    // the decimal separator they name.
    if (event->type() == QEvent::LocaleChange) refreshDecimalSeparator();
    QMainWindow::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    placement_.shown();  // centred when first shown
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A search still going on would otherwise run on with no window to show it.
    if (state_.RunInProgress) state_.StopRequested = true;
    QMainWindow::closeEvent(event);
}

}  // namespace quorvane::ui
