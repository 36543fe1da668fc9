// stavron-batch: a table of cases priced row by row from the command line, for the offices that
// price hundreds of cases a month and want it done by a script.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "batch/standard_streams.h"
#include "batch/stream_run.h"
#include "cases/case_pricer.h"
#include "cases/case_run.h"
#include "cases/case_vocabulary.h"
#include "cases/case_vocabulary_text.h"
#include "cases/case_words.h"
#include "cases/start_options.h"
#include "cases/table_files.h"
#include "formats/file_error.h"
#include "priced/priced_table.h"
#include "priced/run_summary.h"
#include "tariff/duty_params.h"
#include "tariff/regime_dates.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Exit statuses: every row priced; some rows with errors (the file is still written); nothing
// written, the input unreadable or the command wrong.
constexpr int kAllPriced = 0;
constexpr int kRowErrors = 1;
constexpr int kNotWritten = 2;

// The lists of the columns, of the values and of the regimes are filled in from the words the
// pricing reads (Help below).
const char kHelp[] = R"(Использование:
  stavron-batch ВХОД.csv|ВХОД.xlsx [-o ВЫХОД.csv|ВЫХОД.xlsx] [параметры]
  stavron-batch - [-o ВЫХОД] [--format csv|xlsx] [параметры] < ВХОД > ВЫХОД

Рассчитывает госпошлину для каждой строки таблицы дел и записывает ту же таблицу
с четырьмя столбцами: «Госпошлина» (точно, до копеек), «К уплате, руб.»
(в полных рублях, п. 6 ст. 52 НК РФ), «Основание» и «Ошибка». Если эти столбцы
в таблице уже есть (таблица рассчитана раньше), они заполняются заново.

«-» вместо входного файла: таблица читается из стандартного ввода (CSV или
книга .xlsx — вид определяется по содержимому), а результат без -o пишется
в стандартный вывод. Когда результат идет в стандартный вывод (так же -o -),
там только таблица, а отчет о расчете — в потоке ошибок.

Заголовок — первая из первых 20 строк, где есть столбец цены иска; строки над
ним переносятся как есть. Столбцы находятся по заголовку; регистр, пробелы,
знаки препинания и пояснение в скобках в конце — «(да/нет)», «(руб.)» — не важны:
%1
Остальные столбцы переносятся без изменений. Параметры ниже задают значения
для столбцов, которых в таблице нет, и для пустых ячеек суда, инстанции,
плательщика и даты. Не заданные параметры берутся такими, с какими открывается
окно программы: суд общей юрисдикции, первая инстанция, физическое лицо, без
судебного приказа и защиты прав потребителей, %5. После
расчета программа пишет, откуда взят каждый параметр и какие взяты по умолчанию.

Параметры:
  -o ФАЙЛ, --output=ФАЙЛ  куда записать результат («-» — в стандартный вывод);
                          по умолчанию «ВХОД (госпошлина).csv» рядом с
                          входным файлом, а если такой файл уже есть —
                          «ВХОД (госпошлина 2).csv» и т. д.; для входа «-» —
                          стандартный вывод. Вид файла — по расширению: .csv
                          или .xlsx (книга Excel: числа остаются числами,
                          лист «Итого» с итогами); по умолчанию тот же, что
                          у входного. Входной файл не перезаписывается
                          никогда; файл, открытый в Excel или LibreOffice, тоже
  --format csv|xlsx       вид результата, которому имя не задано: в стандартном
                          выводе и в файле по умолчанию; по умолчанию тот же,
                          что у входной таблицы
  --sheet ИМЯ             лист книги .xlsx (регистр не важен); по умолчанию первый
  --column ПАРАМЕТР=ЗАГОЛОВОК
                          взять параметр из столбца с таким заголовком, например
                          --column суд="Наш суд". ПАРАМЕТР — цена, суд,
                          инстанция, плательщик, приказ, потребитель, дата
                          (или claim, court, instance, payer, order, consumer,
                          date); можно указать несколько раз
%2
%3
%4
  --court-order           судебный приказ (заявление о его вынесении,
                          в арбитражном суде — о выдаче); при цене свыше
                          500 000 руб. приказ невозможен и строка
                          рассчитывается как иск; по умолчанию — нет
  --consumer              иск о защите прав потребителей; по умолчанию — нет
  --regime %6
                          %5 (по умолчанию) или прежние;
                          столбец «Дата подачи» выбирает их для каждой строки
  -h, --help              эта справка

Ход расчета долгого файла выводится в поток ошибок, если он выводится на экран.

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
    // Where the command line leaves an option, the window's start-up value stands.
    tariff::TDutyParams options = cases::StartOptions();
    // The options the command line gave, by the parameter they stand for.
    std::array<bool, cases::kColumnCount> given{};
    // --format: a book (or a CSV) where the output is not named.
    std::optional<bool> book;
};

QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The regimes as a command names them: "current или previous".
QString RegimeWords(const QString& separator, const QString& last) {
    QString words;
    for (std::size_t i = 0; i < std::size(tariff::kRegimeDates); ++i) {
        if (i > 0) words += i + 1 == std::size(tariff::kRegimeDates) ? last : separator;
        words += Text(tariff::kRegimeDates[i].word);
    }
    return words;
}

// The help, its lists made from the words the pricing reads and the regimes the engine has.
QString Help() {
    using cases::Column;
    return QString::fromUtf8(kHelp).arg(cases::HelpColumnTitles(), cases::HelpOptionValues(Column::Court),
                                        cases::HelpOptionValues(Column::Instance),
                                        cases::HelpOptionValues(Column::Payer),
                                        cases::RegimeText(cases::StartOptions().CalcType),
                                        RegimeWords(QStringLiteral("|"), QStringLiteral("|")));
}

void Give(Command& command, cases::Column column) {
    command.given[static_cast<std::size_t>(column)] = true;
}

// An option that takes a word: its names, what follows it in the help, the reason where no word
// follows, and how the word goes into the command (the reason where it is wrong, or nothing).
struct WordOption {
    QStringList names;
    QString missing; // "%1" stands for the option as written
    std::optional<QString> (*apply)(Command& command, const QString& word);
};

std::optional<QString> PutColumn(Command& command, const QString& v) {
    const qsizetype eq = v.indexOf(u'=');
    const std::optional<cases::Column> column =
        eq > 0 ? cases::ColumnOfName(QStringView(v).left(eq)) : std::nullopt;
    const QString title = eq > 0 ? v.mid(eq + 1).trimmed() : QString();
    if (!column || title.isEmpty())
        return QStringLiteral("--column: «%1» — нужно ПАРАМЕТР=ЗАГОЛОВОК, где ПАРАМЕТР — цена, суд, "
                              "инстанция, плательщик, приказ, потребитель или дата")
            .arg(v);
    for (const auto& [known, knownTitle] : command.read.columns)
        if (known == *column)
            return QStringLiteral("--column: для «%1» уже указан столбец «%2»")
                .arg(cases::ColumnName(*column), knownTitle);
    command.read.columns.emplace_back(*column, title);
    return std::nullopt;
}

const WordOption kWordOptions[] = {
    {{QStringLiteral("o"), QStringLiteral("output")},
     QStringLiteral("после %1 нужно имя файла"),
     [](Command& command, const QString& v) -> std::optional<QString> {
         command.output = v;
         return std::nullopt;
     }},
    {{QStringLiteral("sheet")},
     QStringLiteral("после --sheet нужно имя листа"),
     [](Command& command, const QString& v) -> std::optional<QString> {
         if (v.isEmpty()) return QStringLiteral("после --sheet нужно имя листа");
         command.read.sheet = v;
         return std::nullopt;
     }},
    {{QStringLiteral("column")}, QStringLiteral("после --column нужно ПАРАМЕТР=ЗАГОЛОВОК"), PutColumn},
    {{QStringLiteral("court")},
     QStringLiteral("после --court нужно: общей юрисдикции или арбитражный"),
     [](Command& command, const QString& v) -> std::optional<QString> {
         const std::optional<tariff::Court> court = cases::ReadCourt(v);
         if (!court)
             return QStringLiteral("--court: «%1» — нужно: общей юрисдикции (general) или арбитражный "
                                   "(arbitration)")
                 .arg(v);
         command.options.Court = *court;
         Give(command, cases::Column::Court);
         return std::nullopt;
     }},
    {{QStringLiteral("instance")},
     QStringLiteral("после --instance нужно: первая, апелляционная, кассационная или ВС"),
     [](Command& command, const QString& v) -> std::optional<QString> {
         const std::optional<tariff::Instance> instance = cases::ReadInstance(v);
         if (!instance)
             return QStringLiteral(
                        "--instance: «%1» — нужно: первая (1), апелляционная (2), кассационная (3) "
                        "или ВС (first, appeal, cassation, supreme)")
                 .arg(v);
         command.options.Instance = *instance;
         Give(command, cases::Column::Instance);
         return std::nullopt;
     }},
    {{QStringLiteral("payer")},
     QStringLiteral("после --payer нужно: юридическое лицо или физическое лицо"),
     [](Command& command, const QString& v) -> std::optional<QString> {
         const std::optional<tariff::Payer> payer = cases::ReadPayer(v);
         if (!payer)
             return QStringLiteral("--payer: «%1» — нужно: юридическое лицо (legal) или физическое лицо "
                                   "(individual)")
                 .arg(v);
         command.options.Payer = *payer;
         Give(command, cases::Column::Payer);
         return std::nullopt;
     }},
    {{QStringLiteral("regime")},
     QStringLiteral("после --regime нужно ") + RegimeWords(QStringLiteral(", "), QStringLiteral(" или ")),
     [](Command& command, const QString& v) -> std::optional<QString> {
         for (const tariff::RegimeDates& regime : tariff::kRegimeDates) {
             if (v != Text(regime.word)) continue;
             command.options.CalcType = regime.regime;
             Give(command, cases::Column::FilingDate);
             return std::nullopt;
         }
         return QStringLiteral("--regime: «%1» — нужно %2")
             .arg(v, RegimeWords(QStringLiteral(", "), QStringLiteral(" или ")));
     }},
    {{QStringLiteral("format")},
     QStringLiteral("после --format нужно csv или xlsx"),
     [](Command& command, const QString& v) -> std::optional<QString> {
         if (v.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
             command.book = false;
         else if (v.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
             command.book = true;
         else
             return QStringLiteral("--format: «%1» — нужно csv или xlsx").arg(v);
         return std::nullopt;
     }},
};

// The option a word names as written ("-o", "--court"); nothing for any other word.
const WordOption* WordOptionOf(const QString& arg) {
    for (const WordOption& option : kWordOptions)
        for (const QString& name : option.names)
            if (arg == (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name) return &option;
    return nullptr;
}

// The arguments before the first -h or --help that is no option's word ("-o --help" names a file).
// The command up to it must be right, what follows it is not read: the help is all it asks for.
// A bare "--" is no end of options here but a wrong one.
qsizetype HelpAt(const QStringList& args, QString& bareDashes) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (WordOptionOf(args[i]) != nullptr) {
            ++i;
        } else if (args[i] == u"-h" || args[i] == u"--help") {
            return i;
        } else if (args[i] == u"--" && bareDashes.isEmpty()) {
            bareDashes = args[i];
        }
    }
    return args.size();
}

// The options read in the order they were given, so that a wrong one is named as the user wrote
// it first.
std::optional<QString> ApplyOptions(const QCommandLineParser& parser, Command& command) {
    std::size_t taken[std::size(kWordOptions)] = {};
    for (const QString& name : parser.optionNames()) {
        if (name == u"court-order") {
            command.options.CourtOrder = 1;
            Give(command, cases::Column::CourtOrder);
            continue;
        }
        if (name == u"consumer") {
            command.options.ConsumerProtection = 1;
            Give(command, cases::Column::Consumer);
            continue;
        }
        const WordOption* option =
            WordOptionOf((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        if (option == nullptr) continue;
        const auto at = static_cast<std::size_t>(option - kWordOptions);
        const QStringList words = parser.values(name);
        const QString word = taken[at] < static_cast<std::size_t>(words.size())
                                 ? words[static_cast<qsizetype>(taken[at])]
                                 : QString();
        ++taken[at];
        if (std::optional<QString> reason = option->apply(command, word)) return reason;
    }
    return std::nullopt;
}

// The output the command names, or the one it takes where it names none: standard output for a
// table from standard input, a file beside the input otherwise (of the kind --format asks for).
// The reason where the kind asked for is not the named file's.
std::optional<QString> PlaceOutput(Command& command) {
    if (command.output.isEmpty()) {
        if (command.input == batch::kStandardStream) {
            command.output = batch::kStandardStream;
            return std::nullopt;
        }
        QString input = command.input;
        if (command.book && *command.book != cases::IsBookFile(input)) {
            const QFileInfo info(input);
            input = info.dir().filePath(info.completeBaseName() +
                                        (*command.book ? QStringLiteral(".xlsx") : QStringLiteral(".csv")));
        }
        command.output = cases::DefaultOutputPath(input);
        return std::nullopt;
    }
    if (command.output == batch::kStandardStream || !command.book) return std::nullopt;
    if (*command.book != cases::IsBookFile(command.output))
        return QStringLiteral("--format %1 не подходит к файлу «%2»: вид файла задает его расширение")
            .arg(*command.book ? QStringLiteral("xlsx") : QStringLiteral("csv"), command.output);
    return std::nullopt;
}

// The command line read into a command; nothing, with the reason on standard error, where it is
// wrong. QCommandLineParser reads it; its messages and its help are English, so ours are given.
std::optional<Command> Parse(const QStringList& args, bool& help) {
    Command command;
    const auto fail = [](const QString& reason) {
        Print(stderr, QStringLiteral("stavron-batch: %1\nСправка: stavron-batch --help\n").arg(reason));
        return std::nullopt;
    };
    QString bareDashes;
    const qsizetype helpAt = HelpAt(args, bareDashes);
    if (!bareDashes.isEmpty()) return fail(QStringLiteral("неизвестный параметр «%1»").arg(bareDashes));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const WordOption& option : kWordOptions)
        parser.addOption(QCommandLineOption(option.names, {}, QStringLiteral("word")));
    parser.addOption(QCommandLineOption(QStringLiteral("court-order")));
    parser.addOption(QCommandLineOption(QStringLiteral("consumer")));
    if (!parser.parse(args.mid(0, helpAt))) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return fail(QStringLiteral("неизвестный параметр «%1%2»")
                            .arg(unknown.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                                 unknown.front()));
        // A word is missing only after the last argument.
        const WordOption* last = WordOptionOf(args[helpAt - 1]);
        if (last == nullptr) {
            // A word given to an option that takes none: "--consumer=да".
            for (qsizetype i = 1; i < helpAt; ++i)
                if (args[i].startsWith(u'-') && args[i].contains(u'=') &&
                    WordOptionOf(args[i].section(u'=', 0, 0)) == nullptr)
                    return fail(QStringLiteral("неизвестный параметр «%1»").arg(args[i]));
            return fail(parser.errorText());
        }
        const QString& missing = last->missing;
        return fail(missing.contains(QLatin1String("%1")) ? missing.arg(args[helpAt - 1]) : missing);
    }
    if (const std::optional<QString> reason = ApplyOptions(parser, command)) return fail(*reason);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return fail(QStringLiteral("лишний аргумент «%1»: входной файл уже указан").arg(positional[1]));
    if (helpAt < args.size()) {
        help = true;
        return command;
    }
    if (positional.isEmpty()) return fail(QStringLiteral("не указан входной файл"));
    command.input = positional.front();
    if (const std::optional<QString> reason = PlaceOutput(command)) return fail(*reason);
    return command;
}

} // namespace

// Whatever escapes the run (memory run out outside the pricing itself) is said, not left to abort.
int main(int argc, char* argv[]) try {
    QCoreApplication app(argc, argv);
    bool help = false;
    const std::optional<Command> command = Parse(QCoreApplication::arguments(), help);
    if (help) {
        Print(stdout, Help());
        return kAllPriced;
    }
    if (!command) return kNotWritten;
    const bool fromStream = command->input == batch::kStandardStream;
    const bool toStream = command->output == batch::kStandardStream;
    if (fromStream || toStream) batch::UseBinaryStandardStreams();

    // Progress only for a person watching a terminal, and only for a file that takes more than a
    // second: a short run says nothing but its result, and a log or a script gets no progress at
    // all. A pipe's length is not known, so neither is how far its reading has come.
    const bool watched = batch::IsTerminal(stderr) && !fromStream;
    QElapsedTimer clock;
    clock.start();
    int shown = -1;
    cases::RunControl control;
    control.progress = [&clock, &shown, watched](int permille) {
        if (!watched || clock.elapsed() < 1000) return;
        const int percent = permille / 10;
        if (percent == shown) return;
        shown = percent;
        Print(stderr, QStringLiteral("\rРасчет: %1%").arg(percent));
    };

    priced::Summary summary;
    try {
        summary =
            fromStream || toStream
                ? batch::PriceWithStreams(command->input, command->output, command->book, command->options,
                                          command->read, control)
                : cases::PriceFile(command->input, command->output, command->options, command->read, control);
    } catch (const formats::FileError& error) {
        if (shown >= 0) Print(stderr, QStringLiteral("\n"));
        Print(stderr, QStringLiteral("stavron-batch: %1\nНичего не записано.\n").arg(error.Message()));
        return kNotWritten;
    }
    if (shown >= 0) Print(stderr, QStringLiteral("\n"));

    // The report names the options the command line left to their defaults.
    for (std::size_t c = 0; c < summary.columns.size() && c < command->given.size(); ++c)
        summary.columns[c].byDefault = !command->given[c];
    // Standard output carries the table alone: the report then goes beside it, to standard error.
    if (toStream) {
        Print(stderr, priced::ReportText(summary, false) + QStringLiteral("\n"));
    } else {
        Print(stdout,
              priced::ReportText(summary, false) +
                  QStringLiteral("\n\nЗаписано: %1\n").arg(QDir::toNativeSeparators(command->output)));
    }
    return summary.errors == 0 ? kAllPriced : kRowErrors;
} catch (...) {
    const bool memory = [] {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            return true;
        } catch (...) {
            return false;
        }
    }();
    const char* const text = memory ? "stavron-batch: Недостаточно памяти, чтобы выполнить команду.\n"
                                    : "stavron-batch: внутренняя ошибка программы, команда не выполнена.\n";
    try {
        Print(stderr, QString::fromUtf8(text));
    } catch (...) {
        std::fputs(text, stderr);
    }
    return kNotWritten;
}
