#pragma once
// The Files step: the user adds sequence files, folders and zip archives (drop, Import or the
// command line); each is inspected on the step's worker and listed with its markers, into the
// project's inputs, which every later step reads.
//
// Two sub-states: idle (the page is usable) and busy (a load runs behind a veil; the footer
// offers only Cancel). A load adds all of its files or none of them.

#include <QStringList>
#include <QTimer>
#include <QTreeWidgetItem>
#include <exception>
#include <optional>

#include "gui/machine/step_state.h"
#include "gui/model/concatenation.h"
#include "gui/model/input_load.h"
#include "gui/steps/input/input_page.h"
#include "library/stats/similar_names.h"

namespace loomset::worker {
class WorkerThread;
}
namespace loomset::widgets {
class ToolDialog;
}

namespace loomset::gui {

class StepInput : public StepState {
    Q_OBJECT

public:
    StepInput(const QString& name, StepStateMachine* machine, QStackedLayout* stack);
    ~StepInput() override;

    std::optional<QString> title() const override { return QStringLiteral("Import Input Files"); }
    std::optional<QString> description() const override {
        return QStringLiteral("Import and inspect sequence files");
    }

    void cog() override;
    // Queues `files` and starts loading them; with none, asks for them in a file dialog. Paths
    // added while a load runs wait for it to end.
    void handleAdd(const QStringList& files = {});
    // A drop: the local `paths` are added; the links that are not local files (`ignored`) are
    // named in a warning first.
    void handleDrop(const QStringList& paths, const QStringList& ignored);
    // Removes every selected file (marker rows are ignored).
    void handleRemove();
    // Opens the sample names: the groups that look like duplicates, and the renames.
    void handleSamples();
    // Back to an empty model and list (New).
    void clear() override;

    bool isBusy() const;
    // The running (or last) load: its progress counters may be read at any time.
    const model::InputLoad& load() const { return load_; }
    // The project's inputs (a view: the project owns them).
    model::Concatenation& data;
    worker::WorkerThread* worker = nullptr;

signals:
    void signalAdd();
    void signalDone();
    void signalRefresh();

protected:
    QWidget* draw() override;

private:
    QVariant work();
    void onDone();
    void onFail(const std::exception_ptr& error);
    void onCancel();
    void enterIdle(QEvent* event);
    void enterBusy();
    void exitBusy();
    void refresh();
    void updateRemove();
    void buildRows();
    // Names what the loaded folders and archives left out, when they left anything out.
    void showSkipped(const std::vector<std::shared_ptr<model::File>>& files);
    void addRows(const QList<QTreeWidgetItem*>& rows);
    widgets::ToolDialog* window() const;

    // The similar-name line from the groups found (after a load, by its worker).
    void showSimilar(const std::vector<SimilarNameGroup>& groups);

    model::InputLoad load_;
    // Found by the load's worker over the model as the load leaves it.
    std::vector<SimilarNameGroup> similarAfterLoad_;
    QStringList pending_;  // added during a load
    InputPage ui_;
    QTimer progress_;  // shows how far the running load is
    QState* idle_ = nullptr;
    QState* busy_ = nullptr;
    bool cancelled_ = false;
    int generation_ = 0;  // counts loads, so rows of an abandoned one are never added
    struct Building {
        int generation;
        std::vector<std::shared_ptr<model::File>> files;  // read, not yet in the model
        QList<QTreeWidgetItem*> rows;                     // made so far, not yet in the list
        std::size_t next;
    };
    std::optional<Building> building_;
};

}  // namespace loomset::gui
