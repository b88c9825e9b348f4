// NavigationFooter: the six modes (visibility, state and focus of the five buttons), the
// relabelling that every mode change undoes, and the click actions.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "../worker/qt_support.h"
#include "common/widgets/navigation_footer.h"

namespace loomset::widgets {
namespace {

using Mode = NavigationFooter::Mode;
// The order is fixed: position i here belongs to character i of ModeCase::states.
const char* const kButtons[] = {"back", "next", "exit", "cancel", "new"};

// The expected look of the footer in one mode. `backwards` is passed on to setMode(), and a null
// `focus` means that the focus is not checked.
struct ModeCase {
    const char* name;
    Mode mode;
    bool backwards;
    // back, next, exit, cancel, new: 'H' hidden, 'D' disabled, 'E' enabled.
    const char* states;
    const char* focus;
};

class FooterModes : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST_P(FooterModes, ButtonsAndFocusFollowTheMode) {
    const auto& c = GetParam();
    QWidget window;
    auto* footer = new NavigationFooter(&window);
    // Start from another mode so every button has to change.
    footer->setMode(c.mode == Mode::Final ? Mode::Wait : Mode::Final);
    footer->setMode(c.mode, c.backwards);
    for (int i = 0; i < 5; ++i) {
        auto* b = footer->button(kButtons[i]);
        ASSERT_NE(b, nullptr);
        char want = c.states[i];
        // isHidden() is asked because the window is never shown; isVisible() would be false for
        // every button.
        EXPECT_EQ(!b->isHidden(), want != 'H') << kButtons[i];
        if (want != 'H') {
            EXPECT_EQ(b->isEnabled(), want == 'E') << kButtons[i];
        }
    }
    EXPECT_EQ(footer->mode(), c.mode);
    if (c.focus) {
        // focusWidget() names the child that last received setFocus() in this window, so it works
        // without the window being active.
        EXPECT_EQ(window.focusWidget(), footer->button(c.focus));
    }
}

// "DEHDH" for First reads: back disabled, next enabled, exit hidden, cancel disabled, new hidden.
// The two Middle cases have the same states; going backwards only moves the focus from next to
// back.
INSTANTIATE_TEST_SUITE_P(AllModes, FooterModes,
                         ::testing::Values(ModeCase{"First", Mode::First, false, "DEHDH", "next"},
                                           ModeCase{"Middle", Mode::Middle, false, "EEHDH", "next"},
                                           ModeCase{"MiddleBackwards", Mode::Middle, true, "EEHDH", "back"},
                                           ModeCase{"Final", Mode::Final, false, "EHEHE", "exit"},
                                           ModeCase{"Wait", Mode::Wait, false, "DDHEH", "cancel"},
                                           ModeCase{"Error", Mode::Error, false, "EDHDH", "back"},
                                           ModeCase{"Frozen", Mode::Frozen, false, "DDHDH", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

class FooterTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST_F(FooterTest, FrozenLeavesTheFocusWhereItWas) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* footer = new NavigationFooter(&window);
    footer->setMode(Mode::Middle);
    // Makes sure that the footer held the focus first, so the field's focus below is a real move.
    ASSERT_EQ(window.focusWidget(), footer->button("next"));
    // The page moved the focus into one of its fields; freezing the footer leaves it there.
    field->setFocus();
    footer->setMode(Mode::Frozen);
    EXPECT_EQ(window.focusWidget(), field);
    footer->setMode(Mode::Error);
    EXPECT_EQ(window.focusWidget(), footer->button("back"));
}

TEST_F(FooterTest, EveryModeChangeRestoresTheCreationTexts) {
    // A new footer for each mode keeps the cases apart. Middle is in the list as well, so setting
    // the mode that is already current must also bring the texts back.
    for (Mode mode : {Mode::First, Mode::Middle, Mode::Final, Mode::Wait, Mode::Error, Mode::Frozen}) {
        NavigationFooter footer;
        footer.setMode(Mode::Middle);
        footer.button("next")->setText("&Export");
        footer.button("back")->setText("Other");
        footer.setMode(mode);
        EXPECT_EQ(footer.button("next")->text(), "&Next >");
        EXPECT_EQ(footer.button("back")->text(), "< &Back");
    }
    NavigationFooter footer;
    EXPECT_EQ(footer.button("exit")->text(), "E&xit");
    EXPECT_EQ(footer.button("cancel")->text(), "&Cancel");
    EXPECT_EQ(footer.button("new")->text(), "&New");
    // An unknown name gives a null pointer, so callers with a variable name have to check the
    // result.
    EXPECT_EQ(footer.button("other"), nullptr);
}

TEST_F(FooterTest, SetButtonModeHidesDisablesAndEnables) {
    NavigationFooter footer;
    auto* next = footer.button("next");
    footer.setButtonMode("next", ButtonMode::Hidden);
    EXPECT_TRUE(next->isHidden());
    // The button was hidden a moment ago, so disabling must also show it again; the modes replace
    // each other and do not add up.
    footer.setButtonMode("next", ButtonMode::Disabled);
    EXPECT_FALSE(next->isHidden());
    EXPECT_FALSE(next->isEnabled());
    footer.setButtonMode("next", ButtonMode::Enabled);
    EXPECT_FALSE(next->isHidden());
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(FooterTest, ClicksAndMnemonicsReachTheirActions) {
    QWidget window;
    auto* footer = new NavigationFooter(&window);
    std::vector<std::string> pressed;
    std::map<QString, std::function<void()>> actions;
    // `name` is captured by value because each action outlives its turn of the loop, while
    // `pressed` is shared by reference and records the order of the clicks.
    for (const char* name : kButtons)
        actions[name] = [&pressed, name] { pressed.push_back(name); };
    footer->setButtonActions(actions);
    footer->setMode(Mode::Middle);
    window.show();
    window.activateWindow();
    // Mnemonics are shortcuts and only work in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A mnemonic animates the click, which lands a moment later.
    auto press = [&](Qt::Key key) {
        auto before = pressed.size();
        QTest::keyClick(&window, key, Qt::AltModifier);
        // Waits for a new entry in `pressed`, but not beyond the limit of 400. Keys that are meant
        // to do nothing use up that limit, which gives a late click time to show itself.
        loomset::testing::wait_until([&] { return pressed.size() > before; }, 400);
    };
    QTest::mouseClick(footer->button("next"), Qt::LeftButton);
    press(Qt::Key_B);
    // Disabled and hidden buttons do nothing.
    QTest::mouseClick(footer->button("cancel"), Qt::LeftButton);
    // In Middle mode exit is hidden and cancel disabled, so neither key may add an entry. The same
    // keys work below, once Final and Wait have enabled those buttons.
    press(Qt::Key_X);
    press(Qt::Key_C);
    footer->setMode(Mode::Final);
    press(Qt::Key_X);
    press(Qt::Key_N);
    footer->setMode(Mode::Wait);
    press(Qt::Key_C);
    // Eight presses leave five entries: the three made on hidden or disabled buttons are absent.
    EXPECT_EQ(pressed, (std::vector<std::string>{"next", "back", "exit", "new", "cancel"}));
}

}  // namespace
}  // namespace loomset::widgets
