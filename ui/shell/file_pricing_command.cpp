// The command "Файл → Рассчитать файл…".

#include <QAction>

#include "ui/shell/file_pricing.h"
#include "ui/shell/main_window.h"

void TForm1::ConnectFilePricing() {
    filePricing_ = new TFilePricing(this);
    connect(Main_Menu_File_Batch, &QAction::triggered, this, &TForm1::Main_Menu_File_BatchClick);
    // One table at a time: the command waits for the run in progress.
    connect(filePricing_, &TFilePricing::RunningChanged, Main_Menu_File_Batch,
            [this](bool running) { Main_Menu_File_Batch->setEnabled(!running); });
    // A table dropped on the window is priced as one chosen with the command.
    connect(filePricing_, &TFilePricing::Dropped, this,
            [this](const QString& path) { filePricing_->Open(CurParams, path); });
}

void TForm1::Main_Menu_File_BatchClick() {
    // The columns a table lacks take the Simple tab's options; its claim is the table's own.
    filePricing_->Start(CurParams);
}
