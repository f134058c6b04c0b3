#include "cli/loaded_list.h"

#include "amount/text.h"

namespace quorvane::cli {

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
        loaded.exact.push_back(exactDecimalOrThrow(text));
    }
    loaded.total = formatAmount(total);
    window.setCaption(Caption::Label4, "");
    const std::string varianceText = window.editText(EditField::VaryEdit);
    const std::string sumText = window.editText(EditField::SumStr);
    loaded.variance = parseAmount(varianceText);
    loaded.target = parseAmount(sumText);
    loaded.exactVariance = exactDecimalOrThrow(varianceText);
    loaded.exactTarget = exactDecimalOrThrow(sumText);
    return loaded;
}

}  // namespace quorvane::cli
