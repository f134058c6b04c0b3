/* The plain meet-in-the-middle search: the subset sums of each half of the
 * amounts, each list built sorted by merging (the sums with the next amount
 * are the old ones shifted, so one merge keeps the list sorted), then one
 * linear walk of two pointers, the low half ascending and the high half
 * descending, over the pairs whose total lies within the variance of the
 * sum. Prints the number of matching combinations (the empty one left out).
 * The texts are read as whole numbers of their smallest decimal (units.h),
 * so the test is exact, as quorvane-cli's is.
 *   mitm SUM VARIANCE AMOUNT...
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "units.h"

enum { kMaxEntries = 44 };

/* All 2^count subset sums of `amounts`, ascending. */
static long long* sortedSums(const long long* amounts, int count) {
    size_t size = (size_t)1 << count;
    long long* sums = malloc(size * sizeof *sums);
    long long* spare = malloc(size * sizeof *spare);
    if (!sums || !spare) exit(2);
    sums[0] = 0;
    size_t have = 1;
    for (int t = 0; t < count; ++t) {
        size_t i = 0, j = 0, out = 0;
        while (i < have || j < have) {
            long long shifted = j < have ? sums[j] + amounts[t] : 0;
            if (j >= have || (i < have && sums[i] <= shifted)) spare[out++] = sums[i++];
            else { spare[out++] = shifted; ++j; }
        }
        memcpy(sums, spare, 2 * have * sizeof *sums);
        have *= 2;
    }
    free(spare);
    return sums;
}

int main(int argc, char** argv) {
    if (argc < 4 || argc - 3 > kMaxEntries) {
        fprintf(stderr, "usage: mitm SUM VARIANCE AMOUNT...\n");
        return 2;
    }
    int n = argc - 3;
    long long units[kMaxEntries + 2];
    readUnits(n + 2, argv + 1, units);
    long long target = units[0], variance = units[1];
    const long long* amounts = units + 2;
    int lowCount = n / 2, highCount = n - lowCount;
    long long* low = sortedSums(amounts, lowCount);
    long long* high = sortedSums(amounts + lowCount, highCount);
    size_t lowSize = (size_t)1 << lowCount, highSize = (size_t)1 << highCount;
    long long lo = target - (variance > 0 ? variance : 0), hi = target + (variance > 0 ? variance : 0);
    long long matches = 0;
    /* For each high sum, descending, the low sums in [lo - h, hi - h] start
     * at a rank that only moves up. */
    size_t start = 0;
    for (size_t j = highSize; j-- > 0;) {
        while (start < lowSize && low[start] + high[j] < lo) ++start;
        for (size_t i = start; i < lowSize && low[i] + high[j] <= hi; ++i) ++matches;
    }
    if (lo <= 0 && 0 <= hi) --matches; /* the empty combination */
    printf("Matches: %lld\n", matches);
    free(low);
    free(high);
    return matches > 0 ? 0 : 1;
}
