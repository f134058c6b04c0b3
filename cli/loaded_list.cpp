#include "cli/loaded_list.h"

#include <optional>

#include "amount/errors.h"
#include "amount/text.h"

namespace quorvane::cli {
namespace {

// The exact value of a text parseAmount took: both read the same grammar.
ExactDecimal exactOf(const std::string& text) {
    std::optional<ExactDecimal> exact = exactDecimalOf(text);
    if (!exact) throw ConversionError(text);
    return *exact;
}

}  // namespace

LoadedList loadList(TerminalWindow& window) {
    LoadedList loaded;
    Real48 total;
    window.setCaption(Caption::PossTot, formatAmount(total));
    for (int i = 0; i < window.numbersCount(); ++i) {
        const std::string text = window.numbersText(i);
        window.numbersSelect(i);
        loaded.stored.push_back(parseAmount(text));
        total = total + loaded.stored.back();
        window.setCaption(Caption::PossTot, formatAmount(total));
        loaded.exact.push_back(exactOf(text));
    }
    loaded.total = formatAmount(total);
    window.setCaption(Caption::Label4, "");
    const std::string varianceText = window.editText(EditField::VaryEdit);
    const std::string sumText = window.editText(EditField::SumStr);
    loaded.variance = parseAmount(varianceText);
    loaded.target = parseAmount(sumText);
    loaded.exactVariance = exactOf(varianceText);
    loaded.exactTarget = exactOf(sumText);
    return loaded;
}

}  // namespace quorvane::cli
