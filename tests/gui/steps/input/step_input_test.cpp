// The Files page in the real window: import through the dialog, drops, the command line,
// re-import, removal, the summary, the failure boxes of bad inputs and a cancelled load.

#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "common/widgets/spinning_circle.h"
#include "gui/items/field_format.h"
#include "gui/model/project.h"
#include "input_fixture.h"

namespace loomset::gui::testing {
namespace {

using loomset::testing::DialogSeamGuard;
using Mode = widgets::NavigationFooter::Mode;

TEST_F(InputPageTest, ImportThroughTheDialogListsFilesAndMarkers) {
    open();
    EXPECT_EQ(window->header->findChild<QLabel*>("taskTitle")->text(), "Import Input Files");
    EXPECT_FALSE(enabled("next"));  // nothing loaded yet
    EXPECT_EQ(summary("files"), "Files: 0");

    DialogSeamGuard seam;
    seam.fileNames({qpath(examples_dir() / "nuclear.zip"), qpath(examples_dir() / "COI.fas"),
                    qpath(examples_dir() / "16S.phy")});
    QSignalSpy done(input(), &StepInput::signalDone);
    child<QPushButton>("import")->click();
    ASSERT_TRUE(done.wait(20000));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].kind, "file");
    EXPECT_EQ(seam.shown()[0].title, "Loomset - Open File");

    EXPECT_EQ(loadOrder(), (std::vector<std::string>{"nuclear.zip", "COI.fas", "16S.phy"}));
    EXPECT_EQ(shownRows(), (QStringList{"16S.phy", "COI.fas", "nuclear.zip"}));  // by name
    auto* zip = row("nuclear.zip");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->text(1), "Multi-Fasta");
    EXPECT_TRUE(zip->font(0).bold());
    ASSERT_EQ(zip->childCount(), 2);
    EXPECT_EQ(zip->child(0)->text(0), "rag1");
    EXPECT_EQ(zip->child(0)->text(1), "");
    EXPECT_FALSE(zip->child(0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(row("16S.phy")->text(1), "Phylip");
    EXPECT_EQ(row("16S.phy")->text(2), "5");
    EXPECT_TRUE(row("COI.fas")->text(4).endsWith("%"));
    EXPECT_EQ(row("COI.fas")->childCount(), 1);

    EXPECT_EQ(summary("files"), "Files: 3");
    EXPECT_EQ(summary("markers"), "Markers: 4");
    const auto samples = input()->data.all_samples()->size();
    EXPECT_EQ(summary("samples"), QString("Samples: %1").arg(samples));
    EXPECT_EQ(summary("nucleotides"),
              "Nucleotides: " + withThousands(static_cast<qlonglong>(input()->data.nucleotides())));
    EXPECT_TRUE(enabled("next"));
    EXPECT_TRUE(enabled("back"));
    EXPECT_FALSE(enabled("cancel"));
    EXPECT_GE(window->project->revisions.revision(model::Stage::Files), 0);
}

TEST_F(InputPageTest, AZipOfAFolderWithNotesAndTreesGivesEveryLocusAndNamesWhatWasSkipped) {
    // As the desktop's "Compress" makes it: one top folder, a README and an earlier analysis's
    // trees beside the loci, and a subfolder of more loci.
    dir.write("loci/COI.fas", ">a\nACGT\n>b\nACGA\n");
    dir.write("loci/16S.phy", "2 3\na GGC\nb GGA\n");
    dir.write("loci/nuclear/rag1.fas", ">a\nTTGA\n>b\nTTGC\n");
    dir.write("loci/README.txt", "Loci of the study, aligned with MAFFT.\n");
    dir.write("loci/COI.tre", "((a:0.1,b:0.2):0.1);\n");
    ASSERT_EQ(std::system(("cd '" + dir.path().string() + "' && zip -qr loci.zip loci").c_str()), 0);
    open();
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    dropAndWait({dir / "loci.zip"});
    ASSERT_TRUE(gui_wait_until([&] { return !seam.shown().empty(); }, 5000));
    EXPECT_EQ(shownRows(), QStringList{"loci.zip"});
    auto markers = input()->data.charsets().keys();
    std::ranges::sort(markers);
    EXPECT_EQ(markers, (std::vector<std::string>{"16S", "COI", "rag1"}));
    // The formats in the order the archive lists its members, which zip took from the folder.
    const auto label = row("loci.zip")->text(1);
    EXPECT_TRUE(label == "Multi-Fasta+Phylip" || label == "Multi-Phylip+Fasta") << label.toStdString();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, "Entries that hold no sequence data were skipped:");
    const auto note = seam.shown()[0].informativeText;
    EXPECT_TRUE(note.startsWith("loci.zip: ")) << note.toStdString();
    EXPECT_NE(note.indexOf("loci/README.txt"), -1) << note.toStdString();
    EXPECT_NE(note.indexOf("loci/COI.tre"), -1) << note.toStdString();
    EXPECT_TRUE(enabled("next"));
}

TEST_F(InputPageTest, CancelledDialogAddsNothing) {
    open();
    DialogSeamGuard seam;
    // An empty result is what a cancelled dialog returns.
    seam.fileNames({});
    child<QPushButton>("import")->click();
    // Lets pending events run once, so that a load started by mistake would have a chance to show.
    QCoreApplication::processEvents();
    EXPECT_FALSE(input()->isBusy());
    EXPECT_TRUE(input()->data.files.empty());
}

// Small files with known contents, so that totals and sorting can be worked out by hand.
TEST_F(InputPageTest, DroppedFilesJoinInDropOrderAndListSortedByColumn) {
    open();
    auto c = dir.write("c.fas", ">s1\nACGT\n>s2\nAC--\n");
    auto a = dir.write("a.fas", ">s2\nAAAA\n>s3\nNNNN\n");
    auto b = dir.write("b.fas", ">s1\nAC\n>s4\nACGTT\n");
    dropAndWait({c, a, b});
    EXPECT_EQ(loadOrder(), (std::vector<std::string>{"c.fas", "a.fas", "b.fas"}));
    EXPECT_EQ(shownRows(), (QStringList{"a.fas", "b.fas", "c.fas"}));
    // The sequences of b.fas have lengths 2 and 5 and are not uniform, while both sequences of
    // c.fas have length 4.
    EXPECT_EQ(row("b.fas")->text(5), "No");
    EXPECT_EQ(row("c.fas")->text(5), "Yes");
    // s3 holds only missing data: the samples are s1, s2, s4, each counted once.
    EXPECT_EQ(summary("samples"), "Samples: 3");
    // Gaps and N do not count: c.fas gives 4 + 2, a.fas gives 4 + 0 and b.fas gives 2 + 5, which
    // makes 17.
    EXPECT_EQ(summary("nucleotides"), "Nucleotides: 17");

    list()->sortByColumn(4, Qt::DescendingOrder);  // Missing: a 50%, c 25%, b 0%
    EXPECT_EQ(shownRows(), (QStringList{"a.fas", "c.fas", "b.fas"}));
    EXPECT_EQ(row("a.fas")->text(4), "50.00%");
}

// Links from a browser or a remote folder cannot be read: they are named, and the local files
// of the same drop load.
TEST_F(InputPageTest, DroppedLinksThatAreNotLocalFilesAreNamedAndTheLocalOnesLoad) {
    open();
    const auto a = dir.write("a.fas", ">s1\nACGT\n>s2\nACGA\n");
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    QSignalSpy done(input(), &StepInput::signalDone);
    drop(QList<QUrl>{QUrl("https://example.org/data/COI.fas"), QUrl::fromLocalFile(qpath(a)),
                     QUrl("sftp://me:secret@host/16S.phy")});
    ASSERT_TRUE(done.count() > 0 || done.wait(20000));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, "Dropped links that are not files on this computer were ignored:");
    EXPECT_EQ(seam.shown()[0].informativeText, "https://example.org/data/COI.fas\nsftp://me@host/16S.phy");
    EXPECT_EQ(loadOrder(), std::vector<std::string>{"a.fas"});

    // Only links: the box, and neither a load nor the file dialog.
    seam.answer(QMessageBox::Ok);
    drop(QList<QUrl>{QUrl("https://example.org/data/rag1.fas")});
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 2u; }));
    EXPECT_EQ(seam.shown()[1].informativeText, "https://example.org/data/rag1.fas");
    // Neither a load nor a dialog is to come: a short bounded wait for what must not start.
    loomset::testing::gui_settle(100);
    EXPECT_FALSE(input()->isBusy());
    EXPECT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(loadOrder(), std::vector<std::string>{"a.fas"});
}

TEST_F(InputPageTest, ReimportReplacesTheRowAndMovesToTheEndOfTheLoadOrder) {
    open();
    auto a = dir.write("a.fas", ">s1\nACGT\n");
    auto b = dir.write("b.fas", ">s1\nACGT\n");
    dropAndWait({a, b});
    const int before = window->project->revisions.revision(model::Stage::Files);
    loomset::testing::write_file(a, ">s1\nACGTACGT\n>s2\nAC\n");
    dropAndWait({a});
    EXPECT_EQ(loadOrder(), (std::vector<std::string>{"b.fas", "a.fas"}));
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(row("a.fas")->text(3), "10");
    EXPECT_EQ(row("a.fas")->text(2), "2");
    EXPECT_GT(window->project->revisions.revision(model::Stage::Files), before);
}

TEST_F(InputPageTest, RemoveDeletesSelectedFilesAndIgnoresMarkerRows) {
    open({qpath(examples_dir() / "COI.fas"), qpath(examples_dir() / "nuclear.zip")});
    auto* remove = child<QPushButton>("remove");
    EXPECT_FALSE(remove->isEnabled());

    // Only a marker row selected: Remove stays disabled and Delete removes nothing.
    row("nuclear.zip")->child(0)->setSelected(true);
    EXPECT_FALSE(remove->isEnabled());
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(input()->data.files.size(), 2u);

    row("COI.fas")->setSelected(true);
    EXPECT_TRUE(remove->isEnabled());
    const int before = window->project->revisions.revision(model::Stage::Files);
    QTest::keyClick(list(), Qt::Key_Delete);
    ASSERT_TRUE(gui_wait_until([&] { return input()->data.files.size() == 1u; }));
    EXPECT_EQ(shownRows(), QStringList{"nuclear.zip"});
    EXPECT_GT(window->project->revisions.revision(model::Stage::Files), before);
    ASSERT_TRUE(gui_wait_until([&] { return summary("files") == "Files: 1"; }));
    EXPECT_EQ(summary("markers"), "Markers: 2");

    row("nuclear.zip")->setSelected(true);
    remove->click();
    ASSERT_TRUE(gui_wait_until([&] { return summary("files") == "Files: 0"; }));
    EXPECT_EQ(summary("markers"), "Markers: 0");
    EXPECT_EQ(summary("samples"), "Samples: 0");
    EXPECT_EQ(summary("nucleotides"), "Nucleotides: 0");
    EXPECT_FALSE(enabled("next"));
    EXPECT_TRUE(input()->data.files.empty());
}

TEST_F(InputPageTest, CommandLinePathsOpenOnTheFilesPageInTheirOrder) {
    open({qpath(examples_dir() / "COI.fas"), qpath(examples_dir() / "16S.phy"),
          qpath(examples_dir() / "nuclear.zip")});
    EXPECT_FALSE(window->machine->configuration().contains(window->machine->states.at("about")));
    EXPECT_EQ(loadOrder(), (std::vector<std::string>{"COI.fas", "16S.phy", "nuclear.zip"}));
    EXPECT_EQ(input()->data.charsets().keys(), (std::vector<std::string>{"COI", "16S", "rag1", "tyr"}));
    EXPECT_TRUE(enabled("next"));
    EXPECT_TRUE(enabled("back"));
}

TEST_F(InputPageTest, CommandLinePathThatDoesNotExistShowsTheBoxOnTheFilesPage) {
    // The guard is in place before the window opens, since the box appears while open() is still
    // waiting for the load.
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    const auto missing = dir / "nowhere.fas";
    open({qpath(missing)});
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, "Import failed:");
    EXPECT_EQ(seam.shown()[0].informativeText, "File not found: " + qpath(missing));
    EXPECT_EQ(seam.shown()[0].title, "Loomset");
    EXPECT_TRUE(onFilesPage());
    EXPECT_FALSE(enabled("next"));
}

TEST_F(InputPageTest, NewClearsTheModelListAndSummary) {
    open({qpath(examples_dir() / "COI.fas")});
    window->machine->clear();  // as New does: the project and every step
    EXPECT_TRUE(input()->data.files.empty());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(summary("files"), "Files: -");
    EXPECT_EQ(summary("samples"), "Samples: -");
}

// Bad inputs: each shows "Import failed:" with its message, and what was loaded stays.
struct BadInput {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    // Makes the paths of the failing load; returns them and the text the message must hold.
    std::function<std::pair<std::vector<fs::path>, std::string>(loomset::testing::TempDir&)> make;
    // Set to false where the message goes on with details that the case does not spell out.
    bool exact = true;  // the message is exactly the text, else it contains it
};

class InputBadInputs : public InputPageTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(InputBadInputs, ShowTheBoxAndKeepWhatWasLoaded) {
    open({qpath(examples_dir() / "COI.fas")});
    auto [paths, text] = GetParam().make(dir);
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    dropAndWait(paths);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, "Import failed:");
    const auto informative = seam.shown()[0].informativeText.toStdString();
    if (GetParam().exact)
        EXPECT_EQ(informative, text);
    else
        EXPECT_NE(informative.find(text), std::string::npos) << informative << " / " << text;
    EXPECT_EQ(loadOrder(), std::vector<std::string>{"COI.fas"});
    EXPECT_EQ(shownRows(), QStringList{"COI.fas"});
    EXPECT_EQ(summary("files"), "Files: 1");
    EXPECT_TRUE(enabled("next"));
    EXPECT_TRUE(child<QWidget>("dropFrame")->isEnabled());
}

using Made = std::pair<std::vector<fs::path>, std::string>;

INSTANTIATE_TEST_SUITE_P(
    Cases, InputBadInputs,
    ::testing::Values(
        BadInput{"MissingPath",
                 [](auto& d) {
                     return Made{{d / "gone.fas"}, "File not found: " + (d / "gone.fas").string()};
                 }},
        BadInput{"NotAFileNorAFolder",
                 [](auto& d) {
                     // A named pipe: nothing the program can read as a file.
                     auto p = d / "pipe";
                     ::mkfifo(p.c_str(), 0600);
                     return Made{{p}, "Unknown FileType for " + p.string()};
                 }},
        BadInput{"UnknownFormat",
                 [](auto& d) {
                     auto p = d.write("notes.txt", "plain words\n");
                     return Made{{p}, "Unknown FileFormat for " + p.string()};
                 }},
        BadInput{"BrokenZip",
                 [](auto& d) {
                     auto bytes = loomset::testing::read_file(examples_dir() / "nuclear.zip");
                     auto p = d.write("cut.zip", bytes.substr(0, bytes.size() - 30));
                     return Made{{p}, "Unknown FileFormat for " + p.string()};
                 }},
        BadInput{"FolderOfNothingButNotes",
                 [](auto& d) {
                     d.write("set/README.md", "# Notes\n");
                     d.write("set/.DS_Store", "\x01\x02");
                     return Made{{d / "set"}, "Unknown FileFormat for " + (d / "set").string()};
                 }},
        BadInput{"ReaderFailsHalfWay",
                 [](auto& d) {
                     d.write("set/m1.phy", "2 4\na  ACGT\nb  ACGA\n");
                     d.write("set/m2.phy", "2 4\na  ACGT\nb  ACG\n");
                     return Made{{d / "set"}, (d / "set" / "m2.phy").string() + ", line 3: "};
                 },
                 false},
        BadInput{"OneBadFileAmongSeveral",
                 [](auto& d) {
                     auto one = d.write("one.fas", ">a\nAC\n");
                     auto bad = d.write("bad.fas", "nothing here\n");
                     auto two = d.write("two.fas", ">a\nAC\n");
                     return Made{{one, bad, two}, "Unknown FileFormat for " + bad.string()};
                 }},
        BadInput{"MarkerAlreadyLoaded",
                 [](auto& d) {
                     auto p = d.write("other/COI.fas", ">a\nAC\n");
                     return Made{{p}, "Duplicate charsets from \"" + p.string() + "\""};
                 }},
        BadInput{"TwoNewFilesShareAMarker",
                 [](auto& d) {
                     auto x = d.write("x/16S.fas", ">a\nAC\n");
                     auto y = d.write("y/16S.fas", ">a\nAC\n");
                     return Made{{x, y}, "Duplicate charsets from \"" + x.string() + "\""};
                 }}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputPageTest, UnreadableFileShowsTheSystemsError) {
    // File permissions do not stop root from reading, so the load would succeed and the test could
    // not show anything.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    open();
    auto p = dir.write("locked.fas", ">a\nAC\n");
    ::chmod(p.c_str(), 0);
    DialogSeamGuard seam;
    seam.answer(QMessageBox::Ok);
    dropAndWait({p});
    ASSERT_EQ(seam.shown().size(), 1u);
    // Only the path is checked, because the rest of the message comes from the system.
    EXPECT_NE(seam.shown()[0].informativeText.indexOf(qpath(p)), -1);
    EXPECT_TRUE(input()->data.files.empty());
}

TEST_F(InputPageTest, ThousandFileLoadIsVeiledAndCancelLeavesTheModelAsBefore) {
    open({qpath(examples_dir() / "COI.fas")});
    const auto samples_before = input()->data.all_samples()->size();
    std::vector<fs::path> paths;
    std::string body;
    for (int s = 0; s < 40; ++s)
        body += ">shared" + std::to_string(s) + "\n" + std::string(600, "ACGT"[s % 4]) + "\n";
    for (int i = 0; i < 1000; ++i)
        paths.push_back(
            dir.write("many/m" + std::to_string(i) + ".fas", ">only" + std::to_string(i) + "\nAC\n" + body));

    drop(paths);
    auto* progress = child<QLabel>("loadingProgress");
    ASSERT_TRUE(gui_wait_until([&] { return input()->isBusy(); }));
    // Busy: the page is veiled, only Cancel is offered, the step's mark turns.
    EXPECT_TRUE(child<QWidget>("loadingOverlay")->isVisible());
    EXPECT_EQ(child<QLabel>("loadingLabel")->text(), "Loading files, please wait...");
    EXPECT_TRUE(child<widgets::SpinningCircle>("spinner")->isSpinning());
    EXPECT_FALSE(child<QWidget>("dropFrame")->isEnabled());
    EXPECT_TRUE(enabled("cancel"));
    EXPECT_FALSE(enabled("next"));
    EXPECT_FALSE(enabled("back"));
    EXPECT_EQ(window->footer->mode(), Mode::Wait);

    // Midway: some files read, not all.
    ASSERT_TRUE(gui_wait_until([&] { return input()->load().files_read >= 20; }));
    EXPECT_LT(input()->load().files_read, 1000);
    button("cancel")->click();
    // The veil shows how far the load got (refreshed every 100 ms).
    EXPECT_TRUE(progress->text().isEmpty() || progress->text().contains("of 1,000 files"))
        << progress->text().toStdString();
    ASSERT_TRUE(waitIdle(3000));
    EXPECT_FALSE(input()->worker->isRunning());
    QCoreApplication::processEvents();  // the worker's late report changes nothing

    EXPECT_EQ(loadOrder(), std::vector<std::string>{"COI.fas"});
    EXPECT_EQ(shownRows(), QStringList{"COI.fas"});
    EXPECT_EQ(input()->data.all_samples()->size(), samples_before);
    EXPECT_EQ(summary("files"), "Files: 1");
    EXPECT_FALSE(child<QWidget>("loadingOverlay")->isVisible());
    EXPECT_FALSE(child<widgets::SpinningCircle>("spinner")->isSpinning());
    EXPECT_TRUE(enabled("next"));

    // The page works on: the same files load in full afterwards.
    dropAndWait({dir / "many" / "m1.fas", dir / "many" / "m2.fas"});
    EXPECT_EQ(loadOrder(), (std::vector<std::string>{"COI.fas", "m1.fas", "m2.fas"}));
}

}  // namespace
}  // namespace loomset::gui::testing
