/* The plain meet-in-the-middle search: the subset sums of each half of the
 * amounts, each list built sorted by merging (the sums with the next amount
 * are the old ones shifted, so one merge keeps the list sorted), then one
 * linear walk of two pointers, the low half ascending and the high half
 * descending, over the pairs whose total lies within the variance of the
 * sum. Prints the number of matching combinations (the empty one left out).
 *   mitm SUM VARIANCE AMOUNT...
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kMaxEntries = 44 };

/* All 2^count subset sums of `amounts`, ascending. */
static double* sortedSums(const double* amounts, int count) {
    size_t size = (size_t)1 << count;
    double* sums = malloc(size * sizeof *sums);
    double* spare = malloc(size * sizeof *spare);
    if (!sums || !spare) exit(2);
    sums[0] = 0;
    size_t have = 1;
    for (int t = 0; t < count; ++t) {
        size_t i = 0, j = 0, out = 0;
        while (i < have || j < have) {
            double shifted = j < have ? sums[j] + amounts[t] : 0;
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
    double target = strtod(argv[1], NULL), variance = strtod(argv[2], NULL);
    int n = argc - 3;
    double amounts[kMaxEntries];
    for (int i = 0; i < n; ++i) amounts[i] = strtod(argv[3 + i], NULL);
    int lowCount = n / 2, highCount = n - lowCount;
    double* low = sortedSums(amounts, lowCount);
    double* high = sortedSums(amounts + lowCount, highCount);
    size_t lowSize = (size_t)1 << lowCount, highSize = (size_t)1 << highCount;
    double lo = target - (variance > 0 ? variance : 0), hi = target + (variance > 0 ? variance : 0);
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
