#pragma once
// The memory a statement's candidates may take: every sum's candidates are
// held at once while the best assignment is searched, so --candidates=N is
// counted against a budget before any search, as the totals of the search
// past 40 amounts are, and a statement that could not be held is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::cli {

// What the candidates of a statement may take: 384 MiB, the budget of the
// reachable totals (with the amounts, texts and output the process stays
// within 512 MiB).
inline constexpr std::size_t kCandidateBudgetBytes = std::size_t{384} << 20;

// What one candidate of `most` amounts out of `amounts` may take at its
// worst: its list of entries (24 bytes, and 4 bytes an entry in a block of
// its own with 16 bytes of the allocator's), and in the assignment its row
// of one bit per amount in 8-byte words and its size (4 bytes).
//   30 amounts, most 30   -> 24 + 16 + 120 + 8 + 4 = 172
//   1000 amounts, most 1000 -> 24 + 16 + 4000 + 128 + 4 = 4172
std::size_t bytesPerCandidate(int amounts, int most);

// Why `sums` sums of `candidates` candidates each, over `amounts` amounts of
// which a combination holds at most `most`, cannot be held; nothing when
// they can. Fewer candidates than asked are counted where the list has fewer
// combinations (2^amounts - 1).
//   50 sums, 1000000 candidates, 1000 amounts, most 1000 ->
//     "the candidates of 50 sums, 1000000 each, may take 198936 MiB (4172
//      bytes each over 1000 amounts); at most 384 MiB can be held: ask for
//      fewer (--candidates)"
//   1 sum, 1000000 candidates, 30 amounts -> nothing (164 MiB)
//   50 sums, 100 candidates, 1000 amounts -> nothing (20 MiB)
std::optional<std::string> candidateBudgetRefusal(std::int64_t sums, std::int64_t candidates, int amounts, int most,
                                                  std::size_t budget = kCandidateBudgetBytes);

}  // namespace quorvane::cli
