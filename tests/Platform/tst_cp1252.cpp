/*
 * Converts between code page 1252 bytes and Unicode text in both directions, checking chosen
 * samples, all 256 byte values and characters the code page lacks. Each sample must survive the
 * way back unchanged.
 */
#include "Platform/Cp1252.h"

#include <QTest>

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Domanda 1") << QStringLiteral("Domanda 1");
        QTest::newRow("latin accents")
            << QByteArray("perch\xe9 \xe8") << QStringLiteral("perché è");
        QTest::newRow("euro and quotes") << QByteArray("\x80 \x93x\x94") << QStringLiteral("€ “x”");
        // Byte 0x81 has no character in the code page; it maps to U+0081, so nothing is lost on
        // the return.
        QTest::newRow("undefined byte") << QByteArray("\x81") << QString(QChar(0x81));
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fromCp1252(bytes), text);
        QCOMPARE(toCp1252(text), bytes);
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(toCp1252(fromCp1252(all)), all);
    }

    void unmappableBecomesQuestionMark()
    {
        // Each unmappable character costs exactly one question mark, so two in a row give two.
        QCOMPARE(toCp1252(QStringLiteral("a\u4e2d\u0394b")), QByteArray("a??b"));
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
