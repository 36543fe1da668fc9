#include "ui/shell/file_pricing.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <utility>

#include "cases/case_run.h"
#include "cases/run_summary.h"
#include "cases/table_files.h"

namespace {

const QString kTitle = QStringLiteral("Расчет по файлу");

// A workbook and a text table are written differently: a save under the other kind's ending is
// priced again into that kind, never a copy under a wrong name.
bool IsBook(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

} // namespace

TFilePricing::TFilePricing(QWidget* window) : QObject(window), window_(window), folder_(QDir::homePath()) {
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (progress_ != nullptr) progress_->setValue(permille_.load());
    });
}

TFilePricing::~TFilePricing() {
    if (worker_ != nullptr) {
        cancel_ = true;
        worker_->wait();
    }
}

void TFilePricing::Start(const tariff::TDutyParams& options) {
    if (Running()) return;
    options_ = options;
    auto* dialog =
        new QFileDialog(window_, QStringLiteral("Рассчитать файл"), folder_, cases::TableFileFilter());
    dialog->setObjectName(QStringLiteral("BatchOpenDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, &TFilePricing::Chosen);
    dialog->open();
}

void TFilePricing::Chosen(const QString& path) {
    if (path.isEmpty() || Running()) return;
    folder_ = QFileInfo(path).absolutePath();
    QStringList sheets;
    try {
        sheets = cases::TableSheets(path);
    } catch (const cases::CaseFileError& e) {
        Fail(e.Message());
        return;
    }
    if (sheets.size() <= 1) {
        Begin(path, {});
        return;
    }
    // A book of several sheets: the user says which holds the cases.
    auto* dialog = new QInputDialog(window_);
    dialog->setObjectName(QStringLiteral("BatchSheetDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(kTitle);
    dialog->setLabelText(
        QStringLiteral("В книге «%1» несколько листов. Какой рассчитать?").arg(QFileInfo(path).fileName()));
    dialog->setComboBoxItems(sheets);
    dialog->setComboBoxEditable(false);
    dialog->setOkButtonText(QStringLiteral("Рассчитать"));
    dialog->setCancelButtonText(QStringLiteral("Отмена"));
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this, path](const QString& sheet) { Begin(path, sheet); });
    dialog->open();
}

void TFilePricing::Begin(const QString& path, const QString& sheet) {
    if (Running()) return;
    input_ = path;
    sheet_ = sheet;
    target_.clear();
    scratch_ = std::make_unique<QTemporaryDir>();
    if (!scratch_->isValid()) {
        Fail(QStringLiteral("Не удалось создать временную папку: %1").arg(scratch_->errorString()));
        return;
    }
    result_ = scratch_->filePath(QFileInfo(cases::DefaultOutputPath(path)).fileName());
    Run();
}

void TFilePricing::Run() {
    cancel_ = false;
    permille_ = 0;
    error_.clear();
    cancelled_ = false;

    progress_ = new QProgressDialog(QStringLiteral("Расчет файла «%1»…").arg(QFileInfo(input_).fileName()),
                                    QStringLiteral("Отмена"), 0, 1000, window_);
    progress_->setObjectName(QStringLiteral("BatchProgress"));
    progress_->setWindowTitle(kTitle);
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the calculator stays usable while a long file is priced.
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    connect(progress_, &QProgressDialog::canceled, this, [this] {
        cancel_ = true;
        if (progress_ != nullptr) progress_->setLabelText(QStringLiteral("Отмена…"));
    });
    progress_->show();

    const QString input = input_, output = result_;
    const cases::ReadOptions read{sheet_};
    const tariff::TDutyParams options = options_;
    worker_ = QThread::create([this, input, output, options, read] {
        cases::RunControl control;
        control.cancel = &cancel_;
        control.progress = [this](int permille) { permille_ = permille; };
        try {
            summary_ = cases::PriceFile(input, output, options, read, control);
        } catch (const cases::CancelledError&) {
            cancelled_ = true;
        } catch (const cases::CaseFileError& e) {
            error_ = e.Message();
        } catch (const std::exception& e) {
            error_ = QString::fromLocal8Bit(e.what());
        }
    });
    connect(worker_, &QThread::finished, this, &TFilePricing::Finished);
    poll_.start();
    emit RunningChanged(true);
    worker_->start();
}

void TFilePricing::Finished() {
    poll_.stop();
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (progress_ != nullptr) progress_->close();
    emit RunningChanged(false);
    if (cancelled_) {
        scratch_.reset();
        return;
    }
    if (!error_.isEmpty()) {
        Fail(error_);
        return;
    }
    if (!target_.isEmpty()) {
        Save(std::exchange(target_, QString()));
        return;
    }
    auto* dialog =
        new QFileDialog(window_, QStringLiteral("Сохранить результат"), QString(), cases::TableFileFilter());
    dialog->setObjectName(QStringLiteral("BatchSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QFileInfo(result_).suffix());
    dialog->selectFile(cases::DefaultOutputPath(input_));
    connect(dialog, &QFileDialog::fileSelected, this, &TFilePricing::Save);
    connect(dialog, &QFileDialog::rejected, this, [this] { scratch_.reset(); });
    dialog->open();
}

void TFilePricing::Save(const QString& path) {
    if (IsBook(path) != IsBook(result_)) {
        // Priced again, into the kind the name asks for, then saved.
        target_ = path;
        result_ = scratch_->filePath(QFileInfo(path).fileName());
        Run();
        return;
    }
    try {
        cases::PlaceTable(result_, path, input_);
    } catch (const cases::CaseFileError& e) {
        Fail(e.Message());
        return;
    }
    scratch_.reset();
    Report(path);
}

void TFilePricing::Report(const QString& path) {
    const QString text = QStringLiteral("Записано: %1\n\n%2")
                             .arg(QDir::toNativeSeparators(path), cases::SummaryText(summary_, true));
    auto* box = new QMessageBox(summary_.errors == 0 ? QMessageBox::Information : QMessageBox::Warning,
                                kTitle, text, QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("BatchReport"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (summary_.errors != 0)
        box->setInformativeText(
            QStringLiteral("Строки с ошибками не рассчитаны: причина — в столбце «Ошибка»."));
    QPushButton* openFolder = box->addButton(QStringLiteral("Открыть папку"), QMessageBox::ActionRole);
    openFolder->setObjectName(QStringLiteral("BatchOpenFolder"));
    const QString folder = QFileInfo(path).absolutePath();
    connect(openFolder, &QPushButton::clicked, this,
            [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    box->open();
}

void TFilePricing::Fail(const QString& message) {
    scratch_.reset();
    auto* box = new QMessageBox(QMessageBox::Warning, kTitle, message, QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("BatchError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
