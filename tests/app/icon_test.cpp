// The scalable icon and the icon the program draws are one design: the SVG
// rendered by the desktop's SVG renderer (librsvg) matches the program's own
// drawing at the sizes of the icon theme, up to the smoothing of edges.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/row_name.h"
#include "ui/pictures.h"

namespace quorvane::app::testing {
namespace {

// The SVG rendered at size x size by rsvg-convert; a null image when it fails.
QImage renderedSvg(int size, const QString& directory) {
    const QString out = directory + QStringLiteral("/icon-%1.png").arg(size);
    QProcess process;
    process.start(QStringLiteral("rsvg-convert"),
                  {QStringLiteral("-w"), QString::number(size), QStringLiteral("-h"), QString::number(size),
                   QStringLiteral("-o"), out, QStringLiteral(QUORVANE_ICON_SVG)});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of one channel (alpha included) between two pixels.
int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

struct Row {
    const char* name;
    int size;
};

class ScalableIcon : public ::testing::TestWithParam<Row> {};

// Only pixels on an edge, where the two renderers smooth differently, differ
// by more than 48 levels in a channel: 1 of 2304 at 48 pixels, 5 of 65536 at
// 256. The limit is 1 % of the pixels; the tick moved by one unit of the grid
// already makes 3.6 % at 48 pixels and 2.5 % at 256.
TEST_P(ScalableIcon, Issue14_MatchesTheDrawnIcon) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const int size = GetParam().size;
    const QImage svg = renderedSvg(size, directory.path());
    ASSERT_FALSE(svg.isNull()) << "rsvg-convert could not render " << QUORVANE_ICON_SVG;
    const QImage drawn = ui::applicationIconImage(size).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(svg.size(), drawn.size());

    long far = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (channelDifference(svg.pixel(x, y), drawn.pixel(x, y)) > 48) ++far;
    EXPECT_LE(far * 100, static_cast<long>(size) * size)
        << far << " of " << size * size << " pixels differ by more than 48 levels";
}

INSTANTIATE_TEST_SUITE_P(IconSizes, ScalableIcon,
                         ::testing::Values(Row{"px48", 48}, Row{"px128", 128}, Row{"px256", 256}),
                         quorvane::testsupport::rowName<Row>);

}  // namespace
}  // namespace quorvane::app::testing
