#include "engine/long/packed_row.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace quorvane::engine {

// A piece never costs more than the words it stands for: a run of fewer than
// 8 equal words stays literal, and a row whose pieces would not shrink it is
// kept as one literal piece (so a row takes at most its words and 64 bytes).

namespace {

constexpr std::int64_t kFillRun = 8;  // equal words that become one piece
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

std::uint64_t maskFrom(std::int64_t bit) { return kAllOnes << static_cast<unsigned>(bit & 63); }
std::uint64_t maskTo(std::int64_t bit) {
    const auto top = static_cast<unsigned>(bit & 63);
    return top == 63 ? kAllOnes : (std::uint64_t{1} << (top + 1)) - 1;
}

}  // namespace

PackedRow PackedRow::pack(const std::vector<std::uint64_t>& words, std::int64_t fullFirst, std::int64_t fullEnd) {
    PackedRow row;
    row.words_ = static_cast<std::int64_t>(words.size());
    const std::int64_t size = row.words_;
    const auto at = [&](std::int64_t w) { return words[static_cast<std::size_t>(w)]; };
    // The length of the run of equal fill words from w (1 for a literal word).
    const auto runAt = [&](std::int64_t w) {
        if (w == fullFirst && fullEnd > fullFirst) return fullEnd - fullFirst;
        const std::uint64_t value = at(w);
        std::int64_t run = 1;
        if (value == 0 || value == kAllOnes) {
            while (w + run < size && at(w + run) == value) ++run;
        }
        return run;
    };
    // Counted first, so each vector is allocated once.
    std::size_t pieces = 0, literals = 0;
    bool inLiteral = false;
    for (std::int64_t w = 0; w < size;) {
        const std::int64_t run = runAt(w);
        if (run >= kFillRun) {
            ++pieces;
            inLiteral = false;
        } else {
            if (!inLiteral) ++pieces;
            inLiteral = true;
            literals += static_cast<std::size_t>(run);
        }
        w += run;
    }
    if (pieces * sizeof(Piece) + literals * sizeof(std::uint64_t) >= words.size() * sizeof(std::uint64_t)) {
        if (size > 0) row.pieces_.assign(1, Piece{0, size, 0});
        row.literals_ = words;
        return row;
    }
    row.pieces_.reserve(pieces);
    row.literals_.reserve(literals);
    for (std::int64_t w = 0; w < size;) {
        const std::int64_t run = runAt(w);
        if (run >= kFillRun) {
            row.pieces_.push_back({w, run, at(w) == 0 ? kEmpty : kFull});
        } else {
            if (row.pieces_.empty() || row.pieces_.back().literal < 0) {
                row.pieces_.push_back({w, 0, static_cast<std::int64_t>(row.literals_.size())});
            }
            const auto first = words.begin() + static_cast<std::ptrdiff_t>(w);
            row.literals_.insert(row.literals_.end(), first, first + static_cast<std::ptrdiff_t>(run));
            row.pieces_.back().words += run;
        }
        w += run;
    }
    return row;
}

void PackedRow::unpack(std::vector<std::uint64_t>& words) const {
    words.assign(static_cast<std::size_t>(words_), 0);
    for (const Piece& piece : pieces_) {
        for (std::int64_t k = 0; k < piece.words; ++k) words[static_cast<std::size_t>(piece.firstWord + k)] =
            wordOf(piece, piece.firstWord + k);
    }
}

std::size_t PackedRow::bytes() const {
    return pieces_.size() * sizeof(Piece) + literals_.size() * sizeof(std::uint64_t) + kOverheadBytes;
}

std::size_t PackedRow::pieceAt(std::int64_t word) const {
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), word,
                               [](std::int64_t w, const Piece& p) { return w < p.firstWord; });
    return static_cast<std::size_t>(it - pieces_.begin()) - 1;
}

std::uint64_t PackedRow::wordOf(const Piece& piece, std::int64_t word) const {
    if (piece.literal == kEmpty) return 0;
    if (piece.literal == kFull) return kAllOnes;
    return literals_[static_cast<std::size_t>(piece.literal + word - piece.firstWord)];
}

std::optional<std::int64_t> PackedRow::lowestIn(std::int64_t first, std::int64_t last) const {
    if (first > last || pieces_.empty()) return std::nullopt;
    const std::int64_t lastWord = last / 64;
    std::int64_t w = first / 64;
    for (std::size_t p = pieceAt(w); p < pieces_.size() && w <= lastWord; ++p) {
        const Piece& piece = pieces_[p];
        const std::int64_t pieceEnd = piece.firstWord + piece.words;
        if (piece.literal == kEmpty) {
            w = pieceEnd;
            continue;
        }
        for (; w < pieceEnd && w <= lastWord; ++w) {
            std::uint64_t value = wordOf(piece, w);
            if (w == first / 64) value &= maskFrom(first);
            if (w == lastWord) value &= maskTo(last);
            if (value != 0) return w * 64 + std::countr_zero(value);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> PackedRow::highestIn(std::int64_t first, std::int64_t last) const {
    if (first > last || pieces_.empty()) return std::nullopt;
    const std::int64_t firstWord = first / 64;
    std::int64_t w = last / 64;
    for (std::size_t p = pieceAt(w) + 1; p-- > 0 && w >= firstWord;) {
        const Piece& piece = pieces_[p];
        if (piece.literal == kEmpty) {
            w = piece.firstWord - 1;
            continue;
        }
        for (; w >= piece.firstWord && w >= firstWord; --w) {
            std::uint64_t value = wordOf(piece, w);
            if (w == last / 64) value &= maskTo(last);
            if (w == firstWord) value &= maskFrom(first);
            if (value != 0) return w * 64 + 63 - std::countl_zero(value);
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::engine
