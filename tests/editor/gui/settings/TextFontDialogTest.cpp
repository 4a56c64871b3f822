// The info window's font dialog on Qt's offscreen platform, with the desktop's fonts (the
// fonts-liberation2 and fonts-urw-base35 packages): OK alone keeps a stored family that is
// shown through its metric-compatible substitute, a picked family is stored by its plain name,
// and the dialog offers only what the show stores.
#include "editor/gui/settings/TextFontDialog.h"
#include "editor/app/CQuilletApp.h"
#include "editor/gui/settings/SheetPageWidgets.h"
#include "editor/res/Strings.h"
#include "platform/font/FontCheck.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"

#include "tests/editor/publish/RecordingLauncher.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QtTest>

using namespace quillet;

namespace {

// The same UTF-8 conversion with an explicit size as in the settings sheet tests.
QString q(StringId id) {
    return QString::fromUtf8(text(id).data(), static_cast<qsizetype>(text(id).size()));
}

// Checks the family list case-insensitively and also asks hasFamily, so a family that only one of
// the two lookups knows still counts as installed.
bool installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive) ||
           QFontDatabase::hasFamily(family);
}

// The stored size is negative: -12 comes back from the dialog as 120 tenths of a point, and the
// page widget later holds it as 12.
InfoWindowPage pageWith(const std::string& family) {
    InfoWindowPage page;
    page.fontName = family;
    page.fontSize = -12;
    page.fontWeight = 400;
    page.italic = false;
    page.saveFont = true;
    page.saveFontEnabled = true;
    return page;
}

} // namespace

class TextFontDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs only where Arial is missing and is shown as Liberation Sans. The dialog opens on the
    // substitute, and OK with no change returns the stored "Arial" with 120 tenths, weight 400 and
    // no italic.
    void okAloneKeepsAMissingWindowsFamily() {
        if (platform::checkFontFace("Arial").available) QSKIP("Arial itself is installed here");
        if (platform::shownFamilyFor("Arial") != "Liberation Sans")
            QSKIP("fonts-liberation2 is not installed");
        TextFontDialog dialog(pageWith("Arial"));
        QCOMPARE(dialog.familyBox()->currentText(), QStringLiteral("Liberation Sans"));
        QCOMPARE(dialog.openedOnFamily(), QStringLiteral("Liberation Sans"));
        dialog.accept();
        const FontChoice choice = dialog.choice();
        QCOMPARE(choice.family, std::string("Arial"));
        QCOMPARE(choice.pointSizeTenths, 120);
        QCOMPARE(choice.weight, 400);
        QVERIFY(!choice.italic);
    }

    // No family entry may contain " [". This check runs on every machine, before the Nimbus part,
    // which needs the fonts package and is skipped without it.
    void aPickedFamilyIsStoredByItsPlainName() {
        TextFontDialog dialog(pageWith("Arial"));
        QComboBox* family = dialog.familyBox();
        for (int i = 0; i < family->count(); ++i)
            QVERIFY2(!family->itemText(i).contains(QStringLiteral(" [")),
                     qPrintable(family->itemText(i)));
        if (!installed(QStringLiteral("Nimbus Sans"))) QSKIP("fonts-urw-base35 is not installed");
        const int nimbus = family->findText(QStringLiteral("Nimbus Sans"));
        QVERIFY(nimbus >= 0);
        family->setCurrentIndex(nimbus);
        // 9.5 points comes back as 95 tenths, while the page itself keeps only whole points.
        dialog.sizeBox()->setValue(9.5);
        dialog.italicBox()->setChecked(true);
        const FontChoice choice = dialog.choice();
        QCOMPARE(choice.family, std::string("Nimbus Sans"));
        QCOMPARE(choice.pointSizeTenths, 95); // the page stores 9
        QVERIFY(choice.italic);
    }

    // Counts of child widgets pin the offered controls: two combo boxes, one italic check box and
    // one spin box. The caption comes from the string resources, and the combos and the size box
    // must have accessible names.
    void offersOnlyWhatTheShowStores() {
        TextFontDialog dialog(pageWith("DejaVu Sans"));
        // Family and weight; italic; size: no strike-out, underline or writing system.
        QCOMPARE(dialog.findChildren<QComboBox*>().size(), qsizetype(2));
        const auto boxes = dialog.findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes.front()->text(), q(kFontDialogItalic));
        QCOMPARE(dialog.findChildren<QDoubleSpinBox*>().size(), qsizetype(1));
        QCOMPARE(dialog.windowTitle(), q(kFontDialogCaption));
        for (QComboBox* box : dialog.findChildren<QComboBox*>())
            QVERIFY(!box->accessibleName().isEmpty());
        QVERIFY(!dialog.sizeBox()->accessibleName().isEmpty());
    }

    // The page through its font hook scripted to press OK at once: the show keeps its family.
    void thePageKeepsItsFamilyWhenOnlyOkIsPressed() {
        // The context is built by hand with two hooks. askFont opens the real dialog and accepts
        // it at once, and checkFont judges the choice through checkFontFace.
        testing_support::TempDir dir;
        CQuilletApp app{dir.str("bin/quillet")};
        platform::ScriptedPrompter prompter;
        publish_test::RecordingLauncher launcher;
        SheetContext context{app, prompter, launcher, {}, {}, {}, {}};
        int asked = 0;
        context.askFont = [&asked](const InfoWindowPage& page) -> std::optional<FontChoice> {
            ++asked;
            TextFontDialog dialog(page);
            dialog.accept();
            return dialog.choice();
        };
        context.checkFont = [](const FontChoice& choice) {
            return fontSavabilityOf(
                platform::checkFontFace(choice.family, choice.weight, choice.italic));
        };
        InfoWindowPage page = pageWith("Arial");
        InfoWindowPageWidget widget(page, context);
        widget.open();
        QAbstractButton* font = nullptr;
        for (QAbstractButton* b : widget.findChildren<QAbstractButton*>())
            if (b->text() == q(kInfoPageFont)) font = b;
        QVERIFY(font);
        // One click on the Font button calls askFont exactly once. The page keeps "Arial" and
        // weight 400, and its size of -12 comes back as 12.
        font->click();
        QCOMPARE(asked, 1);
        QCOMPARE(page.fontName, std::string("Arial"));
        QCOMPARE(page.fontSize, 12);
        QCOMPARE(page.fontWeight, 400);
    }
};

QUILLET_GUI_TEST(TextFontDialogTest)
#include "TextFontDialogTest.moc"
