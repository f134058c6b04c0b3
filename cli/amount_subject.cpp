#include "cli/amount_subject.h"

#include <algorithm>

#include "amount/real48.h"
#include "amount/text.h"
#include "cli/messages.h"
#include "cli/terminal_text.h"

namespace quorvane::cli {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The run's readings replayed: the same conversions and additions in the
// same order fail at the same place, so the first that fails here is the
// one that ended the run.
std::string amountErrorSubject(const WindowOperations& window, const std::vector<SourceAmount>& added,
                               const std::optional<std::string>& sumGiven,
                               const std::optional<std::string>& varianceGiven) {
    const auto fails = [](auto&& reading) {
        try {
            reading();
        } catch (const AmountError&) {
            return true;
        }
        return false;
    };
    const auto named = [](const std::string& where, const std::string& text) {
        return where + " " + quoted(shortened(text, kShownTextLength));
    };
    Real48 total;
    const std::size_t count = std::min(added.size(), static_cast<std::size_t>(window.numbersCount()));
    for (std::size_t i = 0; i < count; ++i) {
        Real48 value;
        if (fails([&] { value = parseAmount(window.numbersText(static_cast<int>(i))); })) {
            return named(added[i].where, added[i].text);
        }
        if (fails([&] { total = total + value; })) {
            return "the total of the amounts up to " + named(added[i].where, added[i].text);
        }
    }
    const std::string variance = window.editText(EditField::VaryEdit);
    if (fails([&] { (void)parseAmount(variance); })) return named("--variance", varianceGiven.value_or(variance));
    const std::string sum = window.editText(EditField::SumStr);
    if (fails([&] { (void)parseAmount(sum); })) return named("--sum", sumGiven.value_or(sum));
    return "the total of a combination, or its difference from the sum";
}

std::optional<std::string> unreadableAmount(const WindowOperations& window, const std::vector<SourceAmount>& added) {
    const std::size_t count = std::min(added.size(), static_cast<std::size_t>(window.numbersCount()));
    for (std::size_t i = 0; i < count; ++i) {
        try {
            (void)parseAmount(window.numbersText(static_cast<int>(i)));
        } catch (const AmountError& error) {
            std::string message = added[i].where + " " + quoted(shortened(added[i].text, kShownTextLength)) + ": " +
                                  shownMessage(error);
            if (auto hint = separatorHint(error)) message += "; " + *hint;
            return message;
        }
    }
    return std::nullopt;
}

std::optional<std::string> separatorHint(const AmountError& error) {
    const auto* conversion = dynamic_cast<const ConversionError*>(&error);
    if (!conversion) return std::nullopt;
    const std::string inForce = decimalSeparator();
    const std::string other = inForce == "," ? "." : ",";
    std::string text = conversion->text();
    std::size_t at = text.find(other);
    if (at == std::string::npos || text.find(other, at + 1) != std::string::npos) return std::nullopt;
    std::string withOther = text;
    withOther.replace(at, other.size(), inForce);
    try {
        (void)parseWide(withOther);
    } catch (const AmountError&) {
        return std::nullopt;
    }
    return "the decimal separator in force is " + quoted(inForce) + "; with --decimal=" + other + " " +
           quoted(text) + " is read as a number";
}

}  // namespace quorvane::cli
