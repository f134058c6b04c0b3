/* The plain enumeration of small combinations: the amounts sorted, then every
 * combination of LEAST to MOST of them in lexicographic order, pruned where
 * the smallest completion already lies above the sum plus the variance (the
 * rest of that branch only grows) or the largest completion below the sum
 * less the variance. Prints the number of combinations within the variance
 * of the sum.
 *   items LEAST MOST SUM VARIANCE AMOUNT...
 */
#include <stdio.h>
#include <stdlib.h>

enum { kMaxEntries = 64 };

static int n;
static double sorted[kMaxEntries];
static double prefix[kMaxEntries + 1];  /* prefix[i]: the total of sorted[0..i-1] */
static double low, high;
static long long matches;

static int ascending(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

/* `need` more amounts from sorted[start..n-1], `sum` the ones taken. */
static void choose(int start, int need, double sum) {
    if (need == 0) {
        if (sum >= low && sum <= high) ++matches;
        return;
    }
    for (int i = start; i <= n - need; ++i) {
        double smallest = sum + prefix[i + need] - prefix[i];      /* sorted[i..i+need-1] */
        if (smallest > high) break;                                 /* a later i only adds more */
        double largest = sum + sorted[i] + prefix[n] - prefix[n - need + 1];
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
    double target = strtod(argv[3], NULL), variance = strtod(argv[4], NULL);
    n = argc - 5;
    for (int i = 0; i < n; ++i) sorted[i] = strtod(argv[5 + i], NULL);
    qsort(sorted, (size_t)n, sizeof sorted[0], ascending);
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + sorted[i];
    low = target - (variance > 0 ? variance : 0);
    high = target + (variance > 0 ? variance : 0);
    for (int k = least; k <= most && k <= n; ++k) choose(0, k, 0);
    printf("Matches: %lld\n", matches);
    return matches > 0 ? 0 : 1;
}
