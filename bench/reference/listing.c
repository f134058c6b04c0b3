/* The plain listing: every combination of the amounts whose total is the
 * sum, found by a depth-first walk that takes the highest entry first and
 * includes an entry before leaving it out (so combination numbers come
 * descending, the order quorvane-cli lists them in), pruned by the totals the
 * entries below can still add. Each match is formatted as quorvane-cli's
 * text, --rows, csv or json output and written through a 256 KiB buffer.
 *
 * The amounts and the sum are read as whole numbers of their smallest
 * decimal (units.h), so the test is exact. Every entry's pieces of output
 * (its line, its row, its text, its value) are formatted once before the
 * walk; a match then is a few copies of ready bytes, with one check of the
 * buffer's room per match (the longest match fits in the margin), which is
 * what a plain writer of these bytes does at best.
 *   listing FORMAT SUM AMOUNT...     FORMAT: text, rows, csv or json
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "units.h"

enum { kMaxEntries = 40, kBufferSize = 256 * 1024, kPieceSize = 48 };

/* One entry's ready output: for text and rows its whole line, for csv and
 * json its row number and its text and value as they are put in a list. */
typedef struct {
    char line[2 * kPieceSize];
    char row[16];
    char text[kPieceSize + 16];
    char value[kPieceSize + 16];
    unsigned char lineLength, rowLength, textLength, valueLength;
} Piece;

static char* buffer;
static size_t used, margin;

static void flushOut(void) {
    size_t done = 0;
    while (done < used) {
        ssize_t n = write(STDOUT_FILENO, buffer + done, used - done);
        if (n <= 0) exit(2);
        done += (size_t)n;
    }
    used = 0;
}

#define PUT(bytes, length) (memcpy(buffer + used, (bytes), (length)), used += (length))
#define PUTS(literal) PUT(literal, sizeof literal - 1)

/* A piece's `length` bytes, copied 16 at a time: the pieces are padded and
 * the buffer has its margin, so the bytes past the end are scratch, and
 * copies of a fixed size are single instructions, not calls. */
static void putPiece(const char* bytes, size_t length) {
    for (size_t k = 0; k < length; k += 16) memcpy(buffer + used + k, bytes + k, 16);
    used += length;
}

/* `value` in decimal digits at buffer + used. */
static void putNumber(unsigned long long value) {
    char digits[24];
    int length = 0;
    do { digits[sizeof digits - 1 - length++] = (char)('0' + value % 10); value /= 10; } while (value);
    PUT(digits + sizeof digits - length, (size_t)length);
}

static int n;
static Piece pieces[kMaxEntries];
static long long amounts[kMaxEntries];
static long long maxBelow[kMaxEntries + 1]; /* the most the entries 0..i-1 can add */
static long long minBelow[kMaxEntries + 1]; /* the least */
static int positiveBelow[kMaxEntries + 1];  /* whether every entry 0..i-1 is above 0 */
static long long target;
static char totalText[kPieceSize];
static size_t totalLength;
static char format;
static unsigned long long matches;
static int chosen[kMaxEntries]; /* the entries taken, highest first */
static int chosenCount;
static unsigned long long mask;

static void writeLines(void) {
    for (int c = chosenCount; c-- > 0;) putPiece(pieces[chosen[c]].line, pieces[chosen[c]].lineLength);
    PUTS("-----\n");
}

/* Each list's pieces carry their separator; the last one is taken back. */
static void writeRecord(void) {
    const int csv = format == 'c';
    if (csv) { PUTS("\""); putNumber(matches); PUTS("\",\""); putNumber(mask); PUTS("\",\""); }
    else { PUTS("{\"match\":"); putNumber(matches); PUTS(",\"combination\":"); putNumber(mask); PUTS(",\"rows\":["); }
    for (int c = chosenCount; c-- > 0;) putPiece(pieces[chosen[c]].row, pieces[chosen[c]].rowLength);
    --used;
    if (csv) PUTS("\",\""); else PUTS("],\"texts\":[");
    for (int c = chosenCount; c-- > 0;) putPiece(pieces[chosen[c]].text, pieces[chosen[c]].textLength);
    --used;
    if (csv) PUTS("\",\""); else PUTS("],\"values\":[");
    for (int c = chosenCount; c-- > 0;) putPiece(pieces[chosen[c]].value, pieces[chosen[c]].valueLength);
    --used;
    if (csv) PUTS("\",\""); else PUTS("],\"total\":\"");
    PUT(totalText, totalLength);
    if (csv) PUTS("\"\n"); else PUTS("\"}\n");
}

static void writeMatch(void) {
    ++matches;
    if (used + margin > kBufferSize) flushOut();
    if (format == 't' || format == 'r') writeLines();
    else writeRecord();
}

/* Entries i-1 down to 0 are still to be decided; `rest` is the sum less the
 * ones taken, and within the reach of those entries. */
static void walk(int i, long long rest) {
    if (rest == 0 && positiveBelow[i]) { /* any entry below would overshoot */
        if (chosenCount > 0) writeMatch();
        return;
    }
    if (i == 0) {
        if (chosenCount > 0) writeMatch(); /* rest is 0 here */
        return;
    }
    const long long taken = rest - amounts[i - 1];
    if (taken <= maxBelow[i - 1] && taken >= minBelow[i - 1]) {
        chosen[chosenCount++] = i - 1;
        mask |= 1ULL << (i - 1);
        walk(i - 1, taken);
        mask &= ~(1ULL << (i - 1));
        --chosenCount;
    }
    if (rest <= maxBelow[i - 1] && rest >= minBelow[i - 1]) walk(i - 1, rest);
}

static void preparePiece(Piece* p, int row, const char* text, long long units, int decimals) {
    char value[kPieceSize];
    unitsText(units, decimals, value, sizeof value);
    if (strlen(text) > kPieceSize - 1) unitsRefuse(text, "too long for the reference");
    if (format == 'r') p->lineLength = (unsigned char)snprintf(p->line, sizeof p->line, "%d: %s\n", row, value);
    else p->lineLength = (unsigned char)snprintf(p->line, sizeof p->line, "%s\n", value);
    const char* quote = format == 'j' ? "\"" : "";
    const char separator = format == 'j' ? ',' : ';';
    p->rowLength = (unsigned char)snprintf(p->row, sizeof p->row, "%d%c", row, separator);
    p->textLength = (unsigned char)snprintf(p->text, sizeof p->text, "%s%s%s%c", quote, text, quote, separator);
    p->valueLength = (unsigned char)snprintf(p->value, sizeof p->value, "%s%s%s%c", quote, value, quote, separator);
}

int main(int argc, char** argv) {
    if (argc < 4 || argc - 3 > kMaxEntries) {
        fprintf(stderr, "usage: listing text|rows|csv|json SUM AMOUNT...\n");
        return 2;
    }
    format = argv[1][0];
    n = argc - 3;
    long long units[kMaxEntries + 1];
    const int decimals = readUnits(n + 1, argv + 2, units);
    target = units[0];
    long long possible = 0;
    margin = 256 + 64;
    for (int i = 0; i < n; ++i) {
        amounts[i] = units[1 + i];
        possible += amounts[i];
        preparePiece(&pieces[i], i + 1, argv[3 + i], amounts[i], decimals);
        margin += pieces[i].lineLength + pieces[i].rowLength + pieces[i].textLength + pieces[i].valueLength + 3;
    }
    for (int i = 0; i < n; ++i) {
        maxBelow[i + 1] = maxBelow[i] + (amounts[i] > 0 ? amounts[i] : 0);
        minBelow[i + 1] = minBelow[i] + (amounts[i] < 0 ? amounts[i] : 0);
    }
    positiveBelow[0] = 1;
    for (int i = 0; i < n; ++i) positiveBelow[i + 1] = positiveBelow[i] && amounts[i] > 0;
    unitsText(target, decimals, totalText, sizeof totalText);
    totalLength = strlen(totalText);
    char possibleText[kPieceSize];
    unitsText(possible, decimals, possibleText, sizeof possibleText);
    buffer = malloc(kBufferSize);
    if (!buffer) return 2;
    if (format == 'c') PUTS("match,combination,rows,texts,values,total\n");
    if (target <= maxBelow[n] && target >= minBelow[n]) walk(n, target);
    long long total = (1LL << n) - 1;
    char line[256];
    const char* status = matches > 0 ? "Success" : "Solution Not Found";
    char combination[64];
    if (matches > 0) snprintf(combination, sizeof combination, "%lld of %lld", total, total);
    else snprintf(combination, sizeof combination, "%lld", total);
    int length = 0;
    if (format == 't' || format == 'r') {
        length = snprintf(line, sizeof line, "Total: %s\nCombination total: %s\nCombination: %s\nStatus: %s\n",
                          possibleText, matches > 0 ? totalText : "0", combination, status);
    } else if (format == 'j') {
        length = snprintf(line, sizeof line,
                          "{\"summary\":true,\"total\":\"%s\",\"combination_total\":\"%s\",\"combination\":\"%s\","
                          "\"status\":\"%s\",\"matches\":%llu}\n",
                          possibleText, matches > 0 ? totalText : "0", combination, status, matches);
    }
    if (used + (size_t)length > kBufferSize) flushOut();
    PUT(line, (size_t)length);
    flushOut();
    return matches > 0 ? 0 : 1;
}
