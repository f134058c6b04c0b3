#pragma once
// Gauge1: a vertical progress gauge. A single black border, a white
// background, a teal bar filling from the bottom, and the whole-number
// percentage ("37%") centred over it in inverse colours, so the text reads
// black on white and light on teal, and a text that straddles the bar's edge
// shows both. The text is drawn at the screen's device pixel ratio and
// antialiased: its edge pixels lie between what is under them and its inverse.
// The widget repaints only when the shown percentage changes.

#include <QWidget>

namespace quorvane::ui {

class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    int progress() const { return progress_; }

    // A maximum below the minimum is taken as the minimum; the progress is
    // brought within the new range.
    void setMaxValue(int maximum);
    // Held between the minimum and the maximum.
    void setProgress(int progress);

    // Trunc((progress - min) * 100 / (max - min)), 0 when the range is empty.
    //   min 0, max 7, progress 3  -> 42   (300 / 7 = 42.86, truncated)
    //   min 0, max 3, progress 2  -> 66
    //   min 0, max 0, progress 0  -> 0
    //   min 0, max 1000000, progress 1073741823 -> 100 (the progress is held at the maximum)
    int percentDone() const;

    // The bar, border and text as they look now: an image of the widget's
    // size times `ratio` pixels, with that device pixel ratio (33 x 197 at
    // 1, 66 x 394 at 2, where the border is 2 pixels wide).
    QImage picture(qreal ratio = 1.0) const;

    // How many times the gauge asked to be repainted; a repaint is asked for
    // only when percentDone() changes.
    long repaintRequests() const { return repaintRequests_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateIfPercentChanged(int oldPercent);

    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    long repaintRequests_ = 0;
};

// Percentage of `progress` between `minimum` and `maximum`, truncated; 0 when
// maximum <= minimum. Exact in 64-bit integers for every 32-bit input.
int percentOf(int minimum, int maximum, int progress);

}  // namespace quorvane::ui
