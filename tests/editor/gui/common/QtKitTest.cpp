// The kit Quillet's dialogs share: UTF-8 texts to QString and back, texts of the table, and the
// labelled form rows (buddy, accessible name, places in the grid).
#include "editor/gui/common/FormRows.h"
#include "editor/gui/common/QtText.h"
#include "tests/editor/gui/GuiTests.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

#include <string>

using namespace quillet;
using namespace quillet::gui_tests;

namespace {

// Each slot builds its own widgets and strings, so nothing carries over from one slot to the next
// and the slots can run in any order.
class QtKitTest : public QObject {
    Q_OBJECT

private slots:
    void textsGoToQtAndBackUnchanged() {
        // Each case must come back from qs then ss byte for byte, and qs must give the same
        // QString as QString::fromUtf8 told the explicit length.
        const std::string cases[] = {
            "",
            "plain",
            "Gr\xC3\xB6\xC3\x9F"
            "e und \xE2\x82\xAC",           // two-byte and three-byte characters
            "\xF0\x9F\x93\xB7 photo",       // beyond the 16-bit plane
            std::string("nul\0inside", 10), // the length counts, not a 0 byte
        };
        // Passing size() to fromUtf8 makes the reference keep every byte after an embedded 0, so a
        // qs that stopped at the first 0 byte would fail the second comparison.
        for (const std::string& text : cases) {
            const QString converted = qs(text);
            QCOMPARE(ss(converted), text);
            QCOMPARE(converted,
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
        // Two input bytes give a QString of size 1, so qs decodes UTF-8 rather than widening each
        // byte into its own character.
        QCOMPARE(qs("\xC3\xA9").size(), 1);
    }

    void tableTextsAndTheirPlaceholders() {
        // The Qt lookups must yield the same UTF-8 as the std::string ones; the next two lines
        // check that a single argument and a braced list fill the placeholder alike.
        QCOMPARE(ss(qtext(kSaveShowFolder)), std::string(text(kSaveShowFolder)));
        QCOMPARE(ss(qtextWith(kAboutVersion, "9.1")), textWith(kAboutVersion, "9.1"));
        QCOMPARE(ss(qtextWith(kAboutVersion, {"9.1"})), textWith(kAboutVersion, "9.1"));
    }

    void rowsPutLabelFieldAndHintInTheirColumns() {
        QWidget window;
        auto* grid = new QGridLayout(&window);
        auto* wide = new QLineEdit(&window);
        auto* narrow = new QLineEdit(&window);
        // Row 0 asks for a field two grid columns wide, while the hint variant puts the hint in
        // column 2 and keeps its field to one column.
        addFieldRow(grid, 0, kSaveShowFolder, wide, &window, 2);
        addFieldRowWithHint(grid, 1, kInfoPageWidth, narrow, kInfoPageWidthHint, &window);

        struct Case {
            int row;
            StringId label;
            QLineEdit* field;
            int fieldColumns;
        };
        const Case cases[] = {{0, kSaveShowFolder, wide, 2}, {1, kInfoPageWidth, narrow, 1}};
        for (const Case& c : cases) {
            auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(c.row, 0)->widget());
            QVERIFY(label);
            QCOMPARE(label->text(), qtext(c.label));
            QCOMPARE(label->buddy(), c.field);
            QCOMPARE(grid->itemAtPosition(c.row, 1)->widget(), c.field);
            // getItemPosition fills all four outputs, but only the column span is checked: 2 for
            // the wide field and 1 for the narrow one.
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(c.field), &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(columnSpan, c.fieldColumns);
            // The field is named by its label, without the colon and the mnemonic's "&".
            QString name = qtext(c.label).trimmed();
            if (name.endsWith(QLatin1Char(':'))) name.chop(1);
            QCOMPARE(c.field->accessibleName(), name.remove(QLatin1Char('&')));
        }
        auto* hint = qobject_cast<QLabel*>(grid->itemAtPosition(1, 2)->widget());
        QVERIFY(hint);
        QCOMPARE(hint->text(), qtext(kInfoPageWidthHint));
    }

    void aBuddyLabelNamesTheFieldAsShown() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        // Unlike the form rows, buddyLabel leaves the accessible name as the raw text, with the
        // "&" and the colon still in it.
        QLabel* label = buddyLabel(QStringLiteral("&Name:"), field, &window);
        QCOMPARE(label->buddy(), field);
        QCOMPARE(field->accessibleName(), QStringLiteral("&Name:"));
    }
};

} // namespace

QUILLET_GUI_TEST(QtKitTest)
#include "QtKitTest.moc"
