// The settings sheet, the save dialog and the wizard on Qt's offscreen platform: a page with a
// bad field keeps the sheet on it, Cancel leaves the show and its modified flag alone, OK hands
// every page's values back, the save dialog and the wizard ask before replacing a show and
// never double the ".ini" ending, and every control has an accessible name.
#include "editor/gui/settings/SettingsSheet.h"
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/settings/SaveShowDialog.h"
#include "editor/gui/settings/SettingsWizard.h"
#include "editor/res/Strings.h"
#include "editor/sheet/SheetOutcome.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"

#include "tests/editor/publish/RecordingLauncher.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;

namespace {

// Searches the whole widget tree below root, because findChildren recurses by default. It returns
// the first widget of the given type whose accessible name equals the text exactly, or nullptr
// when nothing matches.
template <class Widget> Widget* named(QWidget* root, const QString& accessibleName) {
    for (Widget* w : root->findChildren<Widget*>())
        if (w->accessibleName() == accessibleName) return w;
    return nullptr;
}

// Matches the visible button text exactly, so the resource string must be passed through q
// unchanged. The first match in tree order wins, and nullptr comes back when none matches.
QAbstractButton* buttonWithText(QWidget* root, const QString& text) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Builds the QString from the resource's data and its explicit size as UTF-8, so the conversion
// does not depend on a terminating zero.
QString q(StringId id) {
    return QString::fromUtf8(text(id).data(), static_cast<qsizetype>(text(id).size()));
}

// What a control says to a screen reader: its own name or its text.
bool hasAccessibleName(QWidget* w) {
    if (!w->accessibleName().isEmpty()) return true;
    // Only buttons fall back to their text. A line edit, combo box, list or colour swatch passes
    // only with a non-empty accessible name.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return !b->text().isEmpty();
    return false;
}

} // namespace

// Each slot builds its own Fixture, so no dialog, prompter count or launcher record carries over
// from one test to the next.
class SettingsSheetTest : public QObject {
    Q_OBJECT

    struct Fixture {
        testing_support::TempDir dir;
        // The program path lies in the temporary folder's bin directory, the same folder where the
        // preview test writes its player file.
        CQuilletApp app{dir.str("bin/quillet")};
        // The prompter answers from a queue filled with queue() and counts the messages and
        // questions it receives, which the tests read back.
        ScriptedPrompter prompter;
        // Each start the sheet asks for lands in starts, where the preview test reads its
        // arguments.
        publish_test::RecordingLauncher launcher;
        // The context takes app, prompter and launcher by position. Those members are declared
        // above it, so they are constructed before it.
        SheetContext context{app, prompter, launcher, {}, {}, {}, {}};
    };

private slots:
    // A width of 300 fails the page check: the page switch fails, one message appears and OK is
    // refused. After 380 is typed, both the switch and OK succeed.
    void aBadFieldKeepsThePage() {
        Fixture f;
        CShowConfigurator sheet(ShowSettings{}, f.dir.str(), f.context);
        // The field's accessible name is its label resource without the colon, so the colon is
        // stripped from a copy before the lookup.
        auto* width = named<QLineEdit>(&sheet, q(kPageWnWidth).remove(':'));
        QVERIFY(width);
        width->setText("300");
        QVERIFY(!sheet.selectPage(SheetPage::Transitions));
        QCOMPARE(sheet.currentPage(), SheetPage::PlayerWindow);
        QCOMPARE(f.prompter.messageCount(), std::size_t{1});
        sheet.accept();
        // QDialog's result starts as Rejected. It still reads Rejected after accept(), which shows
        // that the failed check kept the dialog from closing.
        QCOMPARE(sheet.result(), int(QDialog::Rejected)); // OK did not close it
        width->setText("380");
        QVERIFY(sheet.selectPage(SheetPage::Transitions));
        sheet.accept();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(sheet.settings().width, 640);
    }

    // The sheet edits its own copy of the settings. After reject() the document still equals the
    // snapshot taken before and stays unmodified.
    void cancelLeavesTheShowAndItsModifiedFlag() {
        Fixture f;
        CQuilletDoc doc(f.app, f.prompter);
        const ShowSettings before = doc.show().settings();
        CShowConfigurator sheet(before, f.dir.str(), f.context);
        sheet.selectPage(SheetPage::ShowControl);
        named<QLineEdit>(&sheet, q(kCtrlPageTitle).remove(':'))->setText("changed");
        sheet.reject();
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
        QVERIFY(doc.show().settings() == before);
        QVERIFY(!doc.show().isModified());
    }

    // Changes controls on every page, then hands the sheet's settings and font flag to
    // acceptSheet. That call is the only step that writes into the document and sets its modified
    // flag.
    void okStoresEveryPage() {
        Fixture f;
        CQuilletDoc doc(f.app, f.prompter);
        CShowConfigurator sheet(doc.show().settings(), f.dir.str(), f.context);
        buttonWithText(&sheet, q(kPageWnPartial))->click();
        named<QLineEdit>(&sheet, q(kPageWnWidth).remove(':'))->setText("800");
        // The design and layout buttons together give the stored skin 1006 checked below, the same
        // number the preview test finds in the player's argument.
        buttonWithText(&sheet, q(kPageWnDesign3))->click();
        buttonWithText(&sheet, q(kPageWnLayout2))->click();
        QVERIFY(sheet.selectPage(SheetPage::ShowControl));
        named<QLineEdit>(&sheet, q(kCtrlPageTitle).remove(':'))->setText("Holiday");
        named<QLineEdit>(&sheet, q(kCtrlPageSeconds).remove(':'))->setText("12");
        QVERIFY(sheet.selectPage(SheetPage::InfoWindow));
        named<QLineEdit>(&sheet, q(kInfoPageWidth).remove(':'))->setText("400");
        QVERIFY(sheet.selectPage(SheetPage::BackgroundSound));
        // The cast gives access to setChecked, which unchecks the loop box without a click. The
        // stored bgsRepeat becomes 0.
        qobject_cast<QCheckBox*>(buttonWithText(&sheet, q(kSoundPageLoop)))->setChecked(false);
        QVERIFY(sheet.selectPage(SheetPage::Transitions));
        buttonWithText(&sheet, q(kFadePageChosen))->click();
        auto* fadeIn = named<QComboBox>(&sheet, q(kFadePageFadeIn));
        // setCurrentIndex alone does not emit activated, which Qt sends only for user picks. The
        // test therefore emits it itself so that the sheet's handler runs. Index 16 is stored as
        // fadeIn 17.
        fadeIn->setCurrentIndex(16); // "Cover from top"
        emit fadeIn->activated(16);
        sheet.accept();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        // The document is untouched until this call, even though the sheet already closed with
        // Accepted.
        acceptSheet(doc, sheet.settings(), sheet.saveFont());

        const ShowSettings& s = doc.show().settings();
        QCOMPARE(s.fullScreen, 0);
        QCOMPARE(s.width, 800);
        QCOMPARE(s.skin, 1006);
        QCOMPARE(s.title, std::string("Holiday"));
        QCOMPARE(s.timer, 12);
        QCOMPARE(s.infoWidth, 400);
        QCOMPARE(s.bgsRepeat, 0);
        QCOMPARE(s.fadeIn, 17);
        QCOMPARE(s.fadeOut, 0);
        QVERIFY(doc.show().isModified());
        QVERIFY(doc.saveFont());
    }

    // The player is a do-nothing shell script in the app's bin folder. One click on Preview makes
    // exactly one start, whose single argument is compared as the literal the sheet builds from
    // the chosen design.
    void thePreviewStartsThePlayerWithTheDesign() {
        Fixture f;
        testing_support::writeFile(f.dir / "bin" / "orvane", "#!/bin/sh\n");
        // Owner read, write and execute permissions make the script an executable file on POSIX
        // systems.
        std::filesystem::permissions(f.dir / "bin" / "orvane", std::filesystem::perms::owner_all);
        CShowConfigurator sheet(ShowSettings{}, f.dir.str(), f.context);
        buttonWithText(&sheet, q(kPageWnDesign3))->click();
        buttonWithText(&sheet, q(kPageWnLayout2))->click();
        buttonWithText(&sheet, q(kPageWnPreview))->click();
        QCOMPARE(f.launcher.starts.size(), std::size_t{1});
        QCOMPARE(f.launcher.starts[0].arguments, std::vector<std::string>{"/T1006,10526880"});
    }

    // Walks every descendant widget of the sheet, the wizard and the save dialog. Each interactive
    // control must have a name for screen readers, and a failure reports the widget's class name.
    void everyControlHasAnAccessibleName() {
        Fixture f;
        CShowConfigurator sheet(ShowSettings{}, f.dir.str(), f.context);
        CSettingWizard wizard(ShowSettings{}, f.dir.str(), f.app, f.prompter, {});
        SaveShowData data;
        data.folder = f.dir.str();
        CSaveShowDialog save(data, f.prompter, {});
        for (QWidget* root : std::initializer_list<QWidget*>{&sheet, &wizard, &save})
            for (QWidget* w : root->findChildren<QWidget*>()) {
                // Controls are buttons, line edits, combo boxes, list widgets and the colour
                // swatch class. The swatch is matched by class name through the meta-object.
                const bool control = qobject_cast<QAbstractButton*>(w) ||
                                     qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                     qobject_cast<QListWidget*>(w) ||
                                     w->inherits("quillet::ColorSwatch");
                // Widgets owned by a combo box are skipped, since the combo's own name is checked.
                // A line edit inside an editable combo is still checked.
                if (control && !w->inherits("QLineEdit") && w->parent() &&
                    w->parent()->inherits("QComboBox"))
                    continue;
                // Widgets whose object name starts with "qt_" are Qt's internal helpers and are
                // left out.
                if (control && !w->objectName().startsWith("qt_"))
                    QVERIFY2(hasAccessibleName(w), w->metaObject()->className());
            }
    }

    // The one existing a.ini is listed as "a". Typing the name with its ending does not produce
    // a.ini.ini, and each OK over the existing file asks first.
    void theSaveDialogCutsIniAndAsksBeforeReplacing() {
        Fixture f;
        testing_support::writeFile(f.dir / "a.ini", "x");
        // Answers are used in queue order: No for the first accept, Yes for the second.
        f.prompter.queue(Answer::No);
        f.prompter.queue(Answer::Yes);
        SaveShowData data;
        data.folder = f.dir.str();
        CSaveShowDialog dialog(data, f.prompter, {});
        // findChild returns the first match, so the test relies on the show list and the name
        // field being the dialog's first list widget and first line edit.
        QCOMPARE(dialog.findChild<QListWidget*>()->count(), 1);
        dialog.findChild<QListWidget*>()->setCurrentRow(0); // the list entry fills the name
        QCOMPARE(dialog.findChild<QLineEdit*>()->text(), QString("a"));
        dialog.findChild<QLineEdit*>()->setText("a.ini");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // No keeps it open
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.choice()->path, f.dir.str("a.ini"));
        QCOMPARE(f.prompter.questionCount(), std::size_t{2});
    }

    // The CD option starts checked, and one next() reaches the save page. An empty name disables
    // Finish, and picking "old" from the list fills the name. Declining the replace question keeps
    // the wizard open.
    void theWizardAsksBeforeReplacingAShowFromItsList() {
        Fixture f;
        testing_support::writeFile(f.dir / "old.ini", "x");
        CSettingWizard wizard(ShowSettings{}, f.dir.str(), f.app, f.prompter, {});
        QVERIFY(wizard.cdBox()->isChecked());
        // The wizard is shown so that isVisible can tell afterwards whether accept() closed it.
        wizard.show();
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CSettingWizard::SavePage));
        wizard.nameEdit()->clear();
        QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
        wizard.showList()->setCurrentRow(0);
        QCOMPARE(wizard.nameEdit()->text(), QString("old"));
        QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
        f.prompter.queue(Answer::No);
        wizard.accept();
        QVERIFY(wizard.isVisible());
        QCOMPARE(f.prompter.questionCount(), std::size_t{1});
        // The upper-case ending becomes ".ini" in the chosen path, as the comparison below shows,
        // and no second ending is added.
        wizard.nameEdit()->setText("new.INI");
        wizard.accept();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(wizard.choice()->path, f.dir.str("new.ini"));
        QVERIFY(wizard.choice()->cdShow);
    }

    // The wizard's presets replace the title the document had. finishSettingsWizard saves the show
    // as made.ini and leaves the document unmodified, because it was just written.
    void theWizardTakesThePresetsAndSavesThroughTheDocument() {
        Fixture f;
        CQuilletDoc doc(f.app, f.prompter);
        doc.show().editSettings([](ShowSettings& s) { s.title = "before"; });
        CSettingWizard wizard(doc.show().settings(), f.dir.str(), f.app, f.prompter, {});
        wizard.show();
        wizard.next(); // the presets
        wizard.nameEdit()->setText("made");
        wizard.cdBox()->setChecked(false);
        wizard.accept();
        QVERIFY(wizard.choice());
        QVERIFY(doc.finishSettingsWizard(wizard.settings(), *wizard.choice()));
        QCOMPARE(doc.show().settings().title, std::string(""));
        QVERIFY(std::filesystem::exists(f.dir / "made.ini"));
        QVERIFY(!doc.show().isModified());
    }
};

QUILLET_GUI_TEST(SettingsSheetTest)
#include "SettingsSheetTest.moc"
