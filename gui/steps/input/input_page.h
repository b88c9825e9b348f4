#pragma once
// The widgets of the Files page, built in one place: the drop frame with its controls, the
// file list and the summary line, and the loading veil laid over them.

#include <QStringList>

#include "common/widgets/frame.h"
#include "common/widgets/vector_pixmap.h"

class QLabel;
class QPushButton;

namespace loomset::widgets {
class SpinningCircle;
}

namespace loomset::gui {

class InfoLabel;
class TreeWidget;
class ViewSearchWidget;

// A panel that takes dropped files: a drag with URLs is accepted as a link, a drop hands over
// the local paths and, as shown to the user, the URLs that are not local files.
class DropFrame : public widgets::Frame {
    Q_OBJECT
public:
    explicit DropFrame(QWidget* parent = nullptr);

signals:
    void dropped(const QStringList& paths, const QStringList& ignored);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The veil shown over the page while files load: it fades the page towards the window colour
// and holds a banner with a message and a spinner in its centre.
class LoadingOverlay : public QFrame {
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget* parent = nullptr);
    widgets::SpinningCircle* spinner() const { return spinner_; }
    // "3 of 10 files, 5 markers read"; empty before the first report.
    void setProgress(int files, int total, int markers);
    void clearProgress();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    widgets::SpinningCircle* spinner_;
    QLabel* progress_;
};

struct InputPage {
    QWidget* page = nullptr;
    DropFrame* frame = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* samplesButton = nullptr;  // opens the sample names and their renames
    ViewSearchWidget* search = nullptr;
    TreeWidget* list = nullptr;
    InfoLabel* files = nullptr;
    InfoLabel* markers = nullptr;
    InfoLabel* samples = nullptr;
    InfoLabel* nucleotides = nullptr;
    // Under the summary, a link: "3 sample names look like duplicates"; hidden when none do.
    QLabel* similar = nullptr;
    LoadingOverlay* overlay = nullptr;

    // Builds the page; `iconColors` recolours the search icon.
    static InputPage build(const widgets::ColorMap& iconColors);
};

}  // namespace loomset::gui
