/*
 * Paints a row of step titles with a status mark under each and lines between the marks.
 * activateIndex rewrites the statuses around the new current step, then setStatus changes the mark
 * of the shown step that stands for it. Each paint calls layoutSteps, which derives the positions
 * from the widget's size, the statuses and the title widths; those widths are measured when a step
 * is added or the font changes. Setting Ongoing starts a timer that merely requests repaints,
 * since the arc's angle comes from the clock.
 */
#include "gui/step_progress_bar/step_progress_bar.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace loomset::gui {

namespace {

// At most 100 repaints a second; a missed tick makes the arc jump further but does not slow it
// down.
constexpr int tickMs = 10;
constexpr qint64 turnNs = 2'000'000'000;

bool emphasised(StepProgressBar::Status status) {
    using S = StepProgressBar::Status;
    return status == S::Active || status == S::Failed || status == S::Ongoing;
}

}  // namespace

StepProgressBar::StepProgressBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    timer_.setInterval(tickMs);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

StepProgressBar::StepProgressBar(const QFont& font, QWidget* parent) : StepProgressBar(parent) {
    setFont(font);
}

// Used for drawing the circles and for the gap where a line ends. The default of 6 has to agree
// with the literal sizes that paintEvent uses for the Active circle and the Ongoing arc.
int StepProgressBar::radius(Status status) {
    switch (status) {
        case Status::Pending:
            return 3;
        case Status::Milestone:
            return 4;
        default:
            return 6;
    }
}

// The sign is negative because Qt counts positive arc angles counter-clockwise. At 2,500,000,000
// ns the remainder is 500,000,000, a quarter of a turn, which gives -90 degrees.
double StepProgressBar::ongoingAngle(qint64 ns) {
    return -360.0 * static_cast<double>(ns % turnNs) / static_cast<double>(turnNs);
}

void StepProgressBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) measure();
    QWidget::changeEvent(event);
}

void StepProgressBar::measure() {
    QFontMetrics metrics(font());
    for (auto& step : steps_)
        step.width = metrics.horizontalAdvance(step.text);
    // New title widths change the size hint, so the enclosing layout has to be told as well as the
    // painter.
    updateGeometry();
    update();
}

void StepProgressBar::addStep(const QString& key, const QString& text, int weight, bool visible) {
    Step step;
    step.text = text;
    step.weight = weight;
    step.visible = visible;
    step.width = fontMetrics().horizontalAdvance(text);
    steps_.push_back(step);
    // A step with an empty key can be reached by index only. A key used twice leads to the step
    // added last.
    if (!key.isEmpty()) keys_.insert(key, static_cast<int>(steps_.size()) - 1);
    updateGeometry();
}

void StepProgressBar::activateKey(const QString& key) {
    // An unknown key becomes -1: no step is current, and all go back to Pending except the first
    // and last shown ones, which become milestones.
    activateIndex(keys_.value(key, -1));
}

// The passes rely on their order, later ones overriding earlier ones. With five shown steps and
// index 2, steps 3 and 4 become Pending, 0 and 4 Milestone, 0 and 1 Complete, and setStatus
// finally makes 2 Active. An index equal to the step count is allowed and leaves every step
// Complete.
void StepProgressBar::activateIndex(int index) {
    const int count = static_cast<int>(steps_.size());
    index = std::clamp(index, -1, count);
    for (int i = index + 1; i < count; ++i)
        steps_[i].status = Status::Pending;
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i) {
        if (!steps_[i].visible) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first >= 0) steps_[first].status = Status::Milestone;
    if (last >= 0) steps_[last].status = Status::Milestone;
    for (int i = 0; i < std::min(index, count); ++i)
        steps_[i].status = Status::Complete;
    active_ = index;
    setStatus(Status::Active);
}

int StepProgressBar::standingFor() const {
    if (active_ < 0 || active_ >= static_cast<int>(steps_.size())) return -1;
    for (int i = active_; i >= 0; --i)
        if (steps_[i].visible) return i;
    return -1;
}

void StepProgressBar::setStatus(Status status) {
    const int count = static_cast<int>(steps_.size());
    // On the last page, when it is not shown, every shown step stays complete.
    if (count > 0 && active_ == count - 1 && !steps_.back().visible) return;
    if (int i = standingFor(); i >= 0) {
        steps_[i].status = status;
        if (status == Status::Ongoing)
            timer_.start();
        else
            timer_.stop();
    }
    update();
}

int StepProgressBar::minimumWidth() const {
    int width = 0, shown = 0;
    for (const auto& step : steps_) {
        if (!step.visible) continue;
        width += step.width;
        ++shown;
    }
    // One padding before each title and one after the last: titles of 50, 60 and 70 need 180 + 4 *
    // 20 = 260.
    return width + textPadding * (shown + 1);
}

int StepProgressBar::minimumHeight() const {
    // The three paddings lie above the title, between title and mark, and below the mark.
    return fontMetrics().height() + 2 * indicatorRoom + 3 * verticalPadding;
}

QSize StepProgressBar::sizeHint() const {
    return {minimumWidth(), minimumHeight()};
}

// Besides returning the geometry, this stores each shown step's centre in its pos, which
// paintEvent reads afterwards. Titles of 50, 60 and 70 with weights 1, 3 and 1 in a width of 340
// have 80 to spare. The last weight does not count, so the gaps gain 20 and 60, and the centres
// fall at 45, 140 and 285.
StepProgressBar::Geometry StepProgressBar::layoutSteps() {
    Geometry g;
    for (int i = 0; i < static_cast<int>(steps_.size()); ++i)
        if (steps_[i].visible) g.shown.push_back(i);
    if (g.shown.empty()) return g;

    int totalWeight = 0;
    for (std::size_t k = 0; k + 1 < g.shown.size(); ++k)
        totalWeight += steps_[g.shown[k]].weight;
    const double extraWidth = width() - minimumWidth();
    const double extraHeight = height() - minimumHeight();

    double cursor = 0;
    for (int i : g.shown) {
        auto& step = steps_[i];
        cursor += textPadding + step.width / 2.0;
        step.pos = static_cast<int>(cursor);
        cursor += step.width / 2.0;
        // The total is 0 when a single step is shown; the test avoids the division and leaves the
        // spare width on the right.
        if (totalWeight > 0) cursor += static_cast<double>(step.weight) / totalWeight * extraWidth;
    }
    g.textY = static_cast<int>(extraHeight / 2 + verticalPadding + fontMetrics().ascent());
    g.lineY = static_cast<int>(height() - extraHeight / 2 - verticalPadding - indicatorRoom);

    int progress = 0;
    if (active_ >= static_cast<int>(steps_.size()))
        progress = width();
    else if (int i = standingFor(); i >= 0)
        progress = steps_[i].pos;
    for (std::size_t k = 0; k + 1 < g.shown.size(); ++k) {
        const auto& left = steps_[g.shown[k]];
        const auto& right = steps_[g.shown[k + 1]];
        Line line;
        line.x1 = left.pos + radius(left.status) + indicatorPadding;
        line.x2 = right.pos - radius(right.status) - indicatorPadding;
        // The line leading into the standing step is complete and the one after it is not. With
        // that step Active at 140, the line before it ends at 140 - 6 - 6 = 128, left of 140,
        // while the next one ends beyond it.
        line.complete = line.x2 < progress;
        g.lines.push_back(line);
    }
    return g;
}

void StepProgressBar::paintEvent(QPaintEvent*) {
    const auto g = layoutSteps();
    const QColor bold = palette().color(QPalette::Shadow);
    const QColor base = palette().color(QPalette::Dark);
    const QColor weak = base.lighter(140);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QFont plain = font();
    QFont strong = font();
    strong.setBold(true);
    strong.setUnderline(true);
    for (int i : g.shown) {
        const auto& step = steps_[i];
        const bool em = emphasised(step.status);
        p.setFont(em ? strong : plain);
        p.setPen(em ? bold : base);
        // Measured again in the font actually used: step.width holds the plain width, and a bold
        // title centred by that would sit off its mark.
        const int w = QFontMetrics(p.font()).horizontalAdvance(step.text);
        p.drawText(QPoint(step.pos - w / 2, g.textY), step.text);
    }

    const auto pen = [](const QColor& colour, qreal width) {
        return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    };
    const auto circle = [&p](int r) { p.drawEllipse(QPoint(0, 0), r, r); };
    for (int i : g.shown) {
        const auto& step = steps_[i];
        // Each mark is drawn around the origin, so the translation must be undone before the next
        // one or the offsets would add up.
        p.save();
        p.translate(step.pos, g.lineY);
        p.setBrush(Qt::NoBrush);
        switch (step.status) {
            case Status::Pending:
            case Status::Milestone:
                p.setPen(pen(weak, 2));
                circle(radius(step.status));
                break;
            case Status::Complete:
                p.setPen(pen(bold, 2));
                p.drawPolyline(QPolygon({QPoint(-4, 0), QPoint(-2, 3), QPoint(6, -6)}));
                break;
            case Status::Active:
                p.setPen(pen(bold, 2));
                circle(6);
                p.setPen(Qt::NoPen);
                p.setBrush(bold);
                circle(3);
                break;
            case Status::Failed:
                p.setPen(pen(bold, 3));
                p.drawLine(-4, -4, 4, 4);
                p.drawLine(-4, 4, 4, -4);
                break;
            case Status::Ongoing: {
                p.setPen(pen(weak, 2));
                circle(6);
                p.setPen(pen(bold, 2));
                const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
                // drawArc takes sixteenths of a degree: a start of -90 is passed as -1440, and the
                // span of 120 as 1920.
                p.drawArc(QRect(-6, -6, 12, 12), static_cast<int>(std::lround(ongoingAngle(now) * 16)),
                          120 * 16);
                break;
            }
        }
        p.restore();
    }

    for (const auto& line : g.lines) {
        p.setPen(line.complete ? pen(bold, 2) : pen(base, 1));
        p.drawLine(line.x1, g.lineY, line.x2, g.lineY);
    }
}

}  // namespace loomset::gui
