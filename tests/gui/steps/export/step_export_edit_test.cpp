// The Export options page in the real window: the scheme and compression lists and which
// combinations they allow, the writer each combination gives (fresh, with its defaults), the
// dialog filter, the base name and the time string.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <filesystem>

#include "common/param/model.h"
#include "common/param/plain_view.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "gui/steps/input/step_input.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using model::FileCompression;
using model::FileScheme;

// Each test has a new window and changes the two lists through choose() and compress(), as a
// selection in the window would. It then looks at the writer the page made for that combination.
class StepExportEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<Main>(QStringList{});
        page = static_cast<StepExport*>(window->machine->states.at("export"))->editPage();
        window->show();
    }
    void TearDown() override { window->onReject(); }
    void choose(FileScheme scheme) {
        // The entries carry the enum value as an int, so the choice doesn't depend on their order
        // or text. A value not in the list gives index -1, which would clear the selection.
        page->scheme->setCurrentIndex(page->scheme->findData(static_cast<int>(scheme)));
    }
    void compress(FileCompression compression) {
        // setCurrentIndex() also works on a disabled list, so a test can ask for Zip where a user
        // could not.
        page->compression->setCurrentIndex(page->compression->findData(static_cast<int>(compression)));
    }
    std::vector<QString> items(QComboBox* box) {
        std::vector<QString> texts;
        for (int i = 0; i < box->count(); ++i)
            texts.push_back(box->itemText(i));
        return texts;
    }

    std::unique_ptr<Main> window;
    StepExportEdit* page = nullptr;
};

TEST_F(StepExportEditTest, StartsWithInterleavedNexusAndItsParameters) {
    EXPECT_EQ(items(page->scheme),
              (std::vector<QString>{"Interleaved Nexus", "Concatenated Fasta", "Concatenated Phylip",
                                    "Concatenated Ali", "Multifile Fasta", "Multifile Phylip",
                                    "Multifile Ali", "PartitionFinder", "IQTree", "Tabfile"}));
    EXPECT_EQ(items(page->compression), (std::vector<QString>{"None", "Zip Archive"}));
    EXPECT_EQ(page->scheme->currentIndex(), 0);
    EXPECT_FALSE(page->compression->isEnabled());
    EXPECT_EQ(page->compression->currentText(), "None");
    EXPECT_TRUE(page->timestamp->isChecked());
    EXPECT_EQ(page->writer->type(), FileType::File);
    EXPECT_EQ(page->writer->format(), FileFormat::Nexus);
    // One editor per parameter the writer shows.
    ASSERT_TRUE(page->param_view->model());
    EXPECT_EQ(page->param_view->model()->rowCount(), static_cast<int>(page->writer->params()->size()));
    // The row count above is compared with the writer's own count, which would also match if both
    // were zero. This rules that out.
    EXPECT_TRUE(page->param_view->model()->group()->size() > 0);
    EXPECT_EQ(page->scheme->toolTip(),
              "Select one of the available sequence file formats.\nSome options may only be available for "
              "certain formats.");
    EXPECT_EQ(page->timestamp->toolTip(), "The timestamp follows ISO 8601 in local time.");
}

// Each scheme is tried with Zip, and the ones that allow it also without. A single-file scheme has
// to give a plain file whatever the list says, while the others switch between an archive and a
// directory.
TEST_F(StepExportEditTest, CompressionOnlyForDirectorySchemesAndTheWriterItGives) {
    struct Case {
        FileScheme scheme;
        bool compressible;
        FileType zipped;  // the container with "Zip Archive" chosen where allowed
        QString filter;   // with "Zip Archive" where allowed
    };
    const std::vector<Case> cases = {
        {FileScheme::InterNexus, false, FileType::File, "Interleaved Nexus (*.nex)"},
        {FileScheme::ConcatFasta, false, FileType::File, "Concatenated Fasta (*.fas)"},
        {FileScheme::ConcatPhylip, false, FileType::File, "Concatenated Phylip (*.phy)"},
        {FileScheme::ConcatAli, false, FileType::File, "Concatenated Ali (*.ali)"},
        {FileScheme::MultiFasta, true, FileType::ZipArchive, "Multifile Fasta (*.zip)"},
        {FileScheme::MultiPhylip, true, FileType::ZipArchive, "Multifile Phylip (*.zip)"},
        {FileScheme::MultiAli, true, FileType::ZipArchive, "Multifile Ali (*.zip)"},
        {FileScheme::PartitionFinder, true, FileType::ZipArchive, "PartitionFinder (*.zip)"},
        {FileScheme::IQTree, true, FileType::ZipArchive, "IQTree (*.zip)"},
        {FileScheme::ConcatTab, false, FileType::File, "Tabfile (*.tsv)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(model::scheme_info(c.scheme).text));
        // From a zipped directory scheme, so a single-file scheme must set the list back.
        choose(FileScheme::MultiAli);
        compress(FileCompression::ZipArchive);
        choose(c.scheme);
        EXPECT_EQ(page->compression->isEnabled(), c.compressible);
        if (!c.compressible) {
            EXPECT_EQ(page->compression->currentText(), "None");
        }
        // For a single-file scheme this forces Zip onto the disabled list, and the writer must
        // remain a plain file all the same. For the others it chooses the archive.
        compress(FileCompression::ZipArchive);
        EXPECT_EQ(page->writer->type(), c.zipped);
        EXPECT_EQ(page->writer->format(), model::scheme_info(c.scheme).format);
        EXPECT_EQ(page->infer_dialog_filter(), c.filter);
        if (c.compressible) {
            compress(FileCompression::Uncompressed);
            // Without compression the same scheme writes a directory, which has no extension of
            // its own, so the dialog filter ends in "(*)".
            EXPECT_EQ(page->writer->type(), FileType::Directory);
            EXPECT_TRUE(page->infer_dialog_filter().endsWith("(*)"));
        }
    }
}

TEST_F(StepExportEditTest, ParametersReturnToTheirDefaultsWithAnotherScheme) {
    choose(FileScheme::ConcatFasta);
    // The default is read from the writer instead of being written out here, so the test still
    // holds if the default changes.
    const auto padding = page->writer->get("padding");
    page->writer->set("padding", "N");
    const auto* before = page->writer.get();
    // Choosing the current scheme again would not change the index, and the list would send no
    // signal. The detour through another scheme forces a new writer.
    choose(FileScheme::ConcatPhylip);
    choose(FileScheme::ConcatFasta);
    EXPECT_NE(page->writer.get(), before);
    EXPECT_EQ(page->writer->get("padding"), padding);
    // The view edits the new writer's own fields.
    auto* view = page->param_view->model();
    const auto field = view->field(view->index(0, 0));
    ASSERT_TRUE(field);
    // The addresses are compared, not the values: a view working on a copy would show equal
    // values, but edits made in it would never reach the writer.
    EXPECT_EQ(&*field, &page->writer->field(field->key()));
}

TEST_F(StepExportEditTest, BaseNameAndTimeString) {
    // With no input loaded the name falls back to "sequences"; the end of this test shows it
    // change once a file is there.
    EXPECT_EQ(page->infer_base_name(), "sequences");
    page->timestamp->setChecked(false);
    EXPECT_EQ(page->get_time_string(), "");
    page->timestamp->setChecked(true);
    EXPECT_EQ(page->get_time_string("20240102T030405"), "_20240102T030405");
    // Without an argument the current time is used, so only the shape can be checked: an
    // underscore, eight digits, a "T" and six digits.
    EXPECT_TRUE(QRegularExpression("^_\\d{8}T\\d{6}$")
                    .match(QString::fromStdString(page->get_time_string()))
                    .hasMatch());

    auto* input = static_cast<StepInput*>(window->machine->states.at("input"));
    const auto examples = fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    // The spy has to exist before the file is added, or it could miss the signal.
    QSignalSpy loaded(input, &StepInput::signalDone);
    // A state machine starts through the event loop, so it may not be running yet right after the
    // window is shown, and navigating has to wait for it.
    ASSERT_TRUE(loomset::testing::gui_wait_until([&] { return window->machine->isRunning(); }));
    window->machine->navigate(NavigateAction::Next);
    // The Files page has to be the current state before a file is added to it, and the step there
    // is not finished when navigate() returns.
    ASSERT_TRUE(
        loomset::testing::gui_wait_until([&] { return window->machine->configuration().contains(input); }));
    input->handleAdd({QString::fromStdString((examples / "16S.phy").string())});
    // wait() returns true only for a signal that arrives while it waits, so the loading must still
    // be under way here.
    ASSERT_TRUE(loaded.wait(20000));
    // The base name is now the input's file name without its extension: "16S.phy" gives "16S".
    EXPECT_EQ(page->infer_base_name(), "16S");
}

}  // namespace
}  // namespace loomset::gui::testing
