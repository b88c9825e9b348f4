// The wizard from the command line to a written export, as a user goes: the example files are
// loaded, the Export page's scheme is chosen, "Export" asks for the destination (answered
// through the dialog seam) and the run writes it. Each scheme's output equals what
// loomset-convert writes from the same markers with the same settings; renames, deletions,
// codon settings and trimming reach the output; the destination is never overwritten without a
// question, never one of the inputs, and a failed or cancelled run leaves it as it was, with no
// temporary file beside it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/rich_radio_button.h"
#include "common/widgets/text_edit_logger.h"
#include "common/worker/worker_thread.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/steps/codons/codon_item.h"
#include "gui/steps/codons/codon_list.h"
#include "gui/steps/codons/step_codons.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "gui/steps/filter/filter_item.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/input/sample_names_dialog.h"
#include "gui/steps/input/step_input.h"
#include "gui/steps/trim/step_trim_options.h"
#include "gui/steps/trim/step_trim_sets.h"
#include "gui/steps/trim/step_trim_sets_edit.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "library/files/file_types.h"
#include "library/operators/operators.h"
#include "library/readers/readers.h"
#include "library/util/resources.h"
#include "library/writers/writer_registry.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/wizard_test.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::entries;
using loomset::testing::gui_wait_until;
using loomset::testing::read_file;
using loomset::testing::write_file;
using model::FileCompression;
using model::FileScheme;

std::string key_text(const SampleKey& key) {
    std::string text;
    for (const auto& level : key)
        text += level.value_or("<none>") + "|";
    return text;
}

// Marker -> sample -> sequence, read back with the core's readers.
using Content = std::map<std::string, std::map<std::string, std::string>>;
// The maps sort by name, so two contents compare equal whatever the order of their markers and
// rows. If a marker repeats a sample key, the later row replaces the earlier one.
Content read_back(const fs::path& path) {
    Content content;
    for (const auto& gene : read_from_path(path)) {
        // Taking the entry before the row loop keeps a marker without rows in the result, so its
        // loss would still show in a comparison.
        auto& rows = content[gene.name()];
        for (std::size_t row = 0; row < gene.column().size(); ++row)
            rows[key_text(gene.column().key(row))] =
                std::string(gene.column().sequence(row).value_or("<none>"));
    }
    return content;
}

// The files of an output (itself when a file), relative name -> bytes.
std::map<std::string, std::string> output_files(const fs::path& path) {
    std::map<std::string, std::string> files;
    // Only a directory is walked. A zip counts as a file and is compared as raw archive bytes.
    // Only regular files are collected, so an empty subfolder in a directory output goes
    // unnoticed.
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), path).string()] = read_file(entry.path());
    } else {
        files[""] = read_file(path);
    }
    return files;
}

// Fixture for the export tests. SetUp opens the example files; a test that needs other inputs
// calls open() again with its own names and folder. Most tests then go toExport(), choose() and
// exportTo(), and check which step the run ended in.
class WizardExport : public WizardTest {
protected:
    void SetUp() override { open(); }
    // Hides the base class's open(), hence the qualified call inside. The step pointers are looked
    // up again after each opening. A fatal failure in the base call returns before that, leaving
    // them as they were.
    void open(const std::vector<std::string>& names = example_names(),
              const fs::path& folder = examples_dir()) {
        ASSERT_NO_FATAL_FAILURE(WizardTest::open(names, folder));
        input = step<StepInput>("input");
        exporter = step<StepExport>("export");
    }
    // A fatal failure in here ends only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void toExport() { walkTo(exporter->edit()); }
    // Picks the entries by their stored enum value, not by position or label. The compression is
    // set on every call, so leaving it out goes back to Uncompressed after an earlier zip. An
    // entry that is not in the box gives index -1, which clears the selection.
    void choose(FileScheme scheme, FileCompression compression = FileCompression::Uncompressed) {
        auto* page = exporter->editPage();
        page->scheme->setCurrentIndex(page->scheme->findData(static_cast<int>(scheme)));
        page->compression->setCurrentIndex(page->compression->findData(static_cast<int>(compression)));
    }
    // Export with `name` as the dialog's answer; true once the run has ended (done or fail).
    // A finished export passes through its done page straight on to the Done step.
    bool exportTo(DialogSeamGuard& seam, const fs::path& name) {
        // The answer has to be queued before next(), because that click is what opens the file
        // dialog.
        seam.fileName(QString::fromStdString(name.string()));
        next();
        // A failed run returns true as well; false means only that neither step was reached within
        // 30 seconds. Callers therefore check in(doneStep()) or in(exporter->fail()) afterwards.
        return gui_wait_until([&] { return in(doneStep()) || in(exporter->fail()); }, 30000);
    }

    // Both pointers are null until open() has succeeded, and the fixture does not delete them.
    StepInput* input = nullptr;
    StepExport* exporter = nullptr;
};

// --- Every scheme against loomset-convert ---

struct SchemeRun {
    // The first two fields drive the Export page, the last two are the command line arguments for
    // the same output. Each row must keep the pairs in step, or the two outputs cannot match.
    FileScheme scheme;
    FileCompression compression;
    const char* type;    // loomset-convert's TYPE
    const char* format;  // loomset-convert's FORMAT
};

class WizardExportSchemes : public WizardExport, public ::testing::WithParamInterface<SchemeRun> {};

// The markers of the examples in the wizard's order, as one zip of FASTA files that
// loomset-convert reads in that same order.
fs::path convertSource(const loomset::testing::TempDir& dir) {
    // The order of the files here decides the order of the markers in the concatenated schemes, so
    // it has to follow the wizard's own.
    std::vector<GeneSeries> genes;
    for (const char* name : {"COI.fas", "16S.phy", "nuclear.zip"})
        for (auto& gene : read_from_path(examples_dir() / name))
            genes.push_back(gene);
    auto writer = get_writer(FileType::ZipArchive, FileFormat::Fasta);
    // Exactly as read: no translation, padding, cleaning or leaving out.
    writer->set("translate_missing", "");
    writer->set("translate_gap", "");
    writer->set("padding", "");
    writer->set("sanitize", false);
    writer->set("drop_empty", false);
    // Lies beside the "gui" and "cli" folders, not in them, so it does not turn up in the listing
    // of the exported files.
    const auto source = dir / "source.zip";
    (*writer)(GeneStream(std::move(genes)), source);
    return source;
}

// The page writes to "gui/out" and loomset-convert to "cli/out". Separate folders let both use the
// same base name, so that names and bytes can be compared directly.
TEST_P(WizardExportSchemes, WritesWhatLoomsetConvertWrites) {
    const auto& c = GetParam();
    const auto& info = model::scheme_info(c.scheme);
    ASSERT_NO_FATAL_FAILURE(toExport());
    EXPECT_EQ(button("next")->text(), "&Export");
    choose(c.scheme, c.compression);
    EXPECT_EQ(exporter->editPage()->writer->format(), info.format);
    fs::create_directory(dir / "gui");
    fs::create_directory(dir / "cli");
    DialogSeamGuard seam;
    ASSERT_TRUE(exportTo(seam, dir / "gui" / "out"));
    // exportTo() is also true for a failed run, so success is asserted here, with the progress
    // label as the reason if it failed.
    ASSERT_TRUE(in(doneStep())) << exporter->waitPage()->progress()->label()->text().toStdString();
    // Just the file dialog: a question or an error box would have raised the count.
    ASSERT_EQ(seam.shown().size(), 1u);
    const auto& dialog = seam.shown()[0];
    EXPECT_EQ(dialog.title, window->title() + " - Export");
    EXPECT_EQ(dialog.filter.toStdString(),
              model::dialog_filter(info.text, exporter->editPage()->writer->type(), info.format));
    // The initial name: the base name of several inputs and the time stamp.
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(QDir::currentPath()) +
                                   "/sequences_\\d{8}T\\d{6}$")
                    .match(dialog.directory)
                    .hasMatch())
        << dialog.directory.toStdString();

    // The dialog was answered with a bare "out", so the page has to add the extension that belongs
    // to the type and format. For a single FASTA file, "out" becomes "out.fas".
    const auto extension = std::string(get_extension(exporter->editPage()->writer->type(), info.format));
    const auto written = dir / "gui" / ("out" + extension);
    EXPECT_EQ(exporter->result().target, written);
    // Four markers: COI, 16S, and rag1 and tyr from nuclear.zip.
    EXPECT_EQ(exporter->result().seqs, 4);
    EXPECT_TRUE(exporter->result().dropped.empty());
    // The listing must hold the output alone, which also rules out a temporary file left beside
    // it.
    EXPECT_EQ(entries(dir / "gui"), std::set<std::string>{"out" + extension});

    QProcess convert;
    convert.start(QString::fromStdString((executable_dir() / "loomset-convert").string()),
                  {QString::fromStdString(convertSource(dir).string()),
                   QString::fromStdString((dir / "cli").string()), "out", c.type, c.format});
    // Also false when the program could not be started, so the exit code below belongs to a run
    // that really took place.
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const auto expected = dir / "cli" / ("out" + extension);
    // No output of these schemes holds a time stamp: byte for byte.
    EXPECT_EQ(output_files(written), output_files(expected));
    // Equal bytes already mean equal markers; reading back shows in addition that the core's
    // readers can parse the output. The PartitionFinder and IQ-TREE outputs are compared by bytes
    // only.
    if (info.format != FileFormat::PartitionFinder && info.format != FileFormat::IQTree) {
        EXPECT_EQ(read_back(written), read_back(expected));
    }
}

// ZipArchive goes with the type "zip", while Uncompressed goes with "file" or "directory",
// depending on whether the scheme writes one file or several.
INSTANTIATE_TEST_SUITE_P(
    EveryScheme, WizardExportSchemes,
    ::testing::Values(SchemeRun{FileScheme::InterNexus, FileCompression::Uncompressed, "file", "nexus"},
                      SchemeRun{FileScheme::ConcatFasta, FileCompression::Uncompressed, "file", "fasta"},
                      SchemeRun{FileScheme::ConcatPhylip, FileCompression::Uncompressed, "file", "phylip"},
                      SchemeRun{FileScheme::ConcatAli, FileCompression::Uncompressed, "file", "ali"},
                      SchemeRun{FileScheme::MultiFasta, FileCompression::Uncompressed, "directory", "fasta"},
                      SchemeRun{FileScheme::MultiPhylip, FileCompression::ZipArchive, "zip", "phylip"},
                      SchemeRun{FileScheme::MultiAli, FileCompression::Uncompressed, "directory", "ali"},
                      SchemeRun{FileScheme::PartitionFinder, FileCompression::Uncompressed, "directory",
                                "partitionfinder"},
                      SchemeRun{FileScheme::IQTree, FileCompression::ZipArchive, "zip", "iqtree"},
                      SchemeRun{FileScheme::ConcatTab, FileCompression::Uncompressed, "file", "tab"}));

// --- What the earlier pages decided ---

TEST_F(WizardExport, RenamedDeletedAndCodonSettingsReachTheNexusFile) {
    auto* filter = static_cast<StepFilter*>(step("filter"));
    auto* codons = step<StepCodons>("codons");
    next();
    ASSERT_TRUE(gui_wait_until([&] { return in(filter); }));
    auto* coi = static_cast<FilterItem*>(filter->ui().list->findItems("COI", Qt::MatchExactly).value(0));
    auto* s16 = static_cast<FilterItem*>(filter->ui().list->findItems("16S", Qt::MatchExactly).value(0));
    // findItems() gives an empty list for an unknown name and value(0) then gives null, so both
    // pointers are checked before use.
    ASSERT_TRUE(coi && s16);
    coi->rename("COX1");
    // handleDelete() works on the selection, so 16S has to be selected first, and COI must not be.
    s16->setSelected(true);
    filter->handleDelete();
    ASSERT_NO_FATAL_FAILURE(walkTo(codons->edit()));
    // The Codons page lists the marker under its new name, so it is looked up as COX1.
    auto* row =
        dynamic_cast<CodonItem*>(codons->editPage()->ui().list->findItems("COX1", Qt::MatchExactly).value(0));
    ASSERT_TRUE(row);
    // The marker is made a subset before it gets a code and a frame, the same order a user's
    // double-clicks follow in the list.
    row->subset();
    row->setCode(GeneticCode(2));
    row->setFrame(ReadingFrame::P1);
    ASSERT_NO_FATAL_FAILURE(toExport());
    DialogSeamGuard seam;
    ASSERT_TRUE(exportTo(seam, dir / "run.nex"));
    ASSERT_TRUE(in(doneStep()));
    // The four example markers less the deleted 16S.
    EXPECT_EQ(exporter->result().seqs, 3);
    const std::string nexus = read_file(dir / "run.nex");
    EXPECT_NE(nexus.find("COX1"), std::string::npos);
    EXPECT_EQ(nexus.find("16S"), std::string::npos);
    // "COX1" does not contain "COI", so a hit anywhere in the file would be the name as read
    // leaking into the output.
    EXPECT_EQ(nexus.find("COI"), std::string::npos);
    // The subset names come from patterns in which "**" stands for the marker's name: "**_1st"
    // becomes "COX1_1st", built from the new name.
    for (const char* position : {"COX1_1st", "COX1_2nd", "COX1_3rd"})
        EXPECT_NE(nexus.find(position), std::string::npos) << position << "\n" << nexus;
    for (const char* marker : {"rag1", "tyr"})
        EXPECT_NE(nexus.find(marker), std::string::npos) << marker;
}

// The two files spell one sample "Bufo_bufo" and "Bufo bufo". Left alone they would be two
// samples, each with data for one marker only.
TEST_F(WizardExport, ASampleSpelledTwoWaysAndRenamedOnTheFilesPageIsOneRow) {
    dir.write("in/COI.fas", ">Bufo_bufo\nACGT\n>Rana\nACGA\n");
    dir.write("in/16S.fas", ">Bufo bufo\nGGCC\n>Rana\nGGCA\n");
    ASSERT_NO_FATAL_FAILURE(open({"COI.fas", "16S.fas"}, dir / "in"));
    auto* line = input->widget->findChild<QLabel*>("similarNames");
    ASSERT_TRUE(line && line->isVisible());
    input->widget->findChild<QPushButton*>("sampleNamesButton")->click();
    SampleNamesDialog* dialog = nullptr;
    // The dialog is looked up again on each poll, since it may not exist yet right after the
    // click.
    ASSERT_TRUE(
        gui_wait_until([&] { return (dialog = window->findChild<SampleNamesDialog*>()) != nullptr; }));
    // The first top-level item is the group of similar names and its second child one of the
    // spellings; renaming that one to "Bufo_bufo" leaves a single spelling.
    dialog->list->setCurrentItem(dialog->list->topLevelItem(0)->child(1));
    dialog->newName->setText("Bufo_bufo");
    dialog->renameButton->click();
    dialog->closeButton->click();
    // With one spelling left there is nothing similar to report, so the line has to go away by
    // itself.
    EXPECT_FALSE(line->isVisible());

    ASSERT_NO_FATAL_FAILURE(toExport());
    choose(FileScheme::ConcatFasta);
    exporter->editPage()->timestamp->setChecked(false);
    DialogSeamGuard seam;
    ASSERT_TRUE(exportTo(seam, dir / "frogs.fas"));
    ASSERT_TRUE(in(doneStep()));
    // Each row joins COI and 16S in input order: ACGT + GGCC for Bufo_bufo, ACGA + GGCA for Rana.
    // Unmerged spellings would show as a third row.
    EXPECT_EQ(read_file(dir / "frogs.fas"), ">Bufo_bufo\nACGTGGCC\n>Rana\nACGAGGCA\n");
}

TEST_F(WizardExport, ATrimmedMarkerIsExportedTrimmedUnlessTrimmingIsSkipped) {
    auto* options = step<StepTrimOptions>("trim_options");
    auto* trim = step<StepTrimSets>("trim_sets");
    ASSERT_NO_FATAL_FAILURE(walkTo(options));
    options->gblocksButton->click();
    next();
    ASSERT_TRUE(gui_wait_until([&] { return in(trim->edit()); }));
    trim->editPage()->ui().button("trimAll")->click();
    next();
    ASSERT_TRUE(gui_wait_until([&] { return in(trim->done()); }, 30000));
    // The trimmed form is read from this cache below, so 16S must really be in it.
    ASSERT_TRUE(trim->cache.cached("16S"));
    // Takes the only marker's rows without relying on the name under which the cache file holds
    // it.
    const auto trimmed = read_back(trim->cache.path("16S")).begin()->second;
    const auto loaded = read_back(examples_dir() / "16S.phy").at("16S");
    // A precondition of the test: if both forms were equal, the two exports below would pass
    // whichever form was written.
    ASSERT_NE(trimmed, loaded) << "Colsieve left 16S as it was; the test cannot tell the forms apart";

    ASSERT_NO_FATAL_FAILURE(toExport());
    choose(FileScheme::MultiFasta);
    {
        // The block ends this guard before the second export creates its own, so each export
        // starts with fresh answers and a fresh list of dialogs.
        DialogSeamGuard seam;
        ASSERT_TRUE(exportTo(seam, dir / "trimmed"));
        ASSERT_TRUE(in(doneStep()));
    }
    EXPECT_EQ(read_back(dir / "trimmed" / "16S.fas").at("16S"), trimmed);

    // Back to the trim options: "Skip trimming" exports the loaded form, the cache untouched.
    window->machine->navigate(NavigateAction::Back);
    // Back from the Done step lands on the options page of the export, not on its passed-through
    // done page.
    ASSERT_TRUE(gui_wait_until([&] { return in(exporter->edit()); }));
    ASSERT_NO_FATAL_FAILURE(walkTo(options, NavigateAction::Back));
    options->skipButton->click();
    ASSERT_NO_FATAL_FAILURE(toExport());
    DialogSeamGuard seam;
    ASSERT_TRUE(exportTo(seam, dir / "loaded"));
    ASSERT_TRUE(in(doneStep()));
    // The cache still holds the trimmed 16S, so this shows that the choice on the options page,
    // not the cache, decides which form is exported.
    EXPECT_EQ(read_back(dir / "loaded" / "16S.fas").at("16S"), loaded);
}

// --- The destination ---

TEST_F(WizardExport, AChangedNameThatExistsIsReplacedOnlyAfterAYes) {
    // The dialog is answered with "run.old", which does not exist, while the page turns it into
    // "run.fas", which does. A check on the typed name alone would miss the file, so the question
    // must be about the changed one.
    ASSERT_NO_FATAL_FAILURE(toExport());
    choose(FileScheme::ConcatFasta);
    write_file(dir / "run.fas", "keep me\n");
    {
        DialogSeamGuard seam;
        seam.answer(QMessageBox::No);
        seam.fileName(QString::fromStdString((dir / "run.old").string()));
        next();
        // The file dialog comes first, the question second.
        ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 2u; }));
        EXPECT_EQ(seam.shown()[0].defaultSuffix, "fas");
        EXPECT_TRUE(seam.shown()[1].text.contains("\"run.fas\" already exists"))
            << seam.shown()[1].text.toStdString();
        // The page must stay: a short bounded wait for a navigation that must not come.
        loomset::testing::gui_settle(100);
        EXPECT_TRUE(in(exporter->edit()));
        EXPECT_EQ(read_file(dir / "run.fas"), "keep me\n");
    }
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Yes);
    ASSERT_TRUE(exportTo(seam, dir / "run.old"));
    ASSERT_TRUE(in(doneStep()));
    EXPECT_NE(read_file(dir / "run.fas"), "keep me\n");
    // A concatenated file reads back as one marker, whatever the number of markers that went into
    // it.
    EXPECT_EQ(read_back(dir / "run.fas").size(), 1u);
    // Neither "run.old" nor a temporary file may remain beside the replaced file.
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"run.fas"});
}

TEST_F(WizardExport, ALoadedInputOrAnExistingFolderIsRefused) {
    // The inputs from a folder of their own, so the refusal could harm nothing if it failed.
    fs::copy(examples_dir(), dir / "in");
    ASSERT_NO_FATAL_FAILURE(open({"COI.fas", "16S.phy"}, dir / "in"));
    ASSERT_NO_FATAL_FAILURE(toExport());
    choose(FileScheme::ConcatFasta);
    // Kept to prove below that the refused export did not touch the input.
    const std::string before = read_file(dir / "in" / "COI.fas");
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    seam.fileName(QString::fromStdString((dir / "in" / "COI").string()));  // becomes COI.fas
    next();
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 2u; }));
    EXPECT_EQ(seam.shown()[1].text, "Destination holds loaded input");
    EXPECT_TRUE(seam.shown()[1].informativeText.contains("COI.fas"));
    EXPECT_EQ(read_file(dir / "in" / "COI.fas"), before);

    choose(FileScheme::MultiFasta);
    seam.answer(QMessageBox::Ok);
    seam.fileName(QString::fromStdString((dir / "in").string()));
    next();
    // The same guard serves both attempts, so the count goes on: a file dialog and a box from the
    // first, then another of each. The second box is therefore at index 3.
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 4u; }));
    EXPECT_EQ(seam.shown()[3].text, "Destination must be the name of a new directory");
    // The page must stay: a short bounded wait for a navigation that must not come.
    loomset::testing::gui_settle(100);
    EXPECT_TRUE(in(exporter->edit()));
    EXPECT_EQ(entries(dir / "in"), (std::set<std::string>{"COI.fas", "16S.phy", "nuclear.zip"}));
}

// The export reads its inputs again, a loaded folder with everything under it: an output
// anywhere inside that folder would be read by the next export (its markers twice), so it is
// refused before anything is written. Beside the folder and a loaded zip it runs, and runs
// again to the same file.
TEST_F(WizardExport, ADestinationInsideALoadedFolderIsRefusedAndBesideItExportsRepeat) {
    // Three markers in all: COI and the nested rag1 in the loaded folder, and 16S in a zip beside
    // it.
    dir.write("markers/COI.fas", ">a\nACGT\n>b\nACGA\n>c\nACGG\n");
    dir.write("markers/nuclear/rag1.fas", ">a\nTTGA\n>b\nTTGC\n>c\nTTGG\n");
    dir.write("16S.fas", ">a\nGGCC\n>b\nGGCA\n>c\nGGCT\n");
    // The "m" option moves 16S.fas into the archive and deletes the loose file, so the marker
    // exists only in the zip.
    ASSERT_EQ(std::system(("cd '" + dir.path().string() + "' && zip -qm 16S.zip 16S.fas").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(open({"markers", "16S.zip"}, dir.path()));
    ASSERT_NO_FATAL_FAILURE(toExport());
    // A file directly in the loaded folder, a new directory one level deeper, and a zip: the
    // refusal must not depend on the depth or the kind of output.
    const std::tuple<FileScheme, FileCompression, fs::path> refused[] = {
        {FileScheme::InterNexus, FileCompression::Uncompressed, dir / "markers" / "all.nex"},
        {FileScheme::MultiFasta, FileCompression::Uncompressed, dir / "markers" / "nuclear" / "out"},
        {FileScheme::MultiFasta, FileCompression::ZipArchive, dir / "markers" / "out.zip"},
    };
    for (const auto& [scheme, compression, target] : refused) {
        choose(scheme, compression);
        // A new guard for each target starts the list of dialogs from zero, so two are expected
        // every time.
        DialogSeamGuard seam;
        seam.answer(QMessageBox::Ok);
        seam.fileName(QString::fromStdString(target.string()));
        next();
        ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 2u; })) << target;
        EXPECT_EQ(seam.shown()[1].text, "Destination lies inside a loaded folder");
        const auto why = seam.shown()[1].informativeText;
        // The box names the folder that was loaded, even when the target lies in its subfolder
        // "nuclear".
        EXPECT_TRUE(why.contains("\"" + QString::fromStdString((dir / "markers").string()) + "\""))
            << why.toStdString();
        // The page must stay: a short bounded wait for a navigation that must not come.
        loomset::testing::gui_settle(100);
        EXPECT_TRUE(in(exporter->edit()));
    }
    EXPECT_EQ(entries(dir / "markers"), (std::set<std::string>{"COI.fas", "nuclear"}));
    EXPECT_EQ(entries(dir / "markers" / "nuclear"), std::set<std::string>{"rag1.fas"});

    // Also returns to Uncompressed, since the last refused case had chosen the zip.
    choose(FileScheme::InterNexus);
    std::string first;
    // The second run finds the first one's all.nex in place, and only a file name is queued for
    // it, no answer to a question.
    for (int run = 0; run < 2; ++run) {
        {
            DialogSeamGuard seam;
            ASSERT_TRUE(exportTo(seam, dir / "all.nex"));
            ASSERT_TRUE(in(doneStep()));
        }
        // Would rise above three in the second run if the first output were read as an input.
        EXPECT_EQ(exporter->result().seqs, 3) << "run " << run;
        EXPECT_FALSE(exporter->waitPage()->log()->toPlainText().contains("skipped"))
            << exporter->waitPage()->log()->toPlainText().toStdString();
        if (run == 0) first = read_file(dir / "all.nex");
        window->machine->navigate(NavigateAction::Back);
        ASSERT_TRUE(gui_wait_until([&] { return in(exporter->edit()); }));
    }
    EXPECT_EQ(read_file(dir / "all.nex"), first);
    // 16S.fas is gone because it was moved into the zip; all.nex is the only thing the two runs
    // added.
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"16S.zip", "all.nex", "markers"}));
}

// --- Faults: a box with the error, the destination as it was, Back keeps the options ---

class WizardExportFault : public WizardExport {
protected:
    // Runs the export into `name` and expects the failure box; returns its informative text.
    QString failingExport(DialogSeamGuard& seam, const fs::path& name, const QString& kind) {
        // Answers the failure box, and is queued before the export starts. The helper returns a
        // value, so it cannot use ASSERT macros; the early return below keeps it from indexing a
        // box that was not shown.
        seam.answer(QMessageBox::Ok);
        EXPECT_TRUE(exportTo(seam, name));
        EXPECT_TRUE(in(exporter->fail()));
        EXPECT_EQ(seam.shown().size(), 2u);
        if (seam.shown().size() < 2) return {};
        EXPECT_EQ(seam.shown()[1].text, kind);
        EXPECT_EQ(exporter->waitPage()->progress()->label()->text(), "Export failed: " + kind);
        return seam.shown()[1].informativeText;
    }
    // Fits only tests that keep the scheme and padding from SetUp(); a test that chooses another
    // scheme has to check its options itself.
    void backKeepsTheOptions() {
        button("back")->click();
        ASSERT_TRUE(gui_wait_until([&] { return in(exporter->edit()); }));
        EXPECT_EQ(exporter->editPage()->scheme->currentData().toInt(),
                  static_cast<int>(FileScheme::MultiFasta));
        EXPECT_EQ(exporter->editPage()->writer->get("padding").as_text(), "N");
        // The same count that the cancel test expects: a failed run must not leave filters of its
        // own on the page's writer, where they would add up with each attempt.
        EXPECT_EQ(exporter->editPage()->writer->filters.size(), 1u);
    }
    void SetUp() override {
        WizardExport::SetUp();
        ASSERT_NO_FATAL_FAILURE(toExport());
        choose(FileScheme::MultiFasta);
        // Set after choose(), so that it applies to the writer of the chosen scheme. A later
        // choose() in a test is followed by setting it again.
        exporter->editPage()->writer->set("padding", "N");
    }
};

TEST_F(WizardExportFault, AFolderThatCannotBeWritten) {
    DialogSeamGuard seam;
    // The parent folder "missing" does not exist, and the export must not create it: the test
    // folder has to be empty afterwards.
    const auto target = dir / "missing" / "out";
    const auto message = failingExport(seam, target, "OSError");
    EXPECT_TRUE(message.contains(QString::fromStdString(target.string()))) << message.toStdString();
    EXPECT_TRUE(fs::is_empty(dir.path()));
    backKeepsTheOptions();
}

TEST_F(WizardExportFault, AFullDisk) {
    choose(FileScheme::ConcatFasta, FileCompression::Uncompressed);
    exporter->editPage()->writer->set("padding", "N");
    write_file(dir / "out.fas", "the old export\n");
    // A write beyond the file size limit raises SIGXFSZ, which ends the process by default.
    // Ignored, it makes the write fail with an error that the export can report, much as a full
    // disk does.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = 1024;  // the output is several times larger
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    seam.fileName(QString::fromStdString((dir / "out.fas").string()));
    next();
    // The result is kept, not asserted at once: a return here would leave the limit and the
    // ignored signal in force for the whole process, and so for later tests. Both are restored
    // first.
    const bool ended = gui_wait_until([&] { return in(doneStep()) || in(exporter->fail()); }, 30000);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(in(exporter->fail()));
    // The file dialog and the failure box. "out.fas" was typed with its extension, so the name is
    // not changed and the page asks no question about replacing it.
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_TRUE(seam.shown()[1].informativeText.contains(QString::fromStdString((dir / "out.fas").string())))
        << seam.shown()[1].informativeText.toStdString();
    // The old content survives a run that failed while writing, so the output cannot have been
    // written straight over the destination.
    EXPECT_EQ(read_file(dir / "out.fas"), "the old export\n");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.fas"});
    button("back")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(exporter->edit()); }));
    EXPECT_EQ(exporter->editPage()->writer->get("padding").as_text(), "N");
}

TEST_F(WizardExportFault, NamesTheWriterRefuses) {
    auto* filter = static_cast<StepFilter*>(step("filter"));
    ASSERT_NO_FATAL_FAILURE(walkTo(filter, NavigateAction::Back));
    // Two names that clean to one file name.
    static_cast<FilterItem*>(filter->ui().list->findItems("COI", Qt::MatchExactly).value(0))->rename("mt 1");
    // The space in "mt 1" is cleaned to an underscore, which gives "mt_1", the other marker's
    // name. With one file per marker, both would claim the same file.
    static_cast<FilterItem*>(filter->ui().list->findItems("16S", Qt::MatchExactly).value(0))->rename("mt_1");
    ASSERT_NO_FATAL_FAILURE(toExport());
    DialogSeamGuard seam;
    const auto message = failingExport(seam, dir / "out", "InvalidGeneSeries");
    EXPECT_TRUE(message.contains("mt 1") && message.contains("mt_1")) << message.toStdString();
    EXPECT_TRUE(fs::is_empty(dir.path()));
    backKeepsTheOptions();
}

TEST_F(WizardExport, CancelLeavesNothingAtTheDestination) {
    ASSERT_NO_FATAL_FAILURE(toExport());
    choose(FileScheme::MultiAli);
    // The run holds at the first marker it reports (the bar is paced, so which one varies;
    // the last at the latest, before it is written) until the cancel request reaches it.
    std::atomic<bool> holding{false};
    // The direct connection runs this lambda in the thread that emits the signal, the worker, so
    // sleeping there holds the run while the window still responds. Queued to the GUI thread, it
    // would block the very click on "cancel" it waits for. The flag is atomic because one thread
    // sets it and the other polls it.
    QObject::connect(
        exporter, &StepTriState::updated, exporter,
        [&](const QVariantList& arguments, const QVariantMap&) {
            if (arguments.size() < 3 || !arguments[2].toString().startsWith("Exporting sequence ")) return;
            holding = true;
            // At most 2000 waits of 5 ms, about 10 seconds, so a cancel that never arrives fails
            // the test instead of hanging it.
            for (int i = 0; i < 2000 && !QThread::currentThread()->isInterruptionRequested(); ++i)
                QThread::msleep(5);
        },
        Qt::DirectConnection);
    DialogSeamGuard seam;
    seam.fileName(QString::fromStdString((dir / "out").string()));
    next();
    ASSERT_TRUE(gui_wait_until([&] { return holding.load(); }, 20000));
    // Exclusion off and no trees: the export pass is step 1 of 1.
    EXPECT_TRUE(gui_wait_until([&] {
        for (auto* label : window->header->findChildren<QLabel*>())
            if (label->text().contains("Step 1/1: Exporting sequences")) return true;
        return false;
    }));
    // The answer to the confirmation is queued before the click that brings it up.
    seam.answer(QMessageBox::Yes);
    button("cancel")->click();
    ASSERT_TRUE(gui_wait_until([&] { return in(exporter->edit()); }, 10000));
    // The page can be back before the thread has ended. Waiting for the thread makes the check of
    // the folder final, and keeps `holding` alive for as long as the lambda may use it.
    ASSERT_TRUE(gui_wait_until([&] { return !exporter->worker->isRunning(); }, 10000));
    EXPECT_EQ(seam.shown().back().text, "Cancel file export?");
    // The streamed part is evaluated only when the check fails, and then the folder has at least
    // one entry, so begin() can be dereferenced.
    EXPECT_TRUE(fs::is_empty(dir.path())) << *entries(dir.path()).begin();
    EXPECT_EQ(exporter->editPage()->writer->filters.size(), 1u);
}

}  // namespace
}  // namespace loomset::gui::testing
