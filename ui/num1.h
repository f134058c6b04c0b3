#pragma once
// The main window, Form1: the numbers list, the result list, the gauge, the
// entry fields and buttons, and the menu. It builds the controls and binds
// every event to its handler in core; the window itself decides nothing about
// a reconciliation.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string_view>

#include "core/paste.h"
#include "core/state.h"
#include "ui/gauge.h"
#include "ui/window_frame.h"

namespace quorvane::ui {

class FormOperations;
class TAboutBox;

// The window's client area (without title bar, frame and menu bar) as laid out
// at 96 pixels per inch: the outer size 467 x 423 less a frame of 8 pixels on
// each side, a caption of 22 and a menu bar of 20. Panel1, docked along the
// top, spans the whole client width.
inline constexpr int kClientWidth = 451;
inline constexpr int kClientHeight = 365;

inline constexpr const char* kFormCaption = "Quorvane - Kelvaro";

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window over `state` and runs the creation handler (the
    // reset). The window is not shown.
    explicit TForm1(ReconcileState& state, QWidget* parent = nullptr);
    ~TForm1() override;

    // The box that Help, About shows.
    void setAboutBox(TAboutBox* aboutBox) { aboutBox_ = aboutBox; }

    // The client area: everything below the menu bar.
    QWidget* clientArea() const { return client_; }

    // ---- Controls ------------------------------------------------------------
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* PossTot = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* CombTot = nullptr;
    Gauge* Gauge1 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* NumofNum = nullptr;
    QLabel* CombLabel = nullptr;
    QLabel* Label9 = nullptr;
    QToolButton* StopSpeedButton1 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* TotCombLabel = nullptr;
    QPushButton* ClearBtn = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QLineEdit* VaryEdit = nullptr;
    QPushButton* Run1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* AddBtn = nullptr;
    QLineEdit* SumStr = nullptr;
    QPushButton* DelNumBut = nullptr;

    // ---- Menu ----------------------------------------------------------------
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* PrintForm1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;

public slots:
    void ClearBtnClick();
    void AddBtnClick();
    void DelNumButClick();
    void run1Click();
    void StopSpeedButton1Click();
    void PrintForm1Click();
    void Exit1Click();
    void About1Click();
    void Edit1KeyDown(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildPanel();
    void buildMenu();
    void setTabOrder();
    void bindEvents();
    void addListCommands();
    // A paste of several rows or cells into Edit1: the column to add is
    // asked for when the rows hold several, each cell is added as a typed
    // entry, and one information box lists the cells left out.
    void pasteAmounts(std::string_view text, const PasteShape& shape);
    // A file dropped on the numbers list or Edit1: read, then added as a
    // paste of its rows; a file that cannot be read gives one box saying why.
    void dropFile(const QString& path);

    ReconcileState& state_;
    std::unique_ptr<FormOperations> operations_;
    QWidget* client_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    WindowPlacement placement_;
};

// The Windows virtual-key code of a Qt key, for the key-down handler: Enter
// (either Return key) is 13, Escape 27, Tab 9, Backspace 8, a letter its
// capital's code, a digit its character code; other keys give 0.
int virtualKeyCode(int qtKey);

}  // namespace quorvane::ui
