// Gauge1: the percentage, the repaint rule and the picture.

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "tests/ui/modal_answerer.h"
#include "ui/gauge.h"

namespace quorvane::ui::testing {
namespace {

TEST(GaugePercent, TruncatesTheShareOfTheRange) {
    struct Row {
        int minimum, maximum, progress, percent;
    };
    const Row rows[] = {
        {0, 7, 3, 42},  {0, 3, 2, 66},  {0, 0, 0, 0},      {0, 100, 100, 100},
        {0, 1000000, 999999, 99},       {0, 1073741823, 1073741822, 99},
    };
    for (const Row& row : rows)
        EXPECT_EQ(percentOf(row.minimum, row.maximum, row.progress), row.percent) << row.maximum << " " << row.progress;
}

TEST(Gauge, HoldsItsProgressWithinTheRange) {
    testApplication();
    Gauge gauge;
    EXPECT_EQ(gauge.maxValue(), 100);
    gauge.setMaxValue(1000000);
    gauge.setProgress(1073741823);
    EXPECT_EQ(gauge.progress(), 1000000);
    EXPECT_EQ(gauge.percentDone(), 100);
    gauge.setProgress(-5);
    EXPECT_EQ(gauge.progress(), 0);
    gauge.setProgress(70);
    gauge.setMaxValue(7);  // a smaller maximum brings the progress down to it
    EXPECT_EQ(gauge.progress(), 7);
}

TEST(Gauge, AsksForARepaintOnlyWhenThePercentageChanges) {
    testApplication();
    Gauge gauge;
    gauge.setMaxValue(1000);
    for (int progress = 1; progress <= 9; ++progress) gauge.setProgress(progress);  // 0 % throughout
    EXPECT_EQ(gauge.repaintRequests(), 0);
    gauge.setProgress(10);  // 1 %
    gauge.setProgress(19);  // still 1 %
    EXPECT_EQ(gauge.repaintRequests(), 1);
    gauge.setMaxValue(19);  // 100 %
    EXPECT_EQ(gauge.repaintRequests(), 2);
}

// The colours in a rectangle of the picture.
QSet<QRgb> coloursIn(const QImage& image, QRect area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000U);
    return colours;
}

constexpr QRgb kWhite = 0xFFFFFFFFU, kBlack = 0xFF000000U, kTeal = 0xFF008080U;

// What the text's pixels over one ground look like: every pixel lies between
// the ground and its inverse (antialiased edges in between), and how far the
// darkest goes, 0 (the ground) to 1 (its inverse).
struct TextInk {
    bool allBetween = true;
    double deepest = 0.0;
    int between = 0;  // pixels strictly between ground and inverse
};

TextInk inkOver(const QImage& image, QRect area, QRgb ground) {
    const QColor from(ground);
    const QColor to(~ground | 0xFF000000U);
    TextInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The share of the way from the ground to the inverse, channel by
            // channel; they agree (within rounding) on a blend of the two.
            double shares[3];
            const int channels[3][3] = {{pixel.red(), from.red(), to.red()},
                                        {pixel.green(), from.green(), to.green()},
                                        {pixel.blue(), from.blue(), to.blue()}};
            int counted = 0;
            for (const auto& [value, start, end] : channels) {
                if (std::abs(end - start) < 64) {  // a channel the inversion hardly moves
                    if (std::abs(value - start) > 2 && std::abs(value - end) > 2) ink.allBetween = false;
                    continue;
                }
                shares[counted++] = double(value - start) / double(end - start);
            }
            for (int i = 0; i < counted; ++i) {
                if (shares[i] < -0.02 || shares[i] > 1.02 || std::abs(shares[i] - shares[0]) > 0.03)
                    ink.allBetween = false;
            }
            if (counted > 0) {
                ink.deepest = std::max(ink.deepest, shares[0]);
                if (shares[0] > 0.05 && shares[0] < 0.95) ++ink.between;
            }
        }
    return ink;
}

TEST(Gauge, PictureHasABorderAWhiteGroundATealBarAndInvertedText) {
    testApplication();
    Gauge gauge;
    gauge.resize(33, 197);
    gauge.setProgress(50);
    const QImage picture = gauge.picture();
    ASSERT_EQ(picture.size(), QSize(33, 197));

    // The border is black all round.
    EXPECT_EQ(coloursIn(picture, {0, 0, 33, 1}), QSet<QRgb>({kBlack}));
    EXPECT_EQ(coloursIn(picture, {0, 196, 33, 1}), QSet<QRgb>({kBlack}));
    EXPECT_EQ(coloursIn(picture, {0, 0, 1, 197}), QSet<QRgb>({kBlack}));
    EXPECT_EQ(coloursIn(picture, {32, 0, 1, 197}), QSet<QRgb>({kBlack}));
    // Half of the 195 inner rows (97, truncated) are teal, from the bottom.
    // (beside the text, which stands in the middle columns)
    EXPECT_EQ(coloursIn(picture, {1, 99, 4, 1}), QSet<QRgb>({kTeal}));
    EXPECT_EQ(coloursIn(picture, {1, 98, 4, 1}), QSet<QRgb>({kWhite}));
    EXPECT_EQ(coloursIn(picture, {1, 1, 31, 70}), QSet<QRgb>({kWhite}));
    EXPECT_EQ(coloursIn(picture, {1, 130, 31, 65}), QSet<QRgb>({kTeal}));
    // "50%" sits across the bar's edge: black over white, inverse teal over
    // teal, and the antialiased edges between.
    const TextInk overWhite = inkOver(picture, {1, 85, 31, 14}, kWhite);
    const TextInk overTeal = inkOver(picture, {1, 99, 31, 14}, kTeal);
    EXPECT_TRUE(overWhite.allBetween);
    EXPECT_TRUE(overTeal.allBetween);
    EXPECT_GT(overWhite.deepest, 0.9);
    EXPECT_GT(overTeal.deepest, 0.9);
}

TEST(Gauge, EmptyAndFullPictures) {
    testApplication();
    Gauge gauge;
    gauge.resize(33, 197);
    const TextInk empty = inkOver(gauge.picture(), {1, 1, 31, 195}, kWhite);  // "0%" on white
    EXPECT_TRUE(empty.allBetween);
    EXPECT_GT(empty.deepest, 0.9);
    gauge.setProgress(100);
    const TextInk full = inkOver(gauge.picture(), {1, 1, 31, 195}, kTeal);
    EXPECT_TRUE(full.allBetween);
    EXPECT_GT(full.deepest, 0.9);
}

TEST(Gauge, Issue21_AtTwiceTheResolutionTheTextIsDrawnAtItAntialiased) {
    testApplication();
    Gauge gauge;
    gauge.resize(33, 197);
    gauge.setProgress(50);
    const QImage picture = gauge.picture(2.0);
    ASSERT_EQ(picture.size(), QSize(66, 394));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    // The border two pixels wide, the bar's edge at twice its row.
    EXPECT_EQ(coloursIn(picture, {0, 0, 66, 2}), QSet<QRgb>({kBlack}));
    EXPECT_EQ(coloursIn(picture, {2, 2, 62, 1}), QSet<QRgb>({kWhite}));
    EXPECT_EQ(coloursIn(picture, {2, 198, 8, 1}), QSet<QRgb>({kTeal}));
    EXPECT_EQ(coloursIn(picture, {2, 197, 8, 1}), QSet<QRgb>({kWhite}));
    // The text in its inverse colours, with edge pixels between: drawn at
    // the resolution, not a 1x picture blown up (which has no such pixels
    // in pairs of equal ones only).
    const TextInk overWhite = inkOver(picture, {2, 170, 62, 28}, kWhite);
    const TextInk overTeal = inkOver(picture, {2, 198, 62, 28}, kTeal);
    EXPECT_TRUE(overWhite.allBetween);
    EXPECT_TRUE(overTeal.allBetween);
    EXPECT_GT(overWhite.deepest, 0.9);
    EXPECT_GT(overTeal.deepest, 0.9);
    EXPECT_GT(overWhite.between + overTeal.between, 10);
    // Not the 1x picture scaled up: some pixel differs from its neighbour in
    // the same pair of columns.
    int unlikeNeighbours = 0;
    for (int y = 170; y < 226; ++y)
        for (int x = 2; x < 64; x += 2)
            if (picture.pixel(x, y) != picture.pixel(x + 1, y)) ++unlikeNeighbours;
    EXPECT_GT(unlikeNeighbours, 0);
}

}  // namespace
}  // namespace quorvane::ui::testing
