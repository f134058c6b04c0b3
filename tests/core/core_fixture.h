#pragma once
// A fresh state and recording window, reset as the main window is on creation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amount/text.h"
#include "core/number_list.h"
#include "core/engine.h"
#include "core/search.h"
#include "core/state.h"
#include "tests/support/recording_window.h"
#include "tests/support/row_name.h"

namespace quorvane {

using support::RecordingWindow;
using Texts = std::vector<std::string>;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearBtnClick(state, window);
        window.clearLog();
    }

    // Types each text into Edit1 and clicks Add, as the user does.
    void addEntries(const Texts& texts) {
        for (const std::string& text : texts) {
            window.userTypes(EditField::Edit1, text);
            AddBtnClick(state, window);
        }
    }

    // Types the target and the variance, then clicks Run.
    void runWith(const std::string& sum, const std::string& variance = "0") {
        window.userTypes(EditField::SumStr, sum);
        window.userTypes(EditField::VaryEdit, variance);
        run1Click(state, window);
    }

    std::string caption(Caption label) const { return window.caption(label); }

    ReconcileState state;
    RecordingWindow window;
};

// Sets the decimal separator for one test and puts "." back afterwards.
class SeparatorScope {
public:
    explicit SeparatorScope(std::string separator) { setDecimalSeparator(std::move(separator)); }
    ~SeparatorScope() { setDecimalSeparator("."); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;
};

// gtest prints a row's name in place of its index.
using testsupport::rowName;

}  // namespace quorvane
