#include "tests/engine/problem_of_texts.h"

#include <cstdlib>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "engine/common/exact.h"

namespace quorvane::engine {

Problem problemOfTexts(const std::vector<std::string>& texts, const std::string& target, const std::string& variance,
                       EntryRange items, bool exact) {
    setDecimalSeparator(".");
    Problem problem;
    std::vector<ExactDecimal> exacts;
    for (const std::string& text : texts) {
        problem.entries.push_back(parseAmount(text).toWide());
        exacts.push_back(*exactDecimalOf(text));
    }
    problem.target = parseAmount(target).toWide();
    problem.variance = parseAmount(variance).toWide();
    problem.items = items;
    if (exact) problem.exact = toCommonUnit(exacts, *exactDecimalOf(target), *exactDecimalOf(variance));
    return problem;
}

std::string centsText(long cents) {
    std::string text = cents < 0 ? "-" : "";
    text += std::to_string(std::labs(cents) / 100);
    text += '.';
    const long rest = std::labs(cents) % 100;
    if (rest < 10) text += '0';
    text += std::to_string(rest);
    return text;
}

}  // namespace quorvane::engine
