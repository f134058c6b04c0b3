#pragma once
// The sorted tables of partial sums: their entries, and one step of building
// one, the sums so far and the same sums with one more entry merged into one
// sorted list in place.

#include <cstddef>
#include <cstdint>

namespace quorvane::engine {

// An entry of the sorted tables: a pattern (bit i: entry i of its half) and
// its sum. Packed to 12 bytes: the tables are the search's memory, and every
// fresh page of it is a fault (40 amounts: 2^20 entries a half, 12 MiB
// instead of 16). The sum is then not aligned for its type: read it by
// value, never bind a reference to it (std::min, std::max or a test's
// EXPECT_EQ would). A default entry is left unset: every entry of a table
// is written before it is read, and zeroing a table first took 5 % of a
// search over 40 amounts.
#pragma pack(push, 4)
template <class Sum>
struct SumEntry {
    SumEntry() {}
    SumEntry(Sum s, std::uint32_t p) : sum(s), pattern(p) {}
    Sum sum;
    std::uint32_t pattern;
};
#pragma pack(pop)
static_assert(sizeof(SumEntry<double>) == 12 && sizeof(SumEntry<std::int64_t>) == 12);

// data[0 .. count) is sorted by `.sum`; made(p) is p with the next entry
// added, non-decreasing in p.sum, so the made ones come out sorted in the
// same order. Afterwards data[0 .. 2 count) holds both, sorted, a made one
// after an old one of an equal sum. The merge runs from the back: with `old`
// old entries and `fresh` made ones still to place, the next place written,
// old + fresh - 1, lies above both the next old entry (old - 1) and the entry
// the next made one comes from (fresh - 1), or on that one once the old ones
// are all placed, and it is read before it is written.
// The pick is a branch: the lists interleave in long runs, and a select by
// masks (no branch to mispredict, but every load waiting on the last
// comparison) made a search over 40 amounts take 60 % longer (41 to 65 ms).
//   sums 0, 10 with the entry 5: 0, 5, 10, 15;  0, 5 with 5: 0, 5, 5, 10
template <class Entry, class Made>
void mergeWithMade(Entry* data, std::size_t count, Made made) {
    std::size_t old = count;
    std::size_t fresh = count;
    // The next made one is made once, when its turn comes: for the split's
    // table each is a stored addition, and about half the steps place an
    // old one.
    Entry next = made(data[fresh - 1]);
    while (old > 0) {
        const Entry last = data[old - 1];
        if (last.sum > next.sum) {
            data[old + fresh - 1] = last;
            --old;
        } else {
            data[old + fresh - 1] = next;
            if (--fresh == 0) return;  // the old ones left are already in place
            next = made(data[fresh - 1]);
        }
    }
    data[fresh - 1] = next;  // made from the very place it goes to
    for (--fresh; fresh > 0; --fresh) data[fresh - 1] = made(data[fresh - 1]);
}

}  // namespace quorvane::engine
