/* The plain listing: every combination of the amounts whose total is the
 * sum, found by a depth-first walk that takes the highest entry first and
 * includes an entry before leaving it out (so combination numbers come
 * descending, the order quorvane-cli lists them in), pruned by the totals the
 * entries below can still add. Each match is formatted as quorvane-cli's
 * text, --rows, csv or json output and written through a 256 KiB buffer.
 * Whole-number amounts only (their totals are exact in a double), which is
 * what the benchmark gives it.
 *   listing FORMAT SUM AMOUNT...     FORMAT: text, rows, csv or json
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kMaxEntries = 40, kBufferSize = 256 * 1024 };

static char buffer[kBufferSize];
static size_t used;

static void flushOut(void) {
    size_t done = 0;
    while (done < used) {
        ssize_t n = write(STDOUT_FILENO, buffer + done, used - done);
        if (n <= 0) exit(2);
        done += (size_t)n;
    }
    used = 0;
}

static void put(const char* text, size_t length) {
    if (used + length > kBufferSize) flushOut();
    memcpy(buffer + used, text, length);
    used += length;
}

static void puts0(const char* text) { put(text, strlen(text)); }

static void putNumber(long long value) {
    char digits[24];
    int length = snprintf(digits, sizeof digits, "%lld", value);
    put(digits, (size_t)length);
}

static int n;
static double amounts[kMaxEntries];
static const char* texts[kMaxEntries];
static char values[kMaxEntries][48];
static double maxBelow[kMaxEntries + 1];  /* the most the entries 0..i-1 can add */
static double minBelow[kMaxEntries + 1];  /* the least */
static double target;
static char totalText[48];
static const char* format;
static long long matches;
static int chosen[kMaxEntries];
static int chosenCount;

static void writeMatch(void) {
    ++matches;
    long long k = 0;
    for (int c = 0; c < chosenCount; ++c) k |= 1LL << chosen[c];
    if (format[0] == 't' || format[0] == 'r') {
        for (int c = chosenCount; c-- > 0;) {
            if (format[0] == 'r') {
                putNumber(chosen[c] + 1);
                put(": ", 2);
            }
            puts0(values[chosen[c]]);
            put("\n", 1);
        }
        put("-----\n", 6);
        return;
    }
    const int csv = format[0] == 'c';
    if (csv) {
        put("\"", 1); putNumber(matches); put("\",\"", 3); putNumber(k); put("\",\"", 3);
    } else {
        put("{\"match\":", 9); putNumber(matches); put(",\"combination\":", 15); putNumber(k);
        put(",\"rows\":[", 9);
    }
    for (int c = chosenCount; c-- > 0;) {
        putNumber(chosen[c] + 1);
        if (c > 0) put(csv ? ";" : ",", 1);
    }
    put(csv ? "\",\"" : "],\"texts\":[", csv ? 3 : 11);
    for (int c = chosenCount; c-- > 0;) {
        if (!csv) put("\"", 1);
        puts0(texts[chosen[c]]);
        if (!csv) put("\"", 1);
        if (c > 0) put(csv ? ";" : ",", 1);
    }
    put(csv ? "\",\"" : "],\"values\":[", csv ? 3 : 12);
    for (int c = chosenCount; c-- > 0;) {
        if (!csv) put("\"", 1);
        puts0(values[chosen[c]]);
        if (!csv) put("\"", 1);
        if (c > 0) put(csv ? ";" : ",", 1);
    }
    put(csv ? "\",\"" : "],\"total\":\"", csv ? 3 : 11);
    puts0(totalText);
    put(csv ? "\"\n" : "\"}\n", csv ? 2 : 3);
}

/* Entries i-1 down to 0 are still to be decided; `sum` holds the ones taken. */
static void walk(int i, double sum) {
    if (sum + maxBelow[i] < target || sum + minBelow[i] > target) return;
    if (i == 0) {
        if (sum == target && chosenCount > 0) writeMatch();
        return;
    }
    chosen[chosenCount++] = i - 1;
    walk(i - 1, sum + amounts[i - 1]);
    --chosenCount;
    walk(i - 1, sum);
}

int main(int argc, char** argv) {
    if (argc < 4 || argc - 3 > kMaxEntries) {
        fprintf(stderr, "usage: listing text|rows|csv|json SUM AMOUNT...\n");
        return 2;
    }
    format = argv[1];
    target = strtod(argv[2], NULL);
    n = argc - 3;
    double possible = 0;
    for (int i = 0; i < n; ++i) {
        texts[i] = argv[3 + i];
        amounts[i] = strtod(texts[i], NULL);
        snprintf(values[i], sizeof values[i], "%.2f", amounts[i]);
        possible += amounts[i];
    }
    for (int i = 0; i < n; ++i) {
        maxBelow[i + 1] = maxBelow[i] + (amounts[i] > 0 ? amounts[i] : 0);
        minBelow[i + 1] = minBelow[i] + (amounts[i] < 0 ? amounts[i] : 0);
    }
    snprintf(totalText, sizeof totalText, "%.2f", target);
    if (format[0] == 'c') puts0("match,combination,rows,texts,values,total\n");
    walk(n, 0);
    long long total = (1LL << n) - 1;
    char line[256];
    const char* status = matches > 0 ? "Success" : "Solution Not Found";
    char combination[64];
    if (matches > 0) snprintf(combination, sizeof combination, "%lld of %lld", total, total);
    else snprintf(combination, sizeof combination, "%lld", total);
    if (format[0] == 't' || format[0] == 'r') {
        snprintf(line, sizeof line, "Total: %.2f\nCombination total: %s\nCombination: %s\nStatus: %s\n", possible,
                 matches > 0 ? totalText : "0", combination, status);
        puts0(line);
    } else if (format[0] == 'j') {
        snprintf(line, sizeof line,
                 "{\"summary\":true,\"total\":\"%.2f\",\"combination_total\":\"%s\",\"combination\":\"%s\","
                 "\"status\":\"%s\",\"matches\":%lld}\n",
                 possible, matches > 0 ? totalText : "0", combination, status, matches);
        puts0(line);
    }
    flushOut();
    return matches > 0 ? 0 : 1;
}
