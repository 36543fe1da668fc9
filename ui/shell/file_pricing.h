#pragma once
// "Файл → Рассчитать файл…": a table of cases chosen, priced off the window's thread while a
// progress window offers to stop it, then saved where the user says, with a short report. The
// window goes on answering meanwhile; the options are those the Simple tab had when it started.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

#include "cases/case_pricer.h"
#include "cases/table_preview.h"
#include "priced/priced_table.h"
#include "tariff/duty_params.h"

class QMessageBox;
class QProgressDialog;
class QTemporaryDir;
class QThread;
class QWidget;

class TFilePricing : public QObject {
    Q_OBJECT

public:
    explicit TFilePricing(QWidget* window);
    // Stops a run still going and waits for it, so nothing outlives the window.
    ~TFilePricing() override;

    // Asks for the file; the rest follows from the user's answers.
    void Start(const tariff::TDutyParams& options);
    // Prices a file already chosen (dropped on the window) as one chosen in the dialog.
    void Open(const tariff::TDutyParams& options, const QString& path);
    bool Running() const { return worker_ != nullptr; }

signals:
    // A run began or ended (whatever its outcome), for the command to be offered again.
    void RunningChanged(bool running);
    // A table was dropped on the window; whoever holds the options opens it.
    void Dropped(const QString& path);

protected:
    // Drops of a table anywhere on the window, its fields included.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Chosen(const QString& path);
    // Prices `path` (its sheet `sheet` where it is a book) into a scratch file, once the user has
    // said which column holds what where the titles leave it in doubt.
    void Begin(const QString& path, const QString& sheet);
    // The table's first rows shown, and the columns asked for; the pricing follows the answer.
    void AskForColumns(const cases::TablePreview& preview);
    // Prices the chosen table with the columns chosen into a scratch file.
    void Price();
    // Runs the pricing of the chosen table into `result_` off the window's thread.
    void Run();
    void Finished();
    // The save dialog, proposing `proposal`.
    void AskWhereToSave(const QString& proposal);
    void Save(const QString& path);
    // A name that cannot take the table: the user is told why and asked again, from the default
    // name; the table waits.
    void Refuse(const QString& message);
    void Report(const QString& path);
    void Fail(const QString& message);
    // Opens a file or folder in the program the system uses for it and closes the report, or says
    // in the report, below `errorsNote`, where it is.
    void OpenInSystem(QMessageBox* report, const QString& errorsNote, const QString& path, bool folder);

    QWidget* window_;
    QString folder_; // where the last file was chosen
    tariff::TDutyParams options_;
    QString input_;
    QString sheet_;               // the book's sheet; empty for the first, and for a CSV
    cases::NamedColumns columns_; // chosen by the user for this table, for its runs only
    QString target_;              // a save chosen in the other kind (CSV or .xlsx), waiting for its pricing
    std::unique_ptr<QTemporaryDir> scratch_; // the priced table until it is saved
    QString result_;

    QThread* worker_ = nullptr;
    QPointer<QProgressDialog> progress_;
    QTimer poll_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> permille_{0};
    // Written by the worker, read once it has finished.
    priced::Summary summary_;
    QString error_;
    bool cancelled_ = false;
};
