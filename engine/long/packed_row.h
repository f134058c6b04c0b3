#pragma once
// A row of bits kept packed: the reachable totals of long prefixes fill
// whole intervals (dense subset sums), so runs of empty or full 64-bit words
// are kept as one piece each and only the words between them literally.
//   words 0x5, then 20 x 0xFFFFFFFFFFFFFFFF, then 0x1 -> a literal piece of
//   one word, a full piece of 20, a literal piece of one: 2 words kept
//   lowestIn(1, 63) -> 2 (bit 2 of word 0)     highestIn(0, 1) -> 0

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::engine {

// One row: the bit words of its sets (one per entry count) one after the
// other, kept as pieces: runs of at least 8 equal empty or full words, and
// literal words between them.
class PackedRow {
public:
    PackedRow() = default;
    // `fullFirst`..`fullEnd` (exclusive), when not empty, is a run of full
    // words known to the caller that is not scanned again (it must be a
    // longest run: the words beside it are not full).
    static PackedRow pack(const std::vector<std::uint64_t>& words, std::int64_t fullFirst = 0,
                          std::int64_t fullEnd = 0);
    void unpack(std::vector<std::uint64_t>& words) const;
    // The lowest / highest bit set among bits first..last (inclusive).
    std::optional<std::int64_t> lowestIn(std::int64_t first, std::int64_t last) const;
    std::optional<std::int64_t> highestIn(std::int64_t first, std::int64_t last) const;
    std::size_t bytes() const;
    // What a row takes besides its pieces and words, in bytes.
    static constexpr std::size_t kOverheadBytes = 64;

private:
    struct Piece {
        std::int64_t firstWord = 0;
        std::int64_t words = 0;
        std::int64_t literal = 0;  // index into literals_, or kEmpty / kFull
    };
    static constexpr std::int64_t kEmpty = -1;
    static constexpr std::int64_t kFull = -2;
    std::size_t pieceAt(std::int64_t word) const;
    std::uint64_t wordOf(const Piece& piece, std::int64_t word) const;

    std::vector<Piece> pieces_;
    std::vector<std::uint64_t> literals_;
    std::int64_t words_ = 0;
};

}  // namespace quorvane::engine
