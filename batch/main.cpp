// stavron-batch: a table of cases priced row by row from the command line, for the offices that
// price hundreds of cases a month and want it done by a script.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "cases/case_pricer.h"
#include "cases/case_run.h"
#include "cases/run_summary.h"
#include "cases/table.h"
#include "cases/table_files.h"
#include "tariff/duty_params.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Exit statuses: every row priced; some rows with errors (the file is still written); nothing
// written, the input unreadable or the command wrong.
constexpr int kAllPriced = 0;
constexpr int kRowErrors = 1;
constexpr int kNotWritten = 2;

const char kHelp[] = R"(Использование:
  stavron-batch ВХОД.csv|ВХОД.xlsx [-o ВЫХОД.csv|ВЫХОД.xlsx] [параметры]

Рассчитывает госпошлину для каждой строки таблицы дел и записывает ту же таблицу
с четырьмя столбцами: «Госпошлина» (точно, до копеек), «К уплате, руб.»
(в полных рублях, п. 6 ст. 52 НК РФ), «Основание» и «Ошибка». Если эти столбцы
в таблице уже есть (таблица рассчитана раньше), они заполняются заново.

Заголовок — первая из первых 20 строк, где есть столбец цены иска; строки над
ним переносятся как есть. Столбцы находятся по заголовку; регистр, пробелы,
знаки препинания и пояснение в скобках в конце — «(да/нет)», «(руб.)» — не важны:
  цена иска (обязательный) — «Цена иска», «Сумма иска», «Сумма требований»,
      «Сумма долга», «Сумма задолженности», «Сумма к взысканию»;
  суд — «Суд», «Вид суда», «Тип суда», «Подсудность»;
  инстанция — «Инстанция»;
  плательщик — «Плательщик», «Тип истца», «Категория истца», «Вид плательщика»;
  судебный приказ — «Судебный приказ», «Приказ», «Приказное производство»;
  защита прав потребителей — «Защита прав потребителей», «ЗПП», «Потребитель»;
  дата подачи — «Дата подачи», «Дата подачи иска», «Дата подачи заявления»,
      «Дата обращения в суд».
Остальные столбцы переносятся без изменений. Параметры ниже задают значения
для столбцов, которых в таблице нет, и для пустых ячеек суда, инстанции,
плательщика и даты. После расчета программа пишет, откуда взят каждый параметр.

Параметры:
  -o, --output ФАЙЛ       куда записать результат; по умолчанию
                          «ВХОД (госпошлина).csv» рядом с входным файлом, а если
                          такой файл уже есть — «ВХОД (госпошлина 2).csv» и т. д.
                          Вид файла — по расширению: .csv или .xlsx (книга
                          Excel: числа остаются числами, лист «Итого» с
                          итогами); по умолчанию тот же, что у входного.
                          Входной файл не перезаписывается никогда; файл,
                          открытый в Excel или LibreOffice, тоже
  --sheet ИМЯ             лист книги .xlsx (регистр не важен); по умолчанию первый
  --column ПАРАМЕТР=ЗАГОЛОВОК
                          взять параметр из столбца с таким заголовком, например
                          --column суд="Наш суд". ПАРАМЕТР — цена, суд,
                          инстанция, плательщик, приказ, потребитель, дата
                          (или claim, court, instance, payer, order, consumer,
                          date); можно указать несколько раз
  --court СУД             общей юрисдикции (по умолчанию; также general, СОЮ,
                          мировой, районный) или арбитражный (arbitration, АС)
  --instance ИНСТАНЦИЯ    первая (по умолчанию; first, 1), апелляционная
                          (appeal, 2), кассационная (cassation, 3) или ВС
                          (supreme) — те же слова и цифры, что в столбце
                          «Инстанция»
  --payer ПЛАТЕЛЬЩИК      юридическое лицо (по умолчанию; legal, ЮЛ) или
                          физическое лицо (individual, ФЛ, ИП)
  --court-order           судебный приказ (заявление о его вынесении,
                          в арбитражном суде — о выдаче); при цене свыше
                          500 000 руб. приказ невозможен и строка
                          рассчитывается как иск
  --consumer              иск о защите прав потребителей
  --regime current|previous
                          размеры с 09.09.2024 (по умолчанию) или прежние;
                          столбец «Дата подачи» выбирает их для каждой строки
  -h, --help              эта справка

Код завершения: 0 — рассчитаны все строки; 1 — в части строк ошибки (файл
записан, причины в столбце «Ошибка»); 2 — файл не прочитан или команда
неверна, ничего не записано.
)";

// Russian text reaches a Windows console whole only through its wide-character call: bytes go
// through the console's code page, which the user chose and which we leave as it is. Redirected
// into a file or a pipe, the text is UTF-8.
void Print(std::FILE* stream, const QString& text) {
#ifdef _WIN32
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = text.toStdWString();
        const wchar_t* p = wide.data();
        std::size_t left = wide.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 8192));
            if (!WriteConsoleW(handle, p, chunk, &written, nullptr) || written == 0) break;
            p += written;
            left -= written;
        }
        return;
    }
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

struct Command {
    QString input;
    QString output;
    cases::ReadOptions read;
    tariff::TDutyParams options;
};

// The command line read into a command; nothing, with the reason on standard error, where it is
// wrong.
std::optional<Command> Parse(const QStringList& args, bool& help) {
    Command command;
    const auto fail = [](const QString& reason) {
        Print(stderr, QStringLiteral("stavron-batch: %1\nСправка: stavron-batch --help\n").arg(reason));
        return std::nullopt;
    };
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&](QString& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        QString v;
        if (arg == u"-h" || arg == u"--help") {
            help = true;
            return command;
        } else if (arg == u"-o" || arg == u"--output") {
            if (!value(command.output)) return fail(QStringLiteral("после %1 нужно имя файла").arg(arg));
        } else if (arg == u"--sheet") {
            if (!value(command.read.sheet) || command.read.sheet.isEmpty())
                return fail(QStringLiteral("после --sheet нужно имя листа"));
        } else if (arg == u"--column") {
            if (!value(v)) return fail(QStringLiteral("после --column нужно ПАРАМЕТР=ЗАГОЛОВОК"));
            const qsizetype eq = v.indexOf(u'=');
            const std::optional<cases::Column> column =
                eq > 0 ? cases::ColumnOfName(QStringView(v).left(eq)) : std::nullopt;
            const QString title = eq > 0 ? v.mid(eq + 1).trimmed() : QString();
            if (!column || title.isEmpty())
                return fail(
                    QStringLiteral("--column: «%1» — нужно ПАРАМЕТР=ЗАГОЛОВОК, где ПАРАМЕТР — цена, суд, "
                                   "инстанция, плательщик, приказ, потребитель или дата")
                        .arg(v));
            for (const auto& [known, knownTitle] : command.read.columns)
                if (known == *column)
                    return fail(QStringLiteral("--column: для «%1» уже указан столбец «%2»")
                                    .arg(cases::ColumnName(*column), knownTitle));
            command.read.columns.emplace_back(*column, title);
        } else if (arg == u"--court") {
            if (!value(v))
                return fail(QStringLiteral("после --court нужно: общей юрисдикции или арбитражный"));
            const std::optional<tariff::Court> court = cases::ReadCourt(v);
            if (!court)
                return fail(
                    QStringLiteral("--court: «%1» — нужно: общей юрисдикции (general) или арбитражный "
                                   "(arbitration)")
                        .arg(v));
            command.options.Court = *court;
        } else if (arg == u"--instance") {
            if (!value(v))
                return fail(
                    QStringLiteral("после --instance нужно: первая, апелляционная, кассационная или ВС"));
            const std::optional<tariff::Instance> instance = cases::ReadInstance(v);
            if (!instance)
                return fail(QStringLiteral(
                                "--instance: «%1» — нужно: первая (1), апелляционная (2), кассационная (3) "
                                "или ВС (first, appeal, cassation, supreme)")
                                .arg(v));
            command.options.Instance = *instance;
        } else if (arg == u"--payer") {
            if (!value(v))
                return fail(QStringLiteral("после --payer нужно: юридическое лицо или физическое лицо"));
            const std::optional<tariff::Payer> payer = cases::ReadPayer(v);
            if (!payer)
                return fail(
                    QStringLiteral("--payer: «%1» — нужно: юридическое лицо (legal) или физическое лицо "
                                   "(individual)")
                        .arg(v));
            command.options.Payer = *payer;
        } else if (arg == u"--court-order") {
            command.options.CourtOrder = 1;
        } else if (arg == u"--consumer") {
            command.options.ConsumerProtection = 1;
        } else if (arg == u"--regime") {
            if (!value(v)) return fail(QStringLiteral("после --regime нужно current или previous"));
            if (v == u"current")
                command.options.CalcType = tariff::Regime::Current;
            else if (v == u"previous")
                command.options.CalcType = tariff::Regime::Previous;
            else
                return fail(QStringLiteral("--regime: «%1» — нужно current или previous").arg(v));
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return fail(QStringLiteral("неизвестный параметр «%1»").arg(arg));
        } else if (command.input.isEmpty()) {
            command.input = arg;
        } else {
            return fail(QStringLiteral("лишний аргумент «%1»: входной файл уже указан").arg(arg));
        }
    }
    if (command.input.isEmpty()) return fail(QStringLiteral("не указан входной файл"));
    if (command.output.isEmpty()) command.output = cases::DefaultOutputPath(command.input);
    return command;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bool help = false;
    const std::optional<Command> command = Parse(QCoreApplication::arguments(), help);
    if (help) {
        Print(stdout, QString::fromUtf8(kHelp));
        return kAllPriced;
    }
    if (!command) return kNotWritten;

    // Progress only for a file that takes more than a second: a short run says nothing but its result.
    QElapsedTimer clock;
    clock.start();
    int shown = -1;
    cases::RunControl control;
    control.progress = [&clock, &shown](int permille) {
        if (clock.elapsed() < 1000) return;
        const int percent = permille / 10;
        if (percent == shown) return;
        shown = percent;
        Print(stderr, QStringLiteral("\rРасчет: %1%").arg(percent));
    };

    cases::Summary summary;
    try {
        summary = cases::PriceFile(command->input, command->output, command->options, command->read, control);
    } catch (const cases::CaseFileError& error) {
        if (shown >= 0) Print(stderr, QStringLiteral("\n"));
        Print(stderr, QStringLiteral("stavron-batch: %1\nНичего не записано.\n").arg(error.Message()));
        return kNotWritten;
    }
    if (shown >= 0) Print(stderr, QStringLiteral("\n"));

    Print(stdout, cases::ReportText(summary, false) +
                      QStringLiteral("\n\nЗаписано: %1\n").arg(QDir::toNativeSeparators(command->output)));
    return summary.errors == 0 ? kAllPriced : kRowErrors;
}
