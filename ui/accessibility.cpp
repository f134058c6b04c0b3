#include "ui/accessibility.h"

#include "ui/gauge.h"
#include "ui/num1.h"

namespace quorvane::ui {

namespace {

QAccessibleInterface* gaugeInterface(const QString& /*className*/, QObject* object) {
    // Asked for every object: only a Gauge is answered, whatever its class name says.
    if (auto* gauge = qobject_cast<Gauge*>(object)) return new GaugeAccessible(*gauge);
    return nullptr;
}

}  // namespace

GaugeAccessible::GaugeAccessible(Gauge& gauge) : QAccessibleWidget(&gauge, QAccessible::ProgressBar), gauge_(gauge) {}

QString GaugeAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return QString::number(gauge_.percentDone()) + QLatin1Char('%');
    return QAccessibleWidget::text(t);
}

void* GaugeAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant GaugeAccessible::currentValue() const { return gauge_.percentDone(); }

void nameForScreenReaders(TForm1& form) {
    static const bool installed = [] {
        QAccessible::installFactory(gaugeInterface);
        return true;
    }();
    (void)installed;
    form.Edit1->setAccessibleName(QStringLiteral("amount"));
    form.SumStr->setAccessibleName(QStringLiteral("Sum"));
    form.VaryEdit->setAccessibleName(QStringLiteral("Variance +/-"));
    form.ListBox1->setAccessibleName(QStringLiteral("numbers"));
    form.ListBox2->setAccessibleName(QStringLiteral("Success combination"));
    form.Gauge1->setAccessibleName(QStringLiteral("complete"));
}

}  // namespace quorvane::ui
