#pragma once
// The operations the reconciliation logic performs on the main window's
// controls. The Qt window, the command-line front end and the tests' recording
// window each implement them; the logic never sees anything else of a window.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvane {

// The three edit fields.
enum class EditField { Edit1, SumStr, VaryEdit };

// The labels whose caption the logic writes.
enum class Caption { Label4, PossTot, CombTot, NumofNum, CombLabel, TotCombLabel };

// The answer of a confirmation box; Neither when it was closed by its close box.
enum class Answer { Yes, No, Neither };

// One match as the result list takes it: its value lines, in list order,
// before the "-----" that closes it, and CombTot's caption after it.
struct MatchLines {
    std::int64_t combination = 0;                 // K: entry i is in it when bit i is 1
    std::span<const std::string* const> values;   // the listed texts of its entries
    const std::string* total = nullptr;           // CombTot's new caption; none for the empty
                                                  // combination and for a window reading no totals
};

class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    // Edit fields.
    virtual std::string editText(EditField field) const = 0;
    virtual void setEditText(EditField field, const std::string& text) = 0;
    virtual void focusEdit1() = 0;

    // Label captions (write only).
    virtual void setCaption(Caption label, const std::string& text) = 0;

    // ListBox1, the numbers list; entries count from 0 at the top.
    virtual void numbersAppend(const std::string& text) = 0;
    virtual void numbersRemove(int index) = 0;
    virtual void numbersClear() = 0;
    virtual int numbersCount() const = 0;
    virtual std::string numbersText(int index) const = 0;
    virtual int numbersSelected() const = 0;  // -1 when none is selected
    virtual void numbersSelect(int index) = 0;
    // Marks the entries of the match being listed (indices from 0, ascending)
    // beside their texts, in place of the marks of the match before; neither
    // the texts nor the selection change, and emptying the list takes the
    // marks with it. A window that shows no marks keeps both defaults, and
    // the match report then spends nothing on them (a terminal lists
    // millions of matches).
    virtual bool showsMarks() const { return false; }
    virtual void numbersMark(const std::vector<int>& /*entries*/) {}

    // ListBox2, the result list.
    virtual void resultsAppend(const std::string& text) = 0;
    virtual void resultsClear() = 0;
    // A window that shows no caption while a match is being listed and whose
    // confirm and processEvents run no handler but Stop (a terminal, which
    // lists millions of matches) takes each match in one call: the value
    // lines, the "-----" and CombTot's caption at once, in place of a
    // resultsAppend per line and a caption write per addition. For it the
    // run also leaves the flags and digit texts of a match unbuilt until it
    // ends, since nothing reads them in between. Every other window keeps
    // both defaults and is shown each line and each caption as it comes.
    virtual bool takesWholeMatches() const { return false; }
    virtual void resultsAppendMatch(const MatchLines& /*match*/) {}
    // Such a window that reads no total before the run ends (a terminal
    // writing the plain lines) is given none: CombinationTotal and CombTot's
    // caption are then made once, for the last match, when the run ends.
    virtual bool readsMatchTotals() const { return true; }

    // Gauge1; the gauge holds its progress between 0 and its maximum.
    virtual void setGaugeMax(int maximum) = 0;
    virtual int gaugeMax() const = 0;
    virtual void setGaugeProgress(int progress) = 0;

    // Modal boxes: an information box with one OK button, and a confirmation
    // box with Yes and No.
    virtual void showInformation(const std::string& text) = 0;
    virtual Answer confirm(const std::string& question) = 0;

    // Handles every pending window event and returns; during a search this is
    // where Stop, Clear and the menu commands run.
    virtual void processEvents() = 0;
};

}  // namespace quorvane
