#include "core/state.h"

namespace quorvane {

ReconcileState& programState() {
    // Created zeroed on first use and kept until the program ends.
    static ReconcileState state;
    return state;
}

}  // namespace quorvane
