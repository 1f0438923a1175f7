// SPDX-License-Identifier: MIT
// quimbrell --sheet: the design sheet written without a display, read back
// with poppler's tools: its text holds the inputs, the seven results and the
// verdict's figures, its fonts are embedded, its plot is vector (no image),
// and a bad design file is refused with nothing written.
#include <QDir>
#include <QFile>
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

// Runs a program to its end, without a display, in the C.UTF-8 locale (the
// decimal separator ".").
Finished Run(const QString& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE", "LC_NUMERIC"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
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

Finished Sheet(const QString& design, const QString& pdf) {
    return Run(QStringLiteral(QUIMBRELL_EXECUTABLE), {QStringLiteral("--sheet"), design, pdf});
}

// The three-link example as a Russian window saves it.
const QByteArray Three_links = R"({"format": "quimbrell-design", "version": 1,
  "fields": ["7", "0,04", "50", "3", "50", "2", "3"], "decimal_separator": ",",
  "analysis": {"series": "E24"}, "name": "Трёхзвенный фильтр", "note": "Для проверки листа"})";

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class Sheet_command_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        for (const char* tool : {"pdftotext", "pdffonts", "pdfimages", "pdfinfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils are not installed (scripts/deps.sh installs them)");
    }

    void sheet_of_the_three_link_example() {
        QTemporaryDir folder;
        const QString design = folder.filePath(QStringLiteral("three.quimbrell"));
        const QString pdf = folder.filePath(QStringLiteral("three.pdf"));
        Write(design, Three_links);
        const Finished run = Sheet(design, pdf);
        QCOMPARE(run.status, 0);

        const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                              QStringLiteral("-")})
                                 .out.simplified();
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

        const QString fonts = Run(QStringLiteral("pdffonts"), {pdf}).out;
        const QStringList font_lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!font_lines.isEmpty());
        for (const QString& line : font_lines)  // the "emb" column
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral(R"(\s+yes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+$)"))),
                     qPrintable(line));

        // Vector throughout: not one picture in it, the plot is paths and text.
        const QStringList images =
            Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2);  // the two header lines only

        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(Run(QStringLiteral("pdfinfo"), {pdf}).out);
        QVERIFY(pages.hasMatch());
        QVERIFY(pages.captured(1).toInt() >= 1 && pages.captured(1).toInt() <= 3);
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
        QCOMPARE(Run(QStringLiteral(QUIMBRELL_EXECUTABLE), {QStringLiteral("--sheet"), folder.filePath(QStringLiteral("truncated"))}).status, 2);  // no PDF named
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

QTEST_GUILESS_MAIN(Sheet_command_test)
#include "sheet_command_test.moc"
