// SPDX-License-Identifier: MIT
// The quimbrell command: --help and --version are answered without a display,
// any other command line opens the window, and without a display the program
// ends with one line and status 1 instead of Qt's abort; --sheet writes the
// design sheet without a display, read back here with poppler's tools (its
// text holds the inputs, the seven results and the verdict's figures, its
// fonts are embedded, its plot is vector; a design's supply is simulated onto
// it by quimbrell-calc), and a bad design file writes nothing.
#include "build_info.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Finished {
    int status = -1;
    QString out, err;
};

// Runs a program to its end, with the environment given.
Finished Run_program(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Finished finished;
    if (process.exitStatus() == QProcess::NormalExit) finished.status = process.exitCode();
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

// Runs quimbrell with no display in its environment, or with the one given,
// and Qt's platform plugin where one is named; in the locale where one is named.
Finished Run_quimbrell(const QStringList& arguments, const QString& display = {}, const QString& platform = {},
                       const QString& locale = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!locale.isEmpty()) {
        for (const char* name : {"LANG", "LANGUAGE", "LC_NUMERIC"}) environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LC_ALL"), locale);
    }
    return Run_program(QStringLiteral(QUIMBRELL_EXECUTABLE), arguments, environment);
}

// A tool of poppler's reading the PDF, its standard output.
QString Poppler(const char* tool, const QStringList& arguments) {
    return Run_program(QString::fromLatin1(tool), arguments, QProcessEnvironment::systemEnvironment()).out;
}

// The design sheet without a display, in C.UTF-8 (the decimal separator ".").
Finished Sheet(const QString& design, const QString& pdf) {
    return Run_quimbrell({QStringLiteral("--sheet"), design, pdf}, {}, {}, QStringLiteral("C.UTF-8"));
}

// The three-link example as a Russian window saves it.
const QByteArray Three_links = R"({"format": "quimbrell-design", "version": 1,
  "fields": ["7", "0,04", "50", "3", "50", "2", "3"], "decimal_separator": ",",
  "analysis": {"series": "E24"}, "name": "Трёхзвенный фильтр", "note": "Для проверки листа"})";

// The three-link example with a supply, its members given.
QByteArray Three_links_with_supply(const QByteArray& supply) {
    QByteArray design = Three_links;
    design.chop(1);
    return design + R"(, "supply": {)" + supply + "}}";
}
const QByteArray Bridge_12_v = R"("rectifier": "bridge", "secondary-voltage": "12", "winding-resistance": "0,5",
      "leakage-inductance": "0,001", )";

// The pages of a PDF, as pdfinfo counts them (0 when it cannot).
int Pages(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(Poppler("pdfinfo", {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

QString Pdf_text(const QString& pdf) {
    return Poppler("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                 QStringLiteral("-")})
        .simplified();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class Command_line_test : public QObject {
    Q_OBJECT

private slots:
    void information_options_need_no_display_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("first_line");
        const QString version = QStringLiteral("quimbrell " QUIMBRELL_VERSION);
        const QString usage = QStringLiteral("Usage: quimbrell [FILE.quimbrell]");
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("--help") << QStringList{"--help"} << usage;
        QTest::newRow("the first of the two wins") << QStringList{"--version", "--help"} << version;
        QTest::newRow("other arguments are ignored") << QStringList{"file.txt", "-x", "--help"} << usage;
    }

    void information_options_need_no_display() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, first_line);
        const Finished run = Run_quimbrell(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.section(QLatin1Char('\n'), 0, 0), first_line);
        QVERIFY(run.out.endsWith(QLatin1Char('\n')));
        QCOMPARE(run.err, QString());
    }

    void without_a_display_one_line_and_status_1_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("line");
        const QString unset = QStringLiteral(
            "quimbrell: cannot open the window: no graphical display (DISPLAY is not set)\n");
        QTest::newRow("no display set") << QStringList{} << QString() << QString() << unset;
        QTest::newRow("unknown arguments still open the window")
            << QStringList{"--bogus", "x"} << QString() << QString() << unset;
        QTest::newRow("a display that is not there")
            << QStringList{} << QStringLiteral(":9731") << QString()
            << QStringLiteral("quimbrell: cannot open the window: the display \":9731\" cannot be reached\n");
        QTest::newRow("no such platform plugin: Qt's reason")
            << QStringList{} << QStringLiteral(":9731") << QStringLiteral("nosuch")
            << QStringLiteral("quimbrell: cannot open the window: This application failed to start because no Qt "
                              "platform plugin could be initialized. Reinstalling the application may fix this "
                              "problem.\n");
    }

    void without_a_display_one_line_and_status_1() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QFETCH(QString, line);
        const Finished run = Run_quimbrell(arguments, display, platform);
        QCOMPARE(run.status, 1);  // not Qt's abort (134)
        QCOMPARE(run.err, line);
        QCOMPARE(run.out, QString());
    }

    void poppler_tools() {
        for (const char* tool : {"pdftotext", "pdffonts", "pdfimages", "pdfinfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     "poppler-utils are missing (scripts/deps.sh installs them)");
    }

    void sheet_of_the_three_link_example() {
        QTemporaryDir folder;
        const QString design = folder.filePath(QStringLiteral("three.quimbrell"));
        const QString pdf = folder.filePath(QStringLiteral("three.pdf"));
        Write(design, Three_links);
        const Finished run = Sheet(design, pdf);
        QCOMPARE(run.status, 0);

        const QString text = Pdf_text(pdf);
        const QStringList wanted = {
            // the title block
            "Трёхзвенный фильтр", "Для проверки листа", "three.quimbrell",
            // inputs, in the locale's separator, with their captions
            "Амплитуда пульсации на выходе, В 0.04", "Число LC-звеньев фильтра 3",
            // the seven results as the window shows them
            "Диаметр провода обмотки дросселя, мм 1.039", "Суммарный коэффициент сглаживания 175.00",
            "Коэффициент сглаживания одного звена 5.59", "Минимальная ёмкость конденсатора, мкФ 944.4",
            "Минимальная индуктивность дросселя, мГн 17.7", "Резонансная частота фильтра, Гц 39",
            "Сопротивление нагрузки, Ом 16.7",
            // the verdict's figures (quimbrell-calc --analyse --series E24: ripple 0.06442 V, peak
            // +11.95 dB at 70.05 Hz): the ripple let through, the correction, the standard parts
            "Пульсация на выходе 0.0644 В больше заданной 0.04 В", "1.121 раза, до 1.059 мФ",
            "стандартные номиналы (E24): 18 мГн, 1.5 мФ", "Резонансный подъём +11.9 дБ на частоте 70.1 Гц",
            // the values table, the stress, a warning and the plot's own texts
            "Номиналы, нагрузка на детали и их номиналы", "Номинальное напряжение конденсаторов, В",
            "Предупреждения", "Частота, Гц", "Коэффициент передачи"};
        for (const QString& piece : wanted) QVERIFY2(text.contains(piece), qPrintable(piece));

        const QString fonts = Poppler("pdffonts", {pdf});
        const QStringList font_lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!font_lines.isEmpty());
        for (const QString& line : font_lines)  // the "emb" column
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral(R"(\s+yes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+$)"))),
                     qPrintable(line));

        // Vector throughout: not one picture in it, the plot is paths and text.
        const QStringList images =
            Poppler("pdfimages", {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2);  // the two header lines only

        QVERIFY(Pages(pdf) >= 1 && Pages(pdf) <= 3);
    }

    // The supply's figures on the sheet are those quimbrell-calc finds for the
    // design file's supply.
    void sheet_with_a_supply() {
        QTemporaryDir folder;
        const QString design = folder.filePath(QStringLiteral("supply.quimbrell"));
        const QString pdf = folder.filePath(QStringLiteral("supply.pdf"));
        Write(design, Three_links_with_supply(Bridge_12_v + R"("diode": "silicon")"));
        const Finished run = Sheet(design, pdf);
        QCOMPARE(run.status, 0);
        const QString text = Pdf_text(pdf);
        for (const char* piece : {"Источник питания", "Мостовой", "Напряжение обмотки (действующее) 12 В",
                                  "Бросок тока диода при включении", "Трансформатор: выбрать", "Включение",
                                  "Последние два периода сети", "Ток диода фазы A, А"})
            QVERIFY2(text.contains(QString::fromUtf8(piece)), piece);
        QVERIFY(!text.contains(QStringLiteral("не выполнено")));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        const Finished calc = Run_program(QStringLiteral(QUIMBRELL_CALC),
                                          {QStringLiteral("--design"), design, QStringLiteral("--supply"),
                                           QStringLiteral("--format"), QStringLiteral("json")},
                                          environment);
        QCOMPARE(calc.status, 0);
        const QJsonObject steady = QJsonDocument::fromJson(calc.out.toUtf8()).object()[QStringLiteral("steady")].toObject();
        // The sheet writes four significant digits.
        for (const auto& [key, unit] : {std::pair{"output_dc_v", "В"}, std::pair{"output_ripple_pp_v", "В"},
                                        std::pair{"transformer_va", "В·А"}}) {
            const double simulated = steady[QString::fromLatin1(key)].toDouble();
            QVERIFY2(simulated > 0, key);
            const QString shown = QString::number(simulated, 'g', 4) + QLatin1Char(' ') + QString::fromUtf8(unit);
            QVERIFY2(text.contains(shown), qPrintable(shown));
        }
        QVERIFY(Pages(pdf) >= 1 && Pages(pdf) <= 3);
        const QStringList images =
            Poppler("pdfimages", {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2);  // the supply's plots are vector too
    }

    // A supply that cannot be simulated still gives the sheet, with the reason.
    void sheet_with_a_supply_that_fails() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("supply.pdf"));
        const struct {
            QByteArray supply;
            const char* says;
        } cases[] = {
            {Bridge_12_v + R"("diode-model": "IS=1e-14 N=bogus")", "Модель диода: значение N"},
            // refused by the calculator: its own reason, not its usage text
            {R"("rectifier": "star", "secondary-voltage": "12")", "«quimbrell-calc: --rectifier star does not fit"},
        };
        for (const auto& c : cases) {
            const QString design = folder.filePath(QStringLiteral("supply.quimbrell"));
            Write(design, Three_links_with_supply(c.supply));
            const Finished run = Sheet(design, pdf);
            QCOMPARE(run.status, 0);
            const QString text = Pdf_text(pdf);
            QVERIFY(text.contains(QStringLiteral("Источник питания")));
            QVERIFY2(text.contains(QStringLiteral("Моделирование не выполнено")), qPrintable(text.right(400)));
            QVERIFY2(text.contains(QString::fromUtf8(c.says)), c.says);
            QVERIFY(text.contains(QStringLiteral("Сопротивление нагрузки, Ом 16.7")));  // the rest of the sheet stands
            QVERIFY(!text.contains(QStringLiteral("Источник: включение")));             // no plots without figures
        }
    }

    void bad_design_files_write_nothing() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
        const struct {
            const char* name;
            QByteArray bytes;
            const char* says;
        } files[] = {
            {"truncated", Three_links.left(50), "повреждён"},
            {"version 99", R"({"format": "quimbrell-design", "version": 99})", "более новой версией"},
            {"wrong type", R"({"format": "quimbrell-design", "version": 1, "fields": "7"})", "«fields»"},
        };
        for (const auto& file : files) {
            const QString design = folder.filePath(QString::fromLatin1(file.name));
            Write(design, file.bytes);
            const Finished run = Sheet(design, pdf);
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains(QString::fromUtf8(file.says)), qPrintable(run.err));
            QVERIFY(!QFile::exists(pdf));
        }
        QCOMPARE(Sheet(folder.path(), pdf).status, 2);  // a folder
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(Run_quimbrell({QStringLiteral("--sheet"), folder.filePath(QStringLiteral("truncated"))}).status, 2);  // no PDF named
    }

    void unwritable_pdf_is_status_3() {
        QTemporaryDir folder;
        const QString design = folder.filePath(QStringLiteral("three.quimbrell"));
        Write(design, Three_links);
        const Finished run = Sheet(design, folder.filePath(QStringLiteral("missing/out.pdf")));
        QCOMPARE(run.status, 3);
        QVERIFY2(run.err.contains(QStringLiteral("Лист расчёта не записан")), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(Command_line_test)
#include "command_line_test.moc"
