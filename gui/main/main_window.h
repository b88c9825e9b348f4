#pragma once
// The wizard's window: the colour scheme, the frame (header with the step bar, the body where
// each step shows its page, the footer) and the step machine with the steps in wizard order.

#include <QStringList>
#include <memory>

#include "common/widgets/tool_dialog.h"
#include "common/widgets/vector_pixmap.h"

class QStackedLayout;

namespace loomset::widgets {
class Header;
class NavigationFooter;
}  // namespace loomset::widgets

namespace loomset::gui::model {
class Project;
}

namespace loomset::gui {

class StepProgressBar;
class StepStateMachine;

class Main : public widgets::ToolDialog {
    Q_OBJECT

public:
    // `files` are loaded as if dropped on the Files page.
    explicit Main(const QStringList& files = {}, QWidget* parent = nullptr);
    ~Main() override;

    // Stops every running work before the window goes.
    void onReject() override;

    widgets::Header* header = nullptr;
    widgets::NavigationFooter* footer = nullptr;
    QStackedLayout* body = nullptr;
    StepProgressBar* stepProgressBar = nullptr;
    // Everything the wizard has loaded and decided; every step reads it through the machine.
    std::unique_ptr<model::Project> project;
    StepStateMachine* machine = nullptr;
    widgets::ColorMap colormap_icon;
    widgets::ColorMap colormap_icon_light;

private:
    void skin();
    void draw();
    void cog(const QStringList& files);
    void machineFinished();
};

}  // namespace loomset::gui
