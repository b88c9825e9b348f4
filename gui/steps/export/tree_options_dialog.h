#pragma once
// The export page's FastTree options: the FastTree form over the page's parameter tree, with
// "Reset" (every default back) and "OK". Every edit is written into the tree and into the
// driver's values at once, so there is nothing to cancel; closing the dialog in any way keeps
// the edits. Modal to the window, destroyed when closed.

#include <QDialog>
#include <memory>

#include "engines/treebridge/fasttree_params.h"
#include "library/model/group.h"

class QPushButton;

namespace loomset::param {
class Model;
}

namespace loomset::gui {

class CustomView;

class TreeOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `tree` is the FastTree parameter tree; `params` receives its values after every change.
    TreeOptionsDialog(QWidget* parent, const QString& title, std::shared_ptr<Group> tree,
                      engines::treebridge::FastTreeParams& params);

    CustomView* view = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* okButton = nullptr;

private:
    void store();

    std::shared_ptr<Group> tree_;
    engines::treebridge::FastTreeParams& params_;
    param::Model* model_ = nullptr;
};

}  // namespace loomset::gui
