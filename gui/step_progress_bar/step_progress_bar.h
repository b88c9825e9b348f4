#pragma once
// The step indicator in the window's header: a row of step titles, each with a small mark
// under it, joined by lines. Steps can be registered without being shown (the About page,
// the second halves of the align and trim steps, the Done page); while such a step is
// current, the nearest shown step before it stands for it.

#include <QFont>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace loomset::gui {

class StepProgressBar : public QWidget {
    Q_OBJECT

public:
    enum class Status { Pending, Milestone, Complete, Active, Failed, Ongoing };

    struct Step {
        QString text;
        int weight = 1;  // share of the free width given to the line after this step
        bool visible = true;
        Status status = Status::Pending;
        int width = 0;  // width of `text` in the bar's font
        int pos = 0;    // horizontal centre, computed at each paint
    };

    // Where things go at the bar's current size; recomputed for every paint.
    struct Line {
        int x1, x2;
        bool complete;
    };
    struct Geometry {
        std::vector<int> shown;  // indices of the shown steps, left to right
        int textY = 0;           // baseline of the titles
        int lineY = 0;           // centre of the marks and lines
        std::vector<Line> lines;
    };

    static constexpr int textPadding = 20;
    static constexpr int verticalPadding = 4;
    static constexpr int indicatorPadding = 6;
    static constexpr int indicatorRoom = 10;  // radius reserved for every mark, whatever its status

    explicit StepProgressBar(QWidget* parent = nullptr);
    explicit StepProgressBar(const QFont& font, QWidget* parent = nullptr);

    // The font is the widget's own (QWidget::setFont); changing it measures the titles again.

    void addStep(const QString& key, const QString& text, int weight = 1, bool visible = true);
    void activateKey(const QString& key);
    void activateIndex(int index);
    void setStatus(Status status = Status::Active);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    int minimumWidth() const;
    int minimumHeight() const;

    const std::vector<Step>& steps() const { return steps_; }
    int active() const { return active_; }
    bool animating() const { return timer_.isActive(); }
    Geometry layoutSteps();

    static int radius(Status status);
    // Start angle, in degrees, of the working mark's arc at wall-clock time `ns`: one full
    // clockwise turn every two seconds, however often the bar repaints.
    static double ongoingAngle(qint64 ns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure();
    // The shown step standing for the current one, or -1.
    int standingFor() const;

    std::vector<Step> steps_;
    QHash<QString, int> keys_;
    int active_ = -1;
    QTimer timer_;
};

}  // namespace loomset::gui
