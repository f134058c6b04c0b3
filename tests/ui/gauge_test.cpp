// Gauge1: the percentage, the repaint rule and the picture.

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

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

constexpr QRgb kWhite = 0xFFFFFFFFU, kBlack = 0xFF000000U, kTeal = 0xFF008080U, kInverseTeal = 0xFFFF7F7FU;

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
    // "50%" sits across the bar's edge: black over white, inverse teal over teal.
    EXPECT_EQ(coloursIn(picture, {1, 85, 31, 14}), QSet<QRgb>({kWhite, kBlack}));
    EXPECT_EQ(coloursIn(picture, {1, 99, 31, 14}), QSet<QRgb>({kTeal, kInverseTeal}));
}

TEST(Gauge, EmptyAndFullPictures) {
    testApplication();
    Gauge gauge;
    gauge.resize(33, 197);
    EXPECT_EQ(coloursIn(gauge.picture(), {1, 1, 31, 195}), QSet<QRgb>({kWhite, kBlack}));  // "0%" on white
    gauge.setProgress(100);
    EXPECT_EQ(coloursIn(gauge.picture(), {1, 1, 31, 195}), QSet<QRgb>({kTeal, kInverseTeal}));
}

}  // namespace
}  // namespace quorvane::ui::testing
