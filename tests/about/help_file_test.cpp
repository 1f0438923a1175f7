// SPDX-License-Identifier: MIT
// The compiled help lies beside the executable, in Russian, with all its pages,
// and the same pages as HTML in the folder "help" beside it.
#include "build_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

class Help_file_test : public QObject {
    Q_OBJECT
    QByteArray bytes_;

private slots:
    void initTestCase() {
        QFile file(QStringLiteral(QUIMBRELL_HELP_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        bytes_ = file.readAll();
    }

    void lies_beside_the_executable() {
        const QFileInfo help(QStringLiteral(QUIMBRELL_HELP_FILE));
        QCOMPARE(help.fileName(), QStringLiteral("Help for Quimbrell.chm"));
        QVERIFY(help.isFile());
        QCOMPARE(help.absolutePath(), QFileInfo(QStringLiteral(QUIMBRELL_EXECUTABLE)).absolutePath());
    }

    void is_a_russian_compiled_help_file() {
        QVERIFY(bytes_.startsWith("ITSF"));
        // Language of the file, at offset 20 of the header: 0x0419, Russian.
        QVERIFY(bytes_.size() > 24);
        QCOMPARE(QByteArray(bytes_.constData() + 20, 4), QByteArray("\x19\x04\x00\x00", 4));
        // The title, in the file's code page Windows-1251 ("Справка по программе Quimbrell").
        const QByteArray title("\xd1\xef\xf0\xe0\xe2\xea\xe0 \xef\xee \xef\xf0\xee\xe3\xf0\xe0\xec\xec\xe5 Quimbrell");
        QVERIFY(bytes_.contains(title));
    }

    void holds_its_pages_data() {
        QTest::addColumn<QByteArray>("page");
        for (const char* page : {"/index.html", "/start.html", "/inputs.html", "/results.html", "/method.html",
                                 "/limits.html", "/resonance.html", "/analysis.html", "/analysis_window.html",
                                 "/examples.html", "/report.html", "/messages.html", "/commands.html", "/calc.html",
                                 "/about.html", "/toc.hhc", "/index.hhk", "/#SYSTEM"})
            QTest::newRow(page) << QByteArray(page);
    }

    void holds_its_pages() {
        QFETCH(QByteArray, page);
        QVERIFY(bytes_.contains(page));
    }

    void html_pages_lie_beside_it_data() { holds_its_pages_data(); }

    void html_pages_lie_beside_it() {
        QFETCH(QByteArray, page);
        if (!page.endsWith(".html")) QSKIP("not a page");
        const QDir html(QStringLiteral(QUIMBRELL_HTML_HELP_DIR));
        QCOMPARE(html.absolutePath(),
                 QFileInfo(QStringLiteral(QUIMBRELL_EXECUTABLE)).absolutePath() + QStringLiteral("/help"));
        QFile file(html.filePath(QString::fromLatin1(page.mid(1))));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("charset=utf-8"));  // read by a browser as it is written
        QVERIFY(!text.contains("@QUIMBRELL_"));  // addresses filled in
        if (page == "/about.html") QVERIFY(text.contains(QUIMBRELL_SITE_URL));
        QVERIFY(QFileInfo::exists(html.filePath(QStringLiteral("style.css"))));
    }

    void index_keeps_its_russian_keywords() {
        // The keywords come from the sitemap index; a binary keyword index would
        // hold them without their Cyrillic letters.
        QVERIFY(bytes_.contains("/index.hhk"));
        QVERIFY(!bytes_.contains("/$WWKeywordLinks/BTree"));
    }
};

QTEST_GUILESS_MAIN(Help_file_test)
#include "help_file_test.moc"
