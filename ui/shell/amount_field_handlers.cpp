// The window's handlers for the key, click and exit events of the amount fields and
// the mass lists: what a key does to the clipboard, and the defaults put back.

#include <QApplication>
#include <QClipboard>

#include "ui/entry/decimal_mark.h"
#include "ui/entry/key_input.h"
#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"

namespace {

// Only what can make an amount gets typed: digits, the decimal separator in force,
// and the editing keys Backspace and Enter.
bool IsAmountKey(char16_t key) {
    return key == 8 || key == 13 || key == tariff::DecimalSeparator() || (key >= u'0' && key <= u'9');
}

QString WithWindowsLineBreaks(QString text) {
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace

// Ctrl+A selects everything, in the fields and in both lists, so that Ctrl+A and
// then Ctrl+V or typing replaces the whole amount or list, as everywhere else. Its
// control character is then dropped by the filter like any other.
void TForm1::FilterAmountKey(TEdit* Sender, char16_t& Key) {
    const entry::KeysDown down = entry::CurrentKeysDown();
    if (down.control && down.a) Sender->selectAll();
    // Ctrl+V and Ctrl+C act on the whole field, wherever the caret and selection are.
    // A pasted amount written as people write them goes in plain.
    if (down.control && down.v) Sender->setText(PastedAmountText(QApplication::clipboard()->text()));
    if (down.control && down.c) QApplication::clipboard()->setText(Sender->text());
    Key = entry::AsDecimalMark(Key, tariff::DecimalSeparator(), entry::TextAroundSelection(*Sender));
    if (!IsAmountKey(Key)) Key = 0;
}

void TForm1::P1_MassCalc_MemoKeyPress(char16_t& Key) {
    const entry::KeysDown down = entry::CurrentKeysDown();
    if (down.control && down.a) P1_MassCalc_Memo->selectAll();
    if (down.control && down.v) {
        P1_MassCalc_Memo->paste();
        Recalculation();
        Mass_Recalculation();
    }
    if (down.control && down.c)
        QApplication::clipboard()->setText(WithWindowsLineBreaks(P1_MassCalc_Memo->toPlainText()));
    Key =
        entry::AsDecimalMark(Key, tariff::DecimalSeparator(), entry::LineAroundSelection(*P1_MassCalc_Memo));
    if (!IsAmountKey(Key)) Key = 0;
}

void TForm1::P1_MassResult_MemoKeyPress(char16_t& Key) {
    const entry::KeysDown down = entry::CurrentKeysDown();
    if (down.control && down.a) P1_MassResult_Memo->SelectAll();
    if (down.control && down.c) {
        QString text;
        for (const QString& line : P1_MassResult_Memo->Lines()) text += line + QStringLiteral("\r\n");
        QApplication::clipboard()->setText(text);
    }
    Key = 0;
}

void TForm1::EmptyZeroOnClick(TEdit* Sender) {
    if (IsZeroText(Sender->text())) Sender->setText(QString());
}

void TForm1::P2_StateDuty_i_EditExit(TEdit* Sender) {
    if (Sender->text().isEmpty()) Sender->setText(ZeroClaimDutyText());
}

void TForm1::RestoreZeroOnExit(TEdit* Sender) {
    if (Sender->text().isEmpty()) Sender->setText(QStringLiteral("0"));
}
