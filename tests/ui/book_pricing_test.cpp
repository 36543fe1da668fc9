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

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

#include "book/xlsx_reader.h"
#include "formats/cells.h"
#include "formats/csv_reader.h"
#include "formats/zip_parts.h"
#include "priced/priced_table.h"
#include "tests/cases/xlsx_books.h"
#include "tests/file_bytes.h"
#include "tests/ui/window_fixture.h"
#include "ui/shell/application.h"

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

    // The command by its keys from the claim field, and the book chosen in its dialog.
    void OpenThroughTheCommand(const QString& book) {
        // The window has the keyboard back, as a click on it gives it after a dialog closed.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        retype("P1_Claim_Edit", QString());
        QTest::keyClick(find("P1_Claim_Edit"), Qt::Key_O, Qt::ControlModifier);
        ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), book);
    }

    // Opens the book through the command and picks its second sheet as a user would.
    void PriceTheSecondSheet(const QString& book) {
        OpenThroughTheCommand(book);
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

// The book's threads failing while the window reads and prices it: memory run out, or anything
// else thrown, on the thread that inflates the sheet ahead or the one that deflates the priced
// sheet beside. The window says so in its error box, naming the book; nothing is left beside the
// book or among the temporary files, the book is as it was, and the window goes on: a claim typed
// is priced, and the same book is priced and saved once memory is there again.
struct Injected {
    const char* what;
    formats::PartThread kind;
    int thread;   // which of the threads of that kind the window starts, from 1; the first that
                  // inflates ahead reads the rows shown before the pricing
    int block;    // before which of that thread's blocks, from 1
    bool pricing; // the failure comes while the book is priced, into a scratch folder
    void (*fail)();
    QString message; // "%1" for the book's path
};

void PrintTo(const Injected& c, std::ostream* os) {
    *os << c.what;
}

// The system's folder for temporary files, a folder of the test's own while it lives.
class TemporaryFilesIn {
public:
    explicit TemporaryFilesIn(const QString& folder) {
        // TMPDIR where Qt asks the environment, TMP and TEMP where it asks Windows.
        for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, QDir::toNativeSeparators(folder).toLocal8Bit());
        }
    }
    ~TemporaryFilesIn() {
        for (const Saved& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    TemporaryFilesIn(const TemporaryFilesIn&) = delete;
    TemporaryFilesIn& operator=(const TemporaryFilesIn&) = delete;

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

class BookPricingFailure : public BookPricingTest, public ::testing::WithParamInterface<Injected> {
protected:
    void SetUp() override {
        BookPricingTest::SetUp();
        // A failure that got past the window's own handling would reach the program's last resort.
        SetFailureObserver([this](const QString& text) { escaped_ << text; });
    }
    void TearDown() override {
        formats::SetPartThreadFault({});
        SetFailureObserver({});
        BookPricingTest::TearDown();
    }

    QStringList escaped_;
};

TEST_P(BookPricingFailure, IsToldAndTheWindowGoesOn) {
    const Injected& c = GetParam();
    const QString book = dir_.filePath(QStringLiteral("реестр.xlsx"));
    ASSERT_TRUE(xlsx_books::WriteZip(book, xlsx_books::OneSheet(xlsx_books::RegisterRows(8000))));
    const QByteArray before = xlsx_books::FileHash(book);

    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const TemporaryFilesIn redirected(temporary.path());
    ASSERT_EQ(QFileInfo(QDir::tempPath()).canonicalFilePath(),
              QFileInfo(temporary.path()).canonicalFilePath());
    const auto leftIn = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    std::atomic<int> threads{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> scratchThen{false};
    formats::SetPartThreadFault([&](formats::PartThread kind) {
        if (kind != c.kind) return;
        // Each such thread is new, and counts its own blocks.
        thread_local int block = 0;
        if (++block == 1) ++threads;
        if (threads != c.thread || block != c.block) return;
        scratchThen = !leftIn(temporary.path()).isEmpty();
        failed = true;
        c.fail();
    });
    OpenThroughTheCommand(book);
    auto* box = Await<QMessageBox>("BatchError");
    ASSERT_NE(box, nullptr) << "what got past the window: " << escaped_.join(u'\n').toStdString();
    formats::SetPartThreadFault({});
    EXPECT_TRUE(failed) << "the thread never reached that block";
    EXPECT_EQ(box->text(), c.message.arg(QDir::toNativeSeparators(book)));
    EXPECT_EQ(escaped_, QStringList());
    // The pricing had its scratch folder; the rows shown before it need none.
    EXPECT_EQ(scratchThen, c.pricing);
    EXPECT_EQ(leftIn(temporary.path()), QStringList());
    EXPECT_EQ(FilesIn(dir_.path()), QStringList{QStringLiteral("реестр.xlsx")});
    EXPECT_EQ(xlsx_books::FileHash(book), before);
    box->accept();

    EXPECT_TRUE(action("Main_Menu_File_Batch")->isEnabled());
    retype("P1_Claim_Edit", QStringLiteral("100000"));
    EXPECT_EQ(text("P1_StateDuty_Edit"), QStringLiteral("4000"));

    OpenThroughTheCommand(book);
    const QString out = dir_.filePath(QStringLiteral("итог.xlsx"));
    ChooseInDialog(Await<QFileDialog>("BatchSaveDialog"), out);
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->text().contains(QStringLiteral("Рассчитано: 8000"))) << report->text().toStdString();
    report->accept();
    EXPECT_EQ(FilesIn(dir_.path()),
              (QStringList{QStringLiteral("итог.xlsx"), QStringLiteral("реестр.xlsx")}));
    EXPECT_EQ(xlsx_books::FileHash(book), before);
    EXPECT_EQ(escaped_, QStringList());
}

const QString kPricing = QStringLiteral("Недостаточно памяти, чтобы рассчитать таблицу: %1");

INSTANTIATE_TEST_SUITE_P(
    Table, BookPricingFailure,
    ::testing::Values(
        Injected{"memory run out inflating ahead the rows shown before the pricing",
                 formats::PartThread::ReadAhead, 1, 1, false, [] { throw std::bad_alloc(); },
                 QStringLiteral("Недостаточно памяти, чтобы прочитать таблицу: %1")},
        Injected{"memory run out inflating ahead while the book is priced", formats::PartThread::ReadAhead, 2,
                 2, true, [] { throw std::bad_alloc(); }, kPricing},
        Injected{"memory run out deflating the priced sheet beside", formats::PartThread::Deflate, 1, 2, true,
                 [] { throw std::bad_alloc(); }, kPricing},
        Injected{"anything else thrown deflating the priced sheet beside", formats::PartThread::Deflate, 1, 2,
                 true, [] { throw std::runtime_error("broken"); },
                 QStringLiteral("Внутренняя ошибка программы (broken), не удалось рассчитать таблицу: %1")}));

} // namespace
