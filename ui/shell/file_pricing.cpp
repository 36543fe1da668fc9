#include "ui/shell/file_pricing.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <utility>

#include "cases/case_run.h"
#include "cases/run_failure.h"
#include "cases/run_summary.h"
#include "cases/table_files.h"
#include "ui/shell/column_choice_dialog.h"

namespace {

const QString kTitle = QStringLiteral("Расчет по файлу");

// The rows shown under the titles where the user is asked which column holds what.
constexpr int kPreviewRows = 10;

// The one local table a drag carries, or nothing.
QString DroppedTable(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = urls.front().toLocalFile();
    return cases::TableSuffixes().contains(QFileInfo(path).suffix().toLower()) ? path : QString();
}

} // namespace

TFilePricing::TFilePricing(QWidget* window) : QObject(window), window_(window), folder_(QDir::homePath()) {
    // A table dropped anywhere on the window is priced; the fields would otherwise take its name
    // as text.
    window_->setAcceptDrops(true);
    qApp->installEventFilter(this);
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (progress_ != nullptr) progress_->setValue(permille_.load());
    });
}

bool TFilePricing::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DroppedTable(drop->mimeData());
    if (path.isEmpty()) return false;
    if (Running()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) emit Dropped(path);
    return true;
}

TFilePricing::~TFilePricing() {
    qApp->removeEventFilter(this);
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

void TFilePricing::Open(const tariff::TDutyParams& options, const QString& path) {
    if (Running()) return;
    options_ = options;
    Chosen(path);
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
    dialog->setFont(window_->font());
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
    columns_.clear();
    target_.clear();
    // The first rows say whether the titles name every parameter plainly; a table that cannot be
    // read is said so now, as its pricing would.
    cases::TablePreview preview;
    try {
        try {
            preview = cases::PreviewTable(path, cases::ReadOptions{sheet}, kPreviewRows);
        } catch (...) {
            // Memory run out while the sheet is inflated ahead, say: told as the table's, in
            // Russian, like a failure of its pricing.
            cases::RethrowAsCaseFileError(QStringLiteral("прочитать таблицу"), path);
        }
    } catch (const cases::CaseFileError& e) {
        Fail(e.Message());
        return;
    }
    if (preview.NeedsChoice()) {
        AskForColumns(preview);
        return;
    }
    Price();
}

void TFilePricing::AskForColumns(const cases::TablePreview& preview) {
    auto* dialog = new TColumnChoiceDialog(preview, QFileInfo(input_).fileName(), window_);
    dialog->setFont(window_->font());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (Running()) return;
        columns_ = dialog->Chosen();
        Price();
    });
    dialog->open();
}

void TFilePricing::Price() {
    scratch_ = std::make_unique<QTemporaryDir>();
    if (!scratch_->isValid()) {
        Fail(QStringLiteral("Не удалось создать временную папку: %1").arg(scratch_->errorString()));
        return;
    }
    result_ = scratch_->filePath(QFileInfo(cases::DefaultOutputPath(input_)).fileName());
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
    progress_->setFont(window_->font());
    // Wide enough for its title beside the title bar's buttons: a narrow window cuts it.
    progress_->setMinimumWidth(qMax(
        progress_->sizeHint().width(),
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(kTitle) * 3 / 2 + 160));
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
    const cases::ReadOptions read{sheet_, columns_};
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
        } catch (...) {
            error_ = QStringLiteral("Внутренняя ошибка программы: расчет прерван.");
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
    AskWhereToSave(cases::DefaultOutputPath(input_));
}

void TFilePricing::AskWhereToSave(const QString& proposal) {
    // One entry per kind, the table's own first: a dialog that adds its entry's ending to a name
    // typed without one adds that one ending, never the first of several.
    const QStringList filters = cases::TableSaveFilters(result_);
    auto* dialog = new QFileDialog(window_, QStringLiteral("Сохранить результат"), QString(),
                                   filters.join(QStringLiteral(";;")));
    dialog->setObjectName(QStringLiteral("BatchSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectNameFilter(filters.front());
    dialog->setDefaultSuffix(cases::SuffixOfFilter(filters.front()));
    connect(dialog, &QFileDialog::filterSelected, dialog,
            [dialog](const QString& filter) { dialog->setDefaultSuffix(cases::SuffixOfFilter(filter)); });
    dialog->selectFile(proposal);
    // The name typed decides the kind, whatever entry is chosen; a dialog that added the chosen
    // entry's ending to it gets the name back as typed.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { Save(cases::NameAsTyped(path)); });
    connect(dialog, &QFileDialog::rejected, this, [this] { scratch_.reset(); });
    dialog->open();
}

void TFilePricing::Save(const QString& path) {
    // The input itself, a folder, a file open in a spreadsheet: said before anything is done, and
    // the dialog comes back, the table still waiting.
    try {
        cases::CheckTarget(input_, path);
    } catch (const cases::CaseFileError& e) {
        Refuse(e.Message());
        return;
    }
    // A workbook and a text table are written differently: a save under the other kind's ending
    // is priced again into that kind, never a copy under a wrong name.
    if (cases::IsBookFile(path) != cases::IsBookFile(result_)) {
        // Priced again, into the kind the name asks for, then saved.
        target_ = path;
        result_ = scratch_->filePath(QFileInfo(path).fileName());
        Run();
        return;
    }
    try {
        cases::PlaceTable(result_, path, input_);
    } catch (const cases::CaseFileError& e) {
        Refuse(e.Message());
        return;
    }
    scratch_.reset();
    Report(path);
}

void TFilePricing::Refuse(const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, kTitle, message, QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("BatchRefusal"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setFont(window_->font());
    // The name refused is no better the second time: the dialog starts again from the default.
    connect(box, &QMessageBox::finished, this, [this] { AskWhereToSave(cases::DefaultOutputPath(input_)); });
    box->open();
}

void TFilePricing::Report(const QString& path) {
    const QString text = QStringLiteral("Записано: %1\n\n%2")
                             .arg(QDir::toNativeSeparators(path), cases::ReportText(summary_, true));
    auto* box = new QMessageBox(summary_.errors == 0 ? QMessageBox::Information : QMessageBox::Warning,
                                kTitle, text, QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("BatchReport"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setFont(window_->font());
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString errorsNote =
        summary_.errors != 0
            ? QStringLiteral("Строки с ошибками не рассчитаны: причина — в столбце «Ошибка».")
            : QString();
    box->setInformativeText(errorsNote);
    QPushButton* openFile = box->addButton(QStringLiteral("Открыть файл"), QMessageBox::ActionRole);
    openFile->setObjectName(QStringLiteral("BatchOpenFile"));
    QPushButton* openFolder = box->addButton(QStringLiteral("Открыть папку"), QMessageBox::ActionRole);
    openFolder->setObjectName(QStringLiteral("BatchOpenFolder"));
    // Every button of a message box closes it; these two close the report only once the system has
    // opened what they ask for, so that a failure is told in the report with its figures kept.
    auto* buttons = box->findChild<QDialogButtonBox*>();
    for (QPushButton* button : {openFile, openFolder})
        QObject::disconnect(button, &QAbstractButton::clicked, buttons, nullptr);
    connect(openFile, &QPushButton::clicked, box,
            [this, box, errorsNote, path] { OpenInSystem(box, errorsNote, path, false); });
    connect(openFolder, &QPushButton::clicked, box, [this, box, errorsNote, path] {
        OpenInSystem(box, errorsNote, QFileInfo(path).absolutePath(), true);
    });
    box->open();
}

void TFilePricing::OpenInSystem(QMessageBox* report, const QString& errorsNote, const QString& path,
                                bool folder) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        report->accept();
        return;
    }
    // No file manager, or no program for the file: the report says where it is, beneath its own
    // figures, and stays.
    const QString text = folder
                             ? QStringLiteral("Не удалось открыть папку: в системе нет программы для "
                                              "просмотра папок.\n\nПапка: %1")
                             : QStringLiteral("Не удалось открыть файл: в системе нет программы для файлов "
                                              "этого вида.\n\nФайл: %1");
    const QString failure = text.arg(QDir::toNativeSeparators(path));
    report->setInformativeText(errorsNote.isEmpty() ? failure
                                                    : errorsNote + QStringLiteral("\n\n") + failure);
    // The path selectable for a copy, where the box names its label as Qt does.
    if (auto* label = report->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TFilePricing::Fail(const QString& message) {
    scratch_.reset();
    auto* box = new QMessageBox(QMessageBox::Warning, kTitle, message, QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("BatchError"));
    box->setFont(window_->font());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
