/*
 * Builds the widgets of the Codons page and turns edit requests in the marker list into toggles.
 * CodonsPage::build() creates the widgets and returns plain pointers to them; the buttons and the
 * trim warning come out unconnected, so the step wires them up afterwards. In the list, edit
 * requests and activation both end in CodonList::toggle(), which changes the row first and then
 * emits toggled().
 */
#include "gui/steps/codons/codons_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/widgets/push_button.h"
#include "gui/items/info_label.h"
#include "gui/items/list_panel.h"
#include "gui/items/view_search_widget.h"
#include "gui/steps/codons/codon_delegate.h"
#include "gui/steps/codons/codon_item.h"

namespace loomset::gui {

CodonList::CodonList(QWidget* parent) : TreeWidget(parent) {
    setObjectName(QStringLiteral("codonList"));
    setColumnCount(5, 5);
    setIndentation(0);
    setRootIsDecorated(false);
    setHeaders({"Name", "Action", "Genetic Code", "Reading Frame", "Naming"},
               {"Marker name", "Pending action", "Genetic code variant (translation table)", "Reading frame",
                "Codon naming method"});
    // These triggers are also the mask that edit() tests, so a trigger added here can toggle rows
    // as well as open editors.
    setEditTriggers(DoubleClicked | EditKeyPressed);
    setItemDelegate(new CodonDelegate(this));
    connect(this, &QTreeWidget::itemActivated, this, &CodonList::toggle);
}

// Returns true once the request has been dealt with. Columns 0 and 1 toggle a row in either state,
// while columns 2 to 4 toggle it only while it is not subset. A double-click on column 3 of a
// subset row therefore falls through to the base class, which can open the editor; on a row that
// is not subset it toggles.
bool CodonList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The view also calls this to pass events to open editors; only real edit requests toggle.
    const bool request = trigger == AllEditTriggers || (trigger & editTriggers());
    if (request && index.isValid()) {
        auto* item = dynamic_cast<CodonItem*>(itemFromIndex(index));
        if (item && (!item->isSubset() || index.column() < 2)) {
            toggle(item);
            // Handled: a double-click must not also activate (and so toggle back) the row.
            return true;
        }
    }
    return TreeWidget::edit(index, trigger, event);
}

void CodonList::toggle(QTreeWidgetItem* item) {
    auto* row = dynamic_cast<CodonItem*>(item);
    // The cast gives null for a null item or another item type, and nothing is emitted then.
    if (!row) return;
    row->toggle();
    scrollToItem(row);
    emit toggled(row);
}

CodonsPage CodonsPage::build(const widgets::ColorMap& iconColors) {
    CodonsPage p;
    auto* layout = instructionPage(QStringLiteral(
        "Select markers for codon subsetting in the character set specifications of the output file. "
        "Double-click an option field to edit it."));
    p.page = layout->parentWidget();

    p.trimWarning = new QLabel;
    p.trimWarning->setObjectName(QStringLiteral("trimWarning"));
    p.trimWarning->setWordWrap(true);
    p.trimWarning->setTextFormat(Qt::PlainText);
    QFont bold = p.trimWarning->font();
    bold.setBold(true);
    p.trimWarning->setFont(bold);
    // Stays hidden until StepCodonsEdit::refreshTrimWarning() has text to show.
    p.trimWarning->hide();
    layout->addWidget(p.trimWarning);

    p.list = new CodonList;
    p.subsetButton = pushButton(QStringLiteral("Subset"), QStringLiteral("subset"));
    p.editButton = pushButton(QStringLiteral("Edit"), QStringLiteral("edit"));
    p.clearButton = pushButton(QStringLiteral("Clear"), QStringLiteral("clear"));
    p.search = new ViewSearchWidget(p.list, iconColors);
    p.markers = infoLabel(QStringLiteral("Markers"), QStringLiteral("Total number of markers."),
                          QStringLiteral("markers"));
    p.selected =
        infoLabel(QStringLiteral("Selected"), QStringLiteral("Number of markers selected for subsetting."),
                  QStringLiteral("selected"));
    auto* frame =
        listPanel({p.subsetButton, p.editButton, p.clearButton}, p.search, p.list, {p.markers, p.selected});
    frame->setObjectName(QStringLiteral("codonsFrame"));
    // The stretch factor of 1 gives spare height to the list frame rather than to the warning.
    layout->addWidget(frame, 1);
    return p;
}

}  // namespace loomset::gui
