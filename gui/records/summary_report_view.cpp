#include "gui/records/summary_report_view.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <functional>
#include <utility>

namespace loomset::gui {

namespace {

// A label that works as a link: the pointing hand, underlined while the pointer is over it, and
// `pressed` on a left-button press.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, std::function<void()> pressed, QWidget* parent)
        : QLabel(text, parent), pressed_(std::move(pressed)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        underline(true);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        underline(false);
        QLabel::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        // The callback comes last because its receivers run inside this call; neither the label
        // nor the event is touched after it.
        if (event->button() == Qt::LeftButton) pressed_();
    }

private:
    void underline(bool on) {
        QFont shown = font();
        shown.setUnderline(on);
        setFont(shown);
    }
    std::function<void()> pressed_;
};

struct Link {
    const char* text;
    const char* key;
};

constexpr Link kLinks[] = {
    {"Total", "total"},
    {"per input file", "by_input"},
    {"per sample", "by_taxon"},
    {"per marker", "by_gene"},
};

}  // namespace

SummaryReportView::SummaryReportView(QWidget* parent) : QWidget(parent) {
    qRegisterMetaType<model::Record>();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(10);
    // U+27A1, not U+2B95: the fonts a Debian desktop comes with (DejaVu) draw only the former.
    row->addWidget(new QLabel(QStringLiteral("➡"), this));
    row->addSpacing(6);
    row->addWidget(new QLabel(QStringLiteral("Summary reports:"), this));
    row->addSpacing(8);
    bool first = true;
    for (const auto& link : kLinks) {
        if (!std::exchange(first, false)) row->addWidget(new QLabel(QStringLiteral(", "), this));
        auto* label = new LinkLabel(
            QString::fromUtf8(link.text), [this, key = link.key] { open(key); }, this);
        label->setObjectName(QStringLiteral("summary_") + QString::fromUtf8(link.key));
        row->addWidget(label);
    }
    row->addStretch();
    // Nothing to link to until a report is set.
    hide();
}

void SummaryReportView::setReport(std::optional<model::SummaryReport> report) {
    report_ = std::move(report);
    setVisible(report_.has_value());
}

void SummaryReportView::open(std::string_view key) {
    if (!report_) return;
    // A copy: a receiver may set another report before this returns.
    if (const auto* record = report_->at(key)) emit link_clicked(model::Record(*record));
}

}  // namespace loomset::gui
