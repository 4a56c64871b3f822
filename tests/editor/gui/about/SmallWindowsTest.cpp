// The tip of the day, About and Support on the offscreen platform: tips forward and back, the
// start-up box and the read position kept in the settings, the version shown, and web and mail
// addresses handed to the opener with the subject intact.
#include "editor/app/CQuilletApp.h"
#include "editor/app/CTipOfTheDay.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/about/AboutDialog.h"
#include "editor/gui/about/SupportDialog.h"
#include "editor/gui/about/TipOfTheDayDialog.h"
#include "editor/gui/help/ExternalLinks.h"
#include "platform/player/SharedWithPlayer.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/TableTexts.h"
#include "tests/editor/gui/WindowChecks.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace quillet;
using namespace quillet::gui_tests;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Web and mail addresses recorded instead of opened, for the life of the object.
class RecordingOpener {
public:
    // Swaps in a recorder for the web-address opener and keeps the opener it replaced, which the
    // destructor puts back, so no browser or mail program opens during a test.
    RecordingOpener()
        : previous_(setWebAddressOpener([this](const QUrl& url) {
              opened << url;
              return true;
          })) {}
    ~RecordingOpener() { setWebAddressOpener(previous_); }
    QList<QUrl> opened;

private:
    UrlOpener previous_;
};

// The non-empty texts of every label in the window, so shown strings can be found without knowing
// which label holds them.
QStringList labelTexts(QWidget& window) {
    QStringList texts;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

} // namespace

class SmallWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<CQuilletApp> app_;

    // The program lives in <dir>/bin, so its tips are <dir>/share/quillet/tips.txt.
    void writeTips(std::string_view content) {
        // The folder must exist before a file can be written at the path tipsFile gives.
        std::filesystem::create_directories(dir_->path() / "share" / "quillet");
        writeFile(app_->tipsFile(), content);
    }

private slots:
    // Each test gets a fresh folder and a program placed in its bin, so tips and settings never
    // carry over between tests.
    void init() {
        dir_ = std::make_unique<TempDir>();
        app_ = std::make_unique<CQuilletApp>(dir_->str("bin/quillet"));
    }
    void cleanup() {
        // The program goes first, before the folder holding its files is removed.
        app_.reset();
        dir_.reset();
    }

    void tipsGoForwardAndBackAndTheBoxAndPositionAreKept() {
        // The ";" line is not shown as a tip; the first tip is the next line.
        writeTips("; tips\nFirst tip\nSecond tip\nThird tip\n");
        platform::ScriptedPrompter prompter;
        {
            CTipOfTheDay tips(app_->settings(), app_->tipsFile());
            QVERIFY(tips.open(prompter));
            TipOfTheDayDialog dialog(tips);
            dialog.show();
            QCOMPARE(dialog.tipText(), QString("First tip"));
            // On the first tip Previous is disabled, and the box starts checked.
            QVERIFY(!dialog.previousButton()->isEnabled());
            QVERIFY(dialog.showAtStartupBox()->isChecked());
            QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
            QCOMPARE(dialog.tipText(), QString("Second tip"));
            QTest::mouseClick(dialog.previousButton(), Qt::LeftButton);
            QCOMPARE(dialog.tipText(), QString("First tip"));
            QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
            QCOMPARE(dialog.tipText(), QString("Second tip"));
            savePictureWhenAsked(&dialog, "tip-of-the-day");
            // Unchecking the box is what stores 1 in StartUp. It is read below, once the dialog
            // and tips are gone at the end of the block.
            dialog.showAtStartupBox()->setChecked(false);
            QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // StartUp 1 means no tip at start, as tipOfTheDayShowsAtStart confirms.
        QCOMPARE(app_->settings().readInt(kTipSection, "StartUp", 0), 1);
        QVERIFY(!tipOfTheDayShowsAtStart(*app_));

        // The next time starts after the last tip read, and Esc keeps the box as it was.
        CTipOfTheDay tips(app_->settings(), app_->tipsFile());
        QVERIFY(tips.open(prompter));
        TipOfTheDayDialog dialog(tips);
        // The second tip was the last one read, so this opening begins at the third; the stored 1
        // shows as an unchecked box.
        QCOMPARE(dialog.tipText(), QString("Third tip"));
        QVERIFY(!dialog.showAtStartupBox()->isChecked());
        dialog.showAtStartupBox()->setChecked(true);
        // Rejecting keeps the box's change out of the settings, so StartUp stays 1.
        dialog.reject();
        QCOMPARE(app_->settings().readInt(kTipSection, "StartUp", 0), 1);
        // No step asked the user anything through the prompter.
        QCOMPARE(prompter.events().size(), std::size_t(0));
    }

    void theTipOpensOverTheProgramAndOnlyOutsideFolderWindows() {
        writeTips("Only tip\n");
        // Tips show at start while StartUp is unset.
        QVERIFY(tipOfTheDayShowsAtStart(*app_));
        QString shown;
        whenModalOpens([&](QWidget* window) {
            auto* dialog = qobject_cast<TipOfTheDayDialog*>(window);
            shown = dialog->tipText();
            dialog->showAtStartupBox()->setChecked(true);
            dialog->accept();
        });
        // With no parent the dialog opens modal over the program. The timer's answer reads the
        // tip, checks the box and accepts.
        showTipOfTheDay(nullptr, *app_);
        QCOMPARE(shown, QString("Only tip"));
        // The default 1 would come back if nothing had been written, so 0 shows the checked box
        // was saved.
        QCOMPARE(app_->settings().readInt(kTipSection, "StartUp", 1), 0);

        CQuilletApp folderWindow(dir_->str("bin/quillet"));
        // A program started as folder window 2 never shows the tip, and neither does one started
        // with -Embedding.
        folderWindow.start({"quillet", "-F", "[2]" + dir_->str()});
        QVERIFY(folderWindow.folderWindowMode());
        QVERIFY(!tipOfTheDayShowsAtStart(folderWindow));
        CQuilletApp withoutLogo(dir_->str("bin/quillet"));
        withoutLogo.start({"quillet", "-Embedding"});
        QVERIFY(!tipOfTheDayShowsAtStart(withoutLogo));
    }

    void aMissingTipsFileIsSaidAndNoDialogOpens() {
        QString said;
        // The answer closes whatever opens so the test goes on; a window that is not a message box
        // appears in the compared text under its class name.
        whenModalOpens([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            said =
                box ? box->text() : QString("not a message: ") + window->metaObject()->className();
            window->close();
        });
        showTipOfTheDay(nullptr, *app_);
        QCOMPARE(said, tableText(kTipsFileMissing));
    }

    void aboutShowsTheVersionAndOpensTheWebSite() {
        RecordingOpener opener;
        AboutDialog about(*app_);
        const QStringList texts = labelTexts(about);
        QVERIFY2(texts.contains("Quillet"), qPrintable(texts.join("|")));
        // The version lines are the table's texts with the version filled in, so the comparison
        // follows the build language.
        QVERIFY2(texts.contains(tableTextWith(kAboutVersion, {"3.20"})),
                 qPrintable(texts.join("|")));
        QVERIFY2(texts.contains(tableTextWith(kAboutFileVersion, {"032000"})),
                 qPrintable(texts.join("|")));
        // The button shows the system web address and, when clicked, hands exactly that one
        // address to the recorder.
        QCOMPARE(about.webButton()->text(),
                 QString::fromLatin1(platform::kSystemWebAddress.data(),
                                     platform::kSystemWebAddress.size()));
        QTest::mouseClick(about.webButton(), Qt::LeftButton);
        QCOMPARE(opener.opened, QList<QUrl>{QUrl("http://www.orvane.example")});
        savePictureWhenAsked(&about, "about");
    }

    void supportWritesToTheSupportAddressWithTheVersionInTheSubject() {
        RecordingOpener opener;
        SupportDialog support;
        QTest::mouseClick(support.mailButton(), Qt::LeftButton);
        QCOMPARE(opener.opened.size(), 1);
        const QUrl mail = opener.opened.front();
        QCOMPARE(mail.scheme(), QString("mailto"));
        QCOMPARE(mail.path(), QString("support@orvane.example"));
        const QString subject = QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded);
        // Only the start is compared: the third part is left empty here, and what the dialog puts
        // there is not fixed by this test.
        QVERIFY2(
            subject.startsWith(tableTextWith(kSupportMailSubject, {"Quillet 3.20", "032000", ""})),
            qPrintable(subject));
        QTest::mouseClick(support.webButton(), Qt::LeftButton);
        QCOMPARE(opener.opened.back(), QUrl("http://www.orvane.example"));
        savePictureWhenAsked(&support, "support");
    }

    void theSubjectStaysTheSubjectWhateverItHolds() {
        // The system part carries query delimiters, a "#", a "%" and a CR LF.
        const QString subject = supportMailSubject("Quillet 3.20", "032000",
                                                   "OS & more=x?cc=evil@example #1 100%\r\nBcc: y");
        const QUrl url = supportMailUrl(subject);
        const QUrlQuery query(url);
        // The text must stay one subject item, with nothing split off as another field or a
        // fragment. It must decode to the table text with CR and LF each turned into a blank.
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(
            query.queryItemValue("subject", QUrl::FullyDecoded),
            tableTextWith(kSupportMailSubject, {"Quillet 3.20", "032000",
                                                "OS & more=x?cc=evil@example #1 100%  Bcc: y"}));
        QVERIFY(url.fragment().isEmpty());
        QVERIFY(isWebAddress(url));
    }

    void everyControlHasANameInANaturalTabOrder() {
        writeTips("A tip\n");
        platform::ScriptedPrompter prompter;
        CTipOfTheDay tips(app_->settings(), app_->tipsFile());
        QVERIFY(tips.open(prompter));
        TipOfTheDayDialog tip(tips);
        AboutDialog about(*app_);
        SupportDialog support;
        // In all three windows, every visible button, edit, slider and item view needs an
        // accessible name.
        for (QDialog* window : std::initializer_list<QDialog*>{&tip, &about, &support})
            QVERIFY2(unnamedControls(window).isEmpty(),
                     qPrintable(window->windowTitle() + ": " + unnamedControls(window).join(", ")));
        const QList<QWidget*> order = {tip.showAtStartupBox(), tip.previousButton(),
                                       tip.nextButton(), tip.closeButton()};
        // Tab goes from the start-up box through Previous and Next to Close, and in Support from
        // the mail button to the web button.
        QCOMPARE(tabOrder(order.front(), order), order);
        QCOMPARE(tabOrder(support.mailButton(), {support.mailButton(), support.webButton()}),
                 (QList<QWidget*>{support.mailButton(), support.webButton()}));
    }
};

// Registers the class under its name with the shared test program; the moc include after it
// supplies the Q_OBJECT code for a class declared in this .cpp file.
QUILLET_GUI_TEST(SmallWindowsTest)
#include "SmallWindowsTest.moc"
