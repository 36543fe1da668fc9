// "Файл → Рассчитать файл…" with an Excel book: the user picks the sheet when the book has
// several, and the saved table is of the kind its name says, a book or a CSV.

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "book/xlsx_reader.h"
#include "formats/cells.h"
#include "formats/csv_reader.h"
#include "priced/priced_table.h"
#include "tests/cases/xlsx_books.h"
#include "tests/file_bytes.h"
#include "tests/ui/window_fixture.h"

namespace {

class BookPricingTest : public WindowTest {
protected:
    template <typename T> T* Await(const char* name) {
        T* found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                found = window->findChild<T*>(QString::fromLatin1(name));
                return found != nullptr && found->isVisible();
            },
            20000);
        EXPECT_TRUE(shown) << name;
        return shown ? found : nullptr;
    }

    void ChooseInDialog(QFileDialog* dialog, const QString& path) {
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->setText(QFileInfo(path).fileName()); // Cyrillic names cannot be typed as keys
        QTest::keyClick(name, Qt::Key_Return);
    }

    // A book whose first sheet is a list of courts and whose second holds the cases.
    QString WriteBook() {
        const QString path = dir_.filePath(QStringLiteral("книга.xlsx"));
        EXPECT_TRUE(xlsx_books::WriteZip(
            path, xlsx_books::Book(
                      {{"Справочник", xlsx_books::SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                                                           "<is><t>Суды</t></is></c></row>")},
                       {"Дела", xlsx_books::SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена "
                                                     "иска</t></is></c></row><row r=\"2\"><c r=\"A2\">"
                                                     "<v>250000</v></c></row>")}})));
        return path;
    }

    // Opens the book through the command and picks its second sheet as a user would.
    void PriceTheSecondSheet(const QString& book) {
        retype("P1_Claim_Edit", QString());
        QTest::keyClick(find("P1_Claim_Edit"), Qt::Key_O, Qt::ControlModifier);
        ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), book);
        auto* sheets = Await<QInputDialog>("BatchSheetDialog");
        ASSERT_NE(sheets, nullptr);
        auto* combo = sheets->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("Справочник"), QStringLiteral("Дела")}));
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Дела"));
        QPushButton* ok = nullptr;
        for (QPushButton* b : sheets->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Рассчитать")) ok = b;
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    tariff::Money Duty() const {
        tariff::TDutyParams meant = window->CurParams;
        meant.Claim = 250000 * tariff::kCountsPerRuble;
        return tariff::CalcStateDuty(meant);
    }

    QTemporaryDir dir_;
};

TEST_F(BookPricingTest, TheChosenSheetIsPricedIntoABook) {
    PriceTheSecondSheet(WriteBook());
    auto* save = Await<QFileDialog>("BatchSaveDialog");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(QFileInfo(save->selectedFiles().value(0)).fileName(),
              QStringLiteral("книга (госпошлина).xlsx"));
    const QString out = dir_.filePath(QStringLiteral("итог.xlsx"));
    ChooseInDialog(save, out);
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->text().contains(QStringLiteral("Рассчитано: 1"))) << report->text().toStdString();

    // The result is the same book: the priced sheet keeps its name and its place.
    EXPECT_EQ(book::XlsxSheetNames(out),
              (QStringList{QStringLiteral("Справочник"), QStringLiteral("Дела"), QStringLiteral("Итого")}));
    book::XlsxReader reader(out, QStringLiteral("Дела"));
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_GE(row.size(), 2U);
    EXPECT_EQ(row[1].type, formats::Cell::Type::Number);
    EXPECT_EQ(tariff::ReadMoney(row[1].text.toStdU16String(), u'.'), Duty());
    report->accept();
}

TEST_F(BookPricingTest, SavedUnderACsvNameTheResultIsACsv) {
    PriceTheSecondSheet(WriteBook());
    const QString out = dir_.filePath(QStringLiteral("итог.csv"));
    ChooseInDialog(Await<QFileDialog>("BatchSaveDialog"), out);
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);

    formats::CsvReader reader(out);
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row[0].text, QStringLiteral("Цена иска"));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row[1].text, priced::KopecksText(Duty()));
    EXPECT_EQ(FilesIn(dir_.path()), (QStringList{QStringLiteral("итог.csv"), QStringLiteral("книга.xlsx")}));
    report->accept();
}

} // namespace
