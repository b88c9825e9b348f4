#pragma once
// The Codons step: per marker, whether the exported character sets subset it by codon
// position, with which genetic code, reading frame and subset names. It edits no sequence:
// Next gathers the choices into `metas` on the window's thread and passes straight on, so the
// step never shows its wait page.

#include <QPointer>
#include <functional>
#include <vector>

#include "gui/items/marker_list_page.h"
#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_state.h"
#include "gui/machine/step_tri_sub_states.h"
#include "gui/model/codon_choices.h"
#include "gui/model/concatenation.h"

class QLabel;

namespace loomset::gui {

class OptionsDialog;
class StepCodons;

// The page: the marker list with its buttons. It rebuilds the list from the step's kept
// choices whenever the Markers step changed since the last rebuild.
class StepCodonsEdit : public StepTriStateEdit {
    Q_OBJECT

public:
    explicit StepCodonsEdit(StepCodons* step);

    std::optional<QString> description() const override {
        return QStringLiteral("Select which genes to subset");
    }
    void clear() override;

    // Subset / clear every selected row.
    void handleSubset();
    void handleClear();
    // Opens the options dialog for the selected rows (none selected: nothing).
    void handleEdit();

    const MarkerListPage& ui() const { return ui_; }
    // The warning above the list about subset markers that will be exported trimmed.
    QLabel* trimWarning() const { return trimWarning_; }
    // The options dialog while it is open.
    OptionsDialog* dialog() const;
    // Shows or hides the warning about subset markers that will be exported trimmed.
    void refreshTrimWarning();

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    StepCodons* codons() const;
    void buildList();

    MarkerListPage ui_;
    QLabel* trimWarning_ = nullptr;
    std::vector<model::CodonRow> rows_;
    QPointer<OptionsDialog> dialog_;
};

class StepCodons : public StepTriState {
    Q_OBJECT

public:
    StepCodons(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Character Sets by Codon"); }

    void clear() override;
    StepCodonsEdit* editPage() const;

    // Marker name as read -> genetic code, reading frame and subset names, for every subset
    // marker as of the last Next. The export applies it before renaming.
    model::CodonMetas& metas;
    // Every kept marker's choice by its name as read; they outlive rebuilds of the list.
    model::CodonChoices& choices;

protected:
    StepSubState* makeEdit() override;
    bool skipWait() override;

private:
    friend class StepCodonsEdit;
};

}  // namespace loomset::gui
