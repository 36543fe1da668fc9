// stavron-batch: a table of cases priced row by row from the command line, for the offices that
// price hundreds of cases a month and want it done by a script.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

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
с четырьмя новыми столбцами: «Госпошлина» (точно, до копеек), «К уплате, руб.»
(в полных рублях, п. 6 ст. 52 НК РФ), «Основание» и «Ошибка».

Столбцы находятся по заголовку, регистр и пробелы не важны:
  «Цена иска» (или «Сумма иска», «Сумма требований») — обязательный;
  «Суд», «Инстанция», «Плательщик», «Судебный приказ»,
  «Защита прав потребителей», «Дата подачи» (ДД.ММ.ГГГГ).
Остальные столбцы переносятся без изменений. Параметры ниже задают значения
для столбцов, которых в таблице нет.

Параметры:
  -o, --output ФАЙЛ       куда записать результат; по умолчанию
                          «ВХОД (госпошлина).csv» рядом с входным файлом.
                          Вид файла — по расширению: .csv или .xlsx (книга
                          Excel: числа остаются числами, лист «Итого» с
                          итогами); по умолчанию тот же, что у входного.
                          Входной файл не перезаписывается никогда
  --sheet ИМЯ             лист книги .xlsx; по умолчанию первый
  --court general|arbitration
                          суд: общей юрисдикции (по умолчанию) или арбитражный
  --instance 0-3          0 — первая (по умолчанию), 1 — апелляционная,
                          2 — кассационная, 3 — Верховный Суд
  --payer legal|individual
                          плательщик: юридическое (по умолчанию) или
                          физическое лицо
  --court-order           судебный приказ (заявление о его вынесении,
                          в арбитражном суде — о выдаче)
  --consumer              иск о защите прав потребителей
  --regime current|previous
                          размеры с 09.09.2024 (по умолчанию) или прежние;
                          столбец «Дата подачи» выбирает их для каждой строки
  -h, --help              эта справка

Код завершения: 0 — рассчитаны все строки; 1 — в части строк ошибки (файл
записан, причины в столбце «Ошибка»); 2 — файл не прочитан или команда
неверна, ничего не записано.
)";

void Print(std::FILE* stream, const QString& text) {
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
        } else if (arg == u"--court") {
            if (!value(v)) return fail(QStringLiteral("после --court нужно general или arbitration"));
            if (v == u"general")
                command.options.Court = tariff::Court::General;
            else if (v == u"arbitration")
                command.options.Court = tariff::Court::Arbitration;
            else
                return fail(QStringLiteral("--court: «%1» — нужно general или arbitration").arg(v));
        } else if (arg == u"--instance") {
            if (!value(v)) return fail(QStringLiteral("после --instance нужно число от 0 до 3"));
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < 0 || n > 3)
                return fail(QStringLiteral("--instance: «%1» — нужно число от 0 до 3").arg(v));
            command.options.Instance = static_cast<tariff::Instance>(n);
        } else if (arg == u"--payer") {
            if (!value(v)) return fail(QStringLiteral("после --payer нужно legal или individual"));
            if (v == u"legal")
                command.options.Payer = tariff::Payer::LegalEntity;
            else if (v == u"individual")
                command.options.Payer = tariff::Payer::Individual;
            else
                return fail(QStringLiteral("--payer: «%1» — нужно legal или individual").arg(v));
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
#ifdef _WIN32
    // The messages are Russian; the console shows them as written only in UTF-8.
    SetConsoleOutputCP(CP_UTF8);
#endif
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

    Print(stdout, cases::SummaryText(summary, false) +
                      QStringLiteral("\nЗаписано: %1\n").arg(QDir::toNativeSeparators(command->output)));
    return summary.errors == 0 ? kAllPriced : kRowErrors;
}
