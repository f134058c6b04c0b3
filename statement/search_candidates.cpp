#include "statement/search_candidates.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "core/engine.h"
#include "core/match.h"
#include "core/number_list.h"
#include "core/search.h"
#include "core/state.h"
#include "core/window.h"

namespace quorvane::statement {
namespace {

// The window of one candidate run: it holds the controls in memory, lists
// nothing, and at each continue question takes the match's entries from the
// selection flags (the match report has just listed them), answering Yes
// until `most` are taken.
class ListingWindow : public WindowOperations {
public:
    ListingWindow(const ReconcileState& state, std::int64_t most) : state_(state), most_(most) {}

    std::string editText(EditField field) const override { return edits_[static_cast<std::size_t>(field)]; }
    void setEditText(EditField field, const std::string& text) override {
        edits_[static_cast<std::size_t>(field)] = text;
    }
    void focusEdit1() override {}
    void setCaption(Caption, const std::string&) override {}
    void numbersAppend(const std::string& text) override { numbers_.push_back(text); }
    void numbersRemove(int index) override { numbers_.erase(numbers_.begin() + index); }
    void numbersClear() override { numbers_.clear(); }
    int numbersCount() const override { return static_cast<int>(numbers_.size()); }
    std::string numbersText(int index) const override { return numbers_[static_cast<std::size_t>(index)]; }
    int numbersSelected() const override { return selected_; }
    void numbersSelect(int index) override { selected_ = index; }
    void resultsAppend(const std::string&) override {}
    void resultsClear() override {}
    void setGaugeMax(int maximum) override { gaugeMax_ = maximum; }
    int gaugeMax() const override { return gaugeMax_; }
    void setGaugeProgress(int) override {}
    void showInformation(const std::string& text) override { information_.push_back(text); }
    Answer confirm(const std::string&) override {
        taken_.push_back(MatchedEntries(state_));
        return static_cast<std::int64_t>(taken_.size()) >= most_ ? Answer::No : Answer::Yes;
    }
    void processEvents() override {}

    std::vector<Combination> taken() && { return std::move(taken_); }
    const std::vector<std::string>& information() const { return information_; }

private:
    const ReconcileState& state_;
    std::int64_t most_;
    std::array<std::string, 3> edits_;
    std::vector<std::string> numbers_;
    int selected_ = -1;
    int gaugeMax_ = 100;
    std::vector<std::string> information_;
    std::vector<Combination> taken_;
};

// The run of the Run button over a fresh state, with SearchFast as its loop:
// the same matches in the same order as the window lists them. Where the
// engine offers a resumable listing over a plain list of amounts, this
// function becomes a loop over its first `most` matches; nothing else of the
// statement matcher depends on how the candidates are found.
std::vector<Combination> candidatesOf(const SearchInput& input, int sum, std::int64_t most) {
    if (input.amounts.size() > static_cast<std::size_t>(kLongestList)) {
        throw std::invalid_argument("the search takes at most 40 amounts");
    }
    auto state = std::make_unique<ReconcileState>();
    ListingWindow window(*state, std::max<std::int64_t>(1, most));
    ClearBtnClick(*state, window);
    state->EntryLimit = kLongestList;
    std::tie(state->LeastItems, state->MostItems) = input.items;
    for (const std::string& amount : input.amounts) {
        window.setEditText(EditField::Edit1, amount);
        AddEntry(*state, window);
    }
    window.setEditText(EditField::SumStr, input.sums.at(static_cast<std::size_t>(sum)));
    window.setEditText(EditField::VaryEdit, input.variance);
    run1Click(*state, window, &SearchFast);
    if (!window.information().empty()) throw std::invalid_argument(window.information().front());
    return std::move(window).taken();
}

}  // namespace

CandidateSource searchCandidates(SearchInput input) {
    auto shared = std::make_shared<const SearchInput>(std::move(input));
    return [shared](int sum, std::int64_t most) { return candidatesOf(*shared, sum, most); };
}

}  // namespace quorvane::statement
