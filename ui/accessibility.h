#pragma once
// What the window gives a screen reader through Qt's accessibility: the
// names the page gives its controls too ("amount", "Sum", "Variance +/-",
// "numbers", "Success combination"), the gauge as a progress bar named
// "complete" with its percentage as its value, and each message box
// described by its text. Qt 6.4 has no live regions: Label4 and the result
// list announce themselves through the name and row events Qt sends anyway.

#include <QAccessibleWidget>

namespace quorvane::ui {

class Gauge;
class TForm1;

// Gauge1 as a progress bar: its value is the shown percentage, 0 to 100.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(Gauge& gauge);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}  // the run sets it, never the user
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    Gauge& gauge_;
};

// Installs the gauge's interface with Qt (once) and names the window's controls.
void nameForScreenReaders(TForm1& form);

}  // namespace quorvane::ui
