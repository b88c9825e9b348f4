#pragma once
// The line of links to the four summary reports of an export.

#include <QWidget>
#include <optional>
#include <string_view>

#include "gui/model/records.h"
#include "gui/records/record_metatype.h"

namespace loomset::gui {

class SummaryReportView : public QWidget {
    Q_OBJECT
public:
    explicit SummaryReportView(QWidget* parent = nullptr);

    // Shows the links for `report`; no report hides the whole line.
    void setReport(std::optional<model::SummaryReport> report);
    const std::optional<model::SummaryReport>& report() const { return report_; }

signals:
    // The user clicked the link of `record`.
    void link_clicked(const loomset::gui::model::Record& record);

private:
    void open(std::string_view key);

    std::optional<model::SummaryReport> report_;
};

}  // namespace loomset::gui
