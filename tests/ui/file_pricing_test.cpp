// "Файл → Рассчитать файл…" as a user meets it: the open dialog, the progress window with its
// "Отмена", the save dialog with the default name, the report and its "Открыть папку".

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "cases/case_pricer.h"
#include "cases/case_words.h"
#include "cases/table_files.h"
#include "formats/cells.h"
#include "formats/csv_reader.h"
#include "priced/priced_table.h"
#include "tests/file_bytes.h"
#include "tests/ui/window_fixture.h"

namespace {

// Takes the folders the program asks the desktop to open.
class FolderCatcher : public QObject {
    Q_OBJECT

public:
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    FolderCatcher(const FolderCatcher&) = delete;
    FolderCatcher& operator=(const FolderCatcher&) = delete;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A desktop that can open nothing: every file and folder the program hands it is refused.
class NoOpener {
public:
    // A handler without the method named leaves QDesktopServices::openUrl nothing to call, and it
    // answers false, as for a system without a program for the file.
    NoOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &nobody_, "noSuchMethod"); }
    ~NoOpener() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    NoOpener(const NoOpener&) = delete;
    NoOpener& operator=(const NoOpener&) = delete;

private:
    QObject nobody_;
};

class FilePricingTest : public WindowTest {
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    QStringList Files() const { return FilesIn(dir_.path()); }

    // The widget of that name once it shows, within a few seconds.
    template <typename T> T* Await(const char* name, int timeout = 20000) {
        T* found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                found = window->findChild<T*>(QString::fromLatin1(name));
                return found != nullptr && found->isVisible();
            },
            timeout);
        EXPECT_TRUE(shown) << name;
        return shown ? found : nullptr;
    }

    // The command as a user gives it, by its keys from the claim field.
    void OpenTheCommand() {
        // The window has the keyboard back, as a click on it gives it after a dialog closed.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        type("P1_Claim_Edit", "");
        QTest::keyClick(find("P1_Claim_Edit"), Qt::Key_O, Qt::ControlModifier);
    }

    // Writes the name into the dialog's own field and presses Enter.
    void ChooseInDialog(QFileDialog* dialog, const QString& path) {
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        // The names are Cyrillic, which QTest cannot type as keys; the field takes them as pasted.
        name->setText(QFileInfo(path).fileName());
        QTest::keyClick(name, Qt::Key_Return);
    }

    // Picks the entry of that text as a user does, with the arrow keys.
    static void Pick(QComboBox* combo, const QString& text) {
        ASSERT_NE(combo, nullptr);
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setFocus();
        for (int i = 0; i < combo->count() && combo->currentIndex() < at; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        for (int i = 0; i < combo->count() && combo->currentIndex() > at; ++i)
            QTest::keyClick(combo, Qt::Key_Up);
        EXPECT_EQ(combo->currentIndex(), at);
    }

    QTemporaryDir dir_;
};

TEST_F(FilePricingTest, TheCommandSitsInTheFileMenuWithItsKeys) {
    QAction* command = action("Main_Menu_File_Batch");
    EXPECT_EQ(command->text().remove(u'&'), QStringLiteral("Рассчитать файл…"));
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(find<QMenu>("Main_Menu_File")->actions().contains(command));
}

// The missing columns take the Simple tab's options; the file is saved under the name the user
// accepts, and the report gives the figures and opens the folder.
TEST_F(FilePricingTest, PricedWithTheSimpleTabsOptionsSavedAndReported) {
    click("P1_AS_Radio"); // the arbitration court for every row, the table having no such column
    const tariff::TDutyParams options = window->CurParams;
    ASSERT_EQ(options.Court, tariff::Court::Arbitration);

    const QString in =
        WriteFile(QStringLiteral("дела.csv"),
                  QStringLiteral("Должник;Цена иска\r\nИванов;250000\r\nПетров;пять\r\n").toUtf8());
    FolderCatcher folders;
    OpenTheCommand();
    auto* open = Await<QFileDialog>("BatchOpenDialog");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    ChooseInDialog(open, in);

    auto* save = Await<QFileDialog>("BatchSaveDialog");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    ASSERT_FALSE(save->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(save->selectedFiles().first()).absoluteFilePath(),
              QFileInfo(cases::DefaultOutputPath(in)).absoluteFilePath());
    EXPECT_EQ(QFileInfo(save->selectedFiles().first()).fileName(), QStringLiteral("дела (госпошлина).csv"));
    const QString out = dir_.filePath(QStringLiteral("итог.csv"));
    ChooseInDialog(save, out);

    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    tariff::TDutyParams meant = options;
    meant.Claim = 250000 * tariff::kCountsPerRuble;
    const tariff::Money duty = tariff::CalcStateDuty(meant);
    const QString text = report->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Строк с делами: 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Рассчитано: 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("С ошибками: 1"))) << text.toStdString();
    // A person reads the report: its amounts have their thousands set apart.
    QString grouped = priced::KopecksText(duty);
    ASSERT_GE(duty, 1000 * tariff::kCountsPerRuble);
    grouped.insert(grouped.size() - 6, QChar(0x00A0));
    EXPECT_TRUE(text.contains(QStringLiteral("Госпошлина всего: %1 руб.").arg(grouped)))
        << text.toStdString();

    formats::CsvReader reader(out);
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row[2].text, priced::KopecksText(duty));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_TRUE(row[5].text.contains(QStringLiteral("«пять»")));
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("дела.csv"), QStringLiteral("итог.csv")}));

    auto* openFolder = report->findChild<QPushButton*>(QStringLiteral("BatchOpenFolder"));
    ASSERT_NE(openFolder, nullptr);
    EXPECT_EQ(openFolder->text(), QStringLiteral("Открыть папку"));
    QTest::mouseClick(openFolder, Qt::LeftButton);
    ASSERT_EQ(folders.opened.size(), 1);
    EXPECT_EQ(QFileInfo(folders.opened.first().toLocalFile()).canonicalFilePath(),
              QFileInfo(dir_.path()).canonicalFilePath());
}

// A long file: the progress window shows, the calculator goes on answering, and "Отмена" stops
// the run with nothing written and no save dialog.
TEST_F(FilePricingTest, TheWindowAnswersWhileAFileIsPricedAndOtmenaStopsIt) {
    QByteArray big = "Цена иска;Комментарий\r\n";
    big.reserve(24 << 20);
    for (int i = 0; i < 1000000; ++i) big += QByteArray::number(100000 + i % 900000) + ";строка\r\n";
    const QString in = WriteFile(QStringLiteral("big.csv"), big);
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* progress = Await<QProgressDialog>("BatchProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(action("Main_Menu_File_Batch")->isEnabled());

    // The calculator is not blocked: a claim typed now is priced at once.
    retype("P1_Claim_Edit", QStringLiteral("100000"));
    EXPECT_EQ(text("P1_StateDuty_Edit"), QStringLiteral("4000"));
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 20000);

    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(action("Main_Menu_File_Batch")->isEnabled(), 20000);
    QTest::qWait(100);
    EXPECT_EQ(window->findChild<QFileDialog*>(QStringLiteral("BatchSaveDialog")), nullptr);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("big.csv")});
    EXPECT_EQ(ReadBytes(in).size(), big.size());
}

TEST_F(FilePricingTest, AFileThatCannotBeReadIsExplained) {
    const QString in = WriteFile(QStringLiteral("список.csv"), "Цена иска;Должник\r\n100;\"Иванов\r\n");
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* box = Await<QMessageBox>("BatchError");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("не закрыта"))) << box->text().toStdString();
    EXPECT_EQ(window->findChild<QFileDialog*>(QStringLiteral("BatchSaveDialog")), nullptr);
    EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("BatchColumnsDialog")), nullptr);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("список.csv")});
    box->accept();
}

// A table whose claim column has a title no rule knows ("Долг"; "Сумма долга" is known): the
// window shows its first rows under their titles, the user picks the claim column and the
// court's, and the table is priced with them; the report names them. The choice serves that run
// alone: the same table opened again asks again, and "Отмена" writes nothing.
TEST_F(FilePricingTest, AClaimColumnChosenInTheWindow) {
    ASSERT_FALSE(cases::ColumnOfTitle(u"Долг"));
    const QString in = WriteFile(QStringLiteral("дела.csv"),
                                 QStringLiteral("Должник;Долг;Наш суд\r\nИванов;250000;арбитражный\r\n"
                                                "Петров;100000;\r\n")
                                     .toUtf8());
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* dialog = Await<QDialog>("BatchColumnsDialog");
    ASSERT_NE(dialog, nullptr);
    const QPointer<QDialog> first = dialog;
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("BatchColumnsReason"))
                    ->text()
                    .contains(QStringLiteral("не найден столбец цены иска")));
    auto* rows = dialog->findChild<QTableWidget*>(QStringLiteral("BatchColumnsPreview"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->columnCount(), 3);
    EXPECT_EQ(rows->horizontalHeaderItem(1)->text(), QStringLiteral("Долг"));
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->item(0, 1)->text(), QStringLiteral("250000"));
    EXPECT_EQ(rows->item(1, 0)->text(), QStringLiteral("Петров"));

    auto* price = dialog->findChild<QPushButton*>(QStringLiteral("BatchColumnsPrice"));
    auto* claim = dialog->findChild<QComboBox*>(QStringLiteral("BatchColumnClaim"));
    auto* court = dialog->findChild<QComboBox*>(QStringLiteral("BatchColumnCourt"));
    ASSERT_TRUE(price != nullptr && claim != nullptr && court != nullptr);
    EXPECT_FALSE(price->isEnabled()) << "no claim column yet";
    Pick(claim, QStringLiteral("«Долг»"));
    EXPECT_TRUE(price->isEnabled());
    // One column serves one parameter.
    Pick(court, QStringLiteral("«Долг»"));
    EXPECT_FALSE(price->isEnabled());
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("BatchColumnsProblem"))->isVisible());
    Pick(court, QStringLiteral("«Наш суд»"));
    ASSERT_TRUE(price->isEnabled());
    QTest::mouseClick(price, Qt::LeftButton);

    const QString out = dir_.filePath(QStringLiteral("итог.csv"));
    ChooseInDialog(Await<QFileDialog>("BatchSaveDialog"), out);
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    for (const char* line :
         {"Цена иска — столбец «Долг» (указан)",
          "Суд — столбец «Наш суд» (указан); пусто в 1 строке — взято: общей юрисдикции", "Рассчитано: 2"})
        EXPECT_TRUE(report->text().contains(QString::fromUtf8(line))) << line << "\n"
                                                                      << report->text().toStdString();
    report->accept();
    tariff::TDutyParams arbitration = window->CurParams, general = window->CurParams;
    arbitration.Court = tariff::Court::Arbitration;
    arbitration.Claim = 250000 * tariff::kCountsPerRuble;
    general.Claim = 100000 * tariff::kCountsPerRuble;
    formats::CsvReader reader(out);
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row[3].text, priced::KopecksText(tariff::CalcStateDuty(arbitration)));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row[3].text, priced::KopecksText(tariff::CalcStateDuty(general)));

    // Opened again, the table is asked about again, from the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 20000));
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* again = Await<QDialog>("BatchColumnsDialog");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->findChild<QComboBox*>(QStringLiteral("BatchColumnClaim"))->currentIndex(), 0);
    QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("BatchColumnsCancel")), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(window->findChild<QProgressDialog*>(QStringLiteral("BatchProgress")), nullptr);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("дела.csv"), QStringLiteral("итог.csv")}));
}

// A title that seems to mean a parameter but is not one of its titles ("Вид истца"): the window
// asks before pricing, the claim column already found; the payer's column picked is the one read.
TEST_F(FilePricingTest, ATitleLikeAParametersIsAskedAbout) {
    const QString in = WriteFile(QStringLiteral("дела.csv"),
                                 QStringLiteral("Цена иска;Инстанция;Вид истца\r\n100000;апелляция;юр\r\n"
                                                "100000;апелляция;физ\r\n")
                                     .toUtf8());
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* dialog = Await<QDialog>("BatchColumnsDialog");
    ASSERT_NE(dialog, nullptr);
    const QString reason = dialog->findChild<QLabel*>(QStringLiteral("BatchColumnsReason"))->text();
    EXPECT_TRUE(reason.contains(QStringLiteral("«Вид истца» — похоже на «Плательщик»")))
        << reason.toStdString();
    auto* claim = dialog->findChild<QComboBox*>(QStringLiteral("BatchColumnClaim"));
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->currentText(), QStringLiteral("«Цена иска» (по заголовку)"));
    auto* price = dialog->findChild<QPushButton*>(QStringLiteral("BatchColumnsPrice"));
    ASSERT_TRUE(price != nullptr && price->isEnabled());
    Pick(dialog->findChild<QComboBox*>(QStringLiteral("BatchColumnPayer")), QStringLiteral("«Вид истца»"));
    QTest::mouseClick(price, Qt::LeftButton);
    const QString out = dir_.filePath(QStringLiteral("итог.csv"));
    ChooseInDialog(Await<QFileDialog>("BatchSaveDialog"), out);
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->text().contains(QStringLiteral("Плательщик — столбец «Вид истца» (указан)")))
        << report->text().toStdString();
    report->accept();
    const auto duty = [](tariff::Payer payer) {
        return priced::KopecksText(
            tariff::CalcStateDuty({tariff::Court::General, tariff::Instance::Appeal, payer, 0, 0,
                                   100000 * tariff::kCountsPerRuble, tariff::Regime::Current}));
    };
    ASSERT_NE(duty(tariff::Payer::LegalEntity), duty(tariff::Payer::Individual));
    formats::CsvReader reader(out);
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row[3].text, duty(tariff::Payer::LegalEntity));
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row[3].text, duty(tariff::Payer::Individual));
}

// The name typed decides the kind, whichever entry of the dialog is chosen; a name that comes
// back from the dialog with the chosen entry's ending added to its own is taken as typed.
TEST_F(FilePricingTest, TheNameTypedDecidesTheKind) {
    const QString in =
        WriteFile(QStringLiteral("дела.csv"), QStringLiteral("Цена иска\r\n250000\r\n").toUtf8());
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* save = Await<QFileDialog>("BatchSaveDialog");
    ASSERT_NE(save, nullptr);
    const QPointer<QFileDialog> firstSave = save;
    EXPECT_EQ(save->selectedNameFilter(), QStringLiteral("Таблица CSV (*.csv)"));
    ChooseInDialog(save, dir_.filePath(QStringLiteral("итог.xlsx")));
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    report->accept();
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("дела.csv"), QStringLiteral("итог.xlsx")}));
    EXPECT_TRUE(ReadBytes(dir_.filePath(QStringLiteral("итог.xlsx"))).startsWith("PK\x03\x04"));

    // As a dialog of the system hands back "итог.csv" typed under the Excel entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstSave.isNull(); }, 20000));
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* again = Await<QFileDialog>("BatchSaveDialog");
    ASSERT_NE(again, nullptr);
    again->selectNameFilter(QStringLiteral("Книга Excel (*.xlsx)"));
    emit again->filterSelected(QStringLiteral("Книга Excel (*.xlsx)"));
    emit again->fileSelected(dir_.filePath(QStringLiteral("итог.csv.xlsx")));
    again->hide();
    auto* second = Await<QMessageBox>("BatchReport");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->text().contains(QDir::toNativeSeparators(dir_.filePath(QStringLiteral("итог.csv")))))
        << second->text().toStdString();
    second->accept();
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("дела.csv"), QStringLiteral("итог.csv"),
                                    QStringLiteral("итог.xlsx")}));
    EXPECT_TRUE(ReadBytes(dir_.filePath(QStringLiteral("итог.csv"))).startsWith("Цена иска;Госпошлина"));
}

// A table dropped on the window, even on a field, is priced as one chosen with Ctrl+O; the field
// does not take its name as text.
TEST_F(FilePricingTest, ATableDroppedOnTheWindowIsPriced) {
    const QString in =
        WriteFile(QStringLiteral("дела.csv"), QStringLiteral("Цена иска\r\n250000\r\n").toUtf8());
    retype("P1_Claim_Edit", QStringLiteral("100000"));
    QWidget* field = find("P1_Claim_Edit");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(in)});
    mime.setText(in);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    EXPECT_EQ(text("P1_Claim_Edit"), QStringLiteral("100000"));

    auto* save = Await<QFileDialog>("BatchSaveDialog");
    ASSERT_NE(save, nullptr);
    ChooseInDialog(save, dir_.filePath(QStringLiteral("итог.csv")));
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->text().contains(QStringLiteral("Рассчитано: 1"))) << report->text().toStdString();
    report->accept();

    // Anything else dragged over the window is left to the fields as before.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(dir_.filePath(QStringLiteral("фото.png")))});
    QDragEnterEvent notATable(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    notATable.ignore();
    QApplication::sendEvent(window.get(), &notATable);
    EXPECT_FALSE(notATable.isAccepted());
}

// The input's own name typed in the save dialog: the refusal is said and the dialog comes back,
// the priced table still waiting; a name then accepted saves it.
TEST_F(FilePricingTest, TheInputsOwnNameBringsTheSaveDialogBack) {
    const QByteArray input = QStringLiteral("Цена иска\r\n250000\r\n").toUtf8();
    const QString in = WriteFile(QStringLiteral("дела.csv"), input);
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* save = Await<QFileDialog>("BatchSaveDialog");
    ASSERT_NE(save, nullptr);
    // One entry per kind, the input's first.
    EXPECT_EQ(save->nameFilters(),
              (QStringList{QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral("Книга Excel (*.xlsx)")}));
    EXPECT_EQ(save->defaultSuffix(), QStringLiteral("csv"));
    save->selectNameFilter(QStringLiteral("Книга Excel (*.xlsx)"));
    emit save->filterSelected(QStringLiteral("Книга Excel (*.xlsx)"));
    EXPECT_EQ(save->defaultSuffix(), QStringLiteral("xlsx"));
    save->selectNameFilter(QStringLiteral("Таблица CSV (*.csv)"));
    emit save->filterSelected(QStringLiteral("Таблица CSV (*.csv)"));
    // The dialog asks first whether to replace the file that is there; the user says yes.
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
    });
    confirm.start(50);
    ChooseInDialog(save, in);

    auto* refusal = Await<QMessageBox>("BatchRefusal");
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->text().contains(QStringLiteral("входной файл"))) << refusal->text().toStdString();
    refusal->accept();
    QFileDialog* again = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            again = window->findChild<QFileDialog*>(QStringLiteral("BatchSaveDialog"));
            return again != nullptr && again != save && again->isVisible();
        },
        20000));
    EXPECT_EQ(ReadBytes(in), input);
    // The dialog proposes the default name again, not the one refused.
    ASSERT_FALSE(again->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(again->selectedFiles().first()).fileName(), QStringLiteral("дела (госпошлина).csv"));
    ChooseInDialog(again, dir_.filePath(QStringLiteral("итог.csv")));
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("дела.csv"), QStringLiteral("итог.csv")}));
    report->accept();
}

// The report names the columns taken and the first rows with errors; a folder or file the system
// cannot open is shown by its path; its dialogs speak in the window's font.
TEST_F(FilePricingTest, TheReportTellsTheColumnsAndTheRowsWithErrors) {
    const QString in =
        WriteFile(QStringLiteral("дела.csv"),
                  QStringLiteral("Должник;Сумма долга;Вид суда\r\nИванов;250000;\r\nПетров;0;СОЮ\r\n"
                                 "Сидоров;пять;СОЮ\r\n")
                      .toUtf8());
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    ChooseInDialog(Await<QFileDialog>("BatchSaveDialog"), dir_.filePath(QStringLiteral("итог.csv")));
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    const QString text = report->text();
    for (const char* line : {"Цена иска — столбец «Сумма долга»",
                             "Суд — столбец «Вид суда»; пусто в 1 строке — взято: общей юрисдикции",
                             "Инстанция — нет столбца, взято: первая", "Строка 3: Цена иска равна нулю: «0»",
                             "Строка 4: Цена иска не прочитана: «пять»"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_EQ(report->font(), window->font());

    // No program for folders here: the report shows the folder and stays.
    const NoOpener none;
    auto* openFolder = report->findChild<QPushButton*>(QStringLiteral("BatchOpenFolder"));
    ASSERT_NE(openFolder, nullptr);
    QTest::mouseClick(openFolder, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->informativeText().contains(QDir::toNativeSeparators(dir_.path())))
        << report->informativeText().toStdString();
    report->accept();
}

TEST_F(FilePricingTest, OpenFileOpensTheResultInItsProgram) {
    const QString in =
        WriteFile(QStringLiteral("дела.csv"), QStringLiteral("Цена иска\r\n250000\r\n").toUtf8());
    FolderCatcher files;
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    const QString out = dir_.filePath(QStringLiteral("итог.csv"));
    ChooseInDialog(Await<QFileDialog>("BatchSaveDialog"), out);
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    auto* openFile = report->findChild<QPushButton*>(QStringLiteral("BatchOpenFile"));
    ASSERT_NE(openFile, nullptr);
    EXPECT_EQ(openFile->text(), QStringLiteral("Открыть файл"));
    QTest::mouseClick(openFile, Qt::LeftButton);
    ASSERT_EQ(files.opened.size(), 1);
    EXPECT_EQ(QFileInfo(files.opened.first().toLocalFile()).canonicalFilePath(),
              QFileInfo(out).canonicalFilePath());
}

// A file or folder the system cannot open: the report stays with its figures and its list of rows
// with errors, and says beside them where the file is; once the system opens one, it closes.
TEST_F(FilePricingTest, TheReportStaysWhenTheSystemCannotOpenTheFile) {
    const QString in =
        WriteFile(QStringLiteral("дела.csv"), QStringLiteral("Цена иска\r\n250000\r\nпять\r\n").toUtf8());
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    const QString out = dir_.filePath(QStringLiteral("итог.csv"));
    ChooseInDialog(Await<QFileDialog>("BatchSaveDialog"), out);
    auto* report = Await<QMessageBox>("BatchReport");
    ASSERT_NE(report, nullptr);
    const QString figures = report->text();
    const QString errorsNote = report->informativeText();
    ASSERT_TRUE(errorsNote.contains(QStringLiteral("Ошибка"))) << errorsNote.toStdString();

    {
        const NoOpener none;
        struct Press {
            const char* button;
            QString said;
        } presses[] = {
            {"BatchOpenFile",
             QStringLiteral("Не удалось открыть файл: в системе нет программы для файлов этого "
                            "вида.\n\nФайл: ") +
                 QDir::toNativeSeparators(out)},
            {"BatchOpenFolder",
             QStringLiteral(
                 "Не удалось открыть папку: в системе нет программы для просмотра папок.\n\nПапка: ") +
                 QDir::toNativeSeparators(QFileInfo(out).absolutePath())},
        };
        for (const Press& press : presses) {
            SCOPED_TRACE(press.button);
            auto* button = report->findChild<QPushButton*>(QString::fromLatin1(press.button));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::qWait(50);
            ASSERT_TRUE(report->isVisible());
            EXPECT_EQ(report->text(), figures);
            // The last failure beneath the note on the rows with errors, no other box over it.
            EXPECT_EQ(report->informativeText(), errorsNote + QStringLiteral("\n\n") + press.said);
            EXPECT_EQ(QApplication::activeModalWidget(), report);
        }
    }

    FolderCatcher files;
    QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("BatchOpenFile")), Qt::LeftButton);
    ASSERT_EQ(files.opened.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QMessageBox*>(QStringLiteral("BatchReport")) == nullptr, 5000);
}

// The progress window: the window's font, and wide enough for its title.
TEST_F(FilePricingTest, TheProgressWindowKeepsItsTitle) {
    QByteArray big = "Цена иска\r\n";
    for (int i = 0; i < 300000; ++i) big += QByteArray::number(100000 + i % 900000) + "\r\n";
    const QString in = WriteFile(QStringLiteral("big.csv"), big);
    OpenTheCommand();
    ChooseInDialog(Await<QFileDialog>("BatchOpenDialog"), in);
    auto* progress = Await<QProgressDialog>("BatchProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->font(), window->font());
    EXPECT_GE(
        progress->width(),
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(progress->windowTitle()) +
            100);
    auto* save = Await<QFileDialog>("BatchSaveDialog");
    if (save != nullptr) save->reject();
}

} // namespace

#include "file_pricing_test.moc"
