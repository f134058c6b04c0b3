/* The plain enumeration of small combinations: the amounts sorted, then every
 * combination of LEAST to MOST of them in lexicographic order, pruned where
 * the smallest completion already lies above the sum plus the variance (the
 * rest of that branch only grows) or the largest completion below the sum
 * less the variance. Prints the number of combinations within the variance
 * of the sum. The texts are read as whole numbers of their smallest decimal
 * (units.h), so the test is exact, as quorvane-cli's is.
 *   items LEAST MOST SUM VARIANCE AMOUNT...
 */
#include <stdio.h>
#include <stdlib.h>

#include "units.h"

enum { kMaxEntries = 64 };

static int n;
static long long sorted[kMaxEntries];
static long long prefix[kMaxEntries + 1];  /* prefix[i]: the total of sorted[0..i-1] */
static long long low, high;
static long long matches;

static int ascending(const void* a, const void* b) {
    long long x = *(const long long*)a, y = *(const long long*)b;
    return (x > y) - (x < y);
}

/* `need` more amounts from sorted[start..n-1], `sum` the ones taken. */
static void choose(int start, int need, long long sum) {
    if (need == 0) {
        if (sum >= low && sum <= high) ++matches;
        return;
    }
    for (int i = start; i <= n - need; ++i) {
        long long smallest = sum + prefix[i + need] - prefix[i];      /* sorted[i..i+need-1] */
        if (smallest > high) break;                                 /* a later i only adds more */
        long long largest = sum + sorted[i] + prefix[n] - prefix[n - need + 1];
        if (largest < low) continue;
        choose(i + 1, need - 1, sum + sorted[i]);
    }
}

int main(int argc, char** argv) {
    if (argc < 6 || argc - 5 > kMaxEntries) {
        fprintf(stderr, "usage: items LEAST MOST SUM VARIANCE AMOUNT...\n");
        return 2;
    }
    int least = atoi(argv[1]), most = atoi(argv[2]);
    n = argc - 5;
    long long units[kMaxEntries + 2];
    readUnits(n + 2, argv + 3, units);
    long long target = units[0], variance = units[1];
    for (int i = 0; i < n; ++i) sorted[i] = units[2 + i];
    qsort(sorted, (size_t)n, sizeof sorted[0], ascending);
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + sorted[i];
    low = target - (variance > 0 ? variance : 0);
    high = target + (variance > 0 ? variance : 0);
    for (int k = least; k <= most && k <= n; ++k) choose(0, k, 0);
    printf("Matches: %lld\n", matches);
    return matches > 0 ? 0 : 1;
}
