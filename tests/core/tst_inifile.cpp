/*
 * Checks how ReadIniString fetches one value from an INI file and how WriteIniLine replaces one
 * existing line. The tests put exact bytes on disk, call the function, then compare the returned
 * text or the bytes read back. They share one temporary directory but use separate file names, so
 * they do not depend on the order in which they run. Failed writes are also checked for the
 * message the user sees.
 */
#include "core/IniFile.h"
#include "support/ScriptedMessageService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly without Append empties an existing file, so a data row that reuses a name starts
    // from its own bytes. Without the Text flag, CR LF and LF reach the disk unchanged, which the
    // line break rows rely on.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty. The expected contents in these tests are never
// empty, so such a failure still shows up in the comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The final line holds single Windows-1252 bytes: E0 is à and E8 is è. Its hex escapes end where
// they should because the next characters, an equals sign and a backslash, are not hex digits. Put
// a letter from a to f there and the escape would swallow it.
const QByteArray kIni = "[Questionnaire]\r\n"
                        "FileVersion=350\r\n"
                        "CompilationCode = ABC-12 \r\n"
                        "; a comment=not a key\r\n"
                        "[ protection ]\r\n"
                        "User0=Mario;Pw;3;01/02/2026;08:00:00;;;\r\n"
                        "user1=\"quoted\"\r\n"
                        "Empty=\r\n"
                        "Function1=-1\r\n"
                        "Citt\xe0=caf\xe8\r\n";

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Questionnaire"
                               << "FileVersion"
                               << "350";
        QTest::newRow("blanks dropped") << "Questionnaire"
                                        << "CompilationCode"
                                        << "ABC-12";
        QTest::newRow("section and key in other case") << "PROTECTION"
                                                       << "USER0"
                                                       << "Mario;Pw;3;01/02/2026;08:00:00;;;";
        QTest::newRow("quotes dropped") << "Protection"
                                        << "User1"
                                        << "quoted";
        // A key that is present with nothing after the equals sign gives an empty string. The
        // default is for keys that are absent.
        QTest::newRow("empty value is no default") << "Protection"
                                                   << "Empty"
                                                   << "";
        QTest::newRow("missing key") << "Protection"
                                     << "User2"
                                     << "<default>";
        QTest::newRow("key of the other section") << "Protection"
                                                  << "FileVersion"
                                                  << "<default>";
        QTest::newRow("missing section") << "Other"
                                         << "FileVersion"
                                         << "<default>";
        // The comment line contains an equals sign, so a plain split there would yield the key ";
        // a comment" with the value "not a key". Lines starting with a semicolon must be skipped
        // before splitting.
        QTest::newRow("comment is no key") << "Questionnaire"
                                           << "; a comment"
                                           << "<default>";
        // This row passes only if both names and values are decoded: the key must match after E0
        // becomes à, and the value must come back with E8 as è.
        QTest::newRow("windows-1252") << "Protection"
                                      << "Città"
                                      << "cafè";
    }
    void read()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString file = m_dir.filePath(QStringLiteral("read.ini"));
        QVERIFY(writeFile(file, kIni));
        // The text "<default>" occurs nowhere in kIni, so a fallback cannot be mistaken for a
        // stored value.
        QCOMPARE(ReadIniString(file, section, key, QStringLiteral("<default>")), value);
    }

    void readMissingFileGivesDefault()
    {
        QCOMPARE(ReadIniString(m_dir.filePath(QStringLiteral("none.ini")), QStringLiteral("A"),
                               QStringLiteral("B"), QStringLiteral("0")),
                 QStringLiteral("0"));
    }

    void readClipsToTheBuffer()
    {
        const QString file = m_dir.filePath(QStringLiteral("long.ini"));
        QVERIFY(writeFile(file, "[A]\r\nK=" + QByteArray(400, 'x') + "\r\n"));
        // The size argument includes one place that is not returned: 10 gives nine characters, and
        // the default size gives 249 of the 400 stored. Longer values are cut without falling back
        // to the default.
        QCOMPARE(ReadIniString(file, QStringLiteral("A"), QStringLiteral("K"), {}).size(), 249);
        QCOMPARE(ReadIniString(file, QStringLiteral("A"), QStringLiteral("K"), {}, 10),
                 QStringLiteral("xxxxxxxxx"));
    }

    void oversizedFileCountsAsMissing()
    {
        const QString file = m_dir.filePath(QStringLiteral("huge.ini"));
        // The padding alone is MaxIniFileSize bytes, and the ten bytes before it push the file
        // over the limit. The key sits at the very start, so getting "d" shows that the whole file
        // is refused, not just its tail.
        QVERIFY(writeFile(file, "[A]\r\nK=1\r\n" + QByteArray(MaxIniFileSize, ' ')));
        QCOMPARE(ReadIniString(file, QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void writeReplacesTheExactKey_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("after");
        // User10 starts with the letters User1 and comes first, so a search by prefix would
        // overwrite the wrong line.
        QTest::newRow("User1 after User10")
            << QByteArray("[Protection]\r\nUser10=a;\r\nUser1=b;\r\n") << "User1"
            << QByteArray("[Protection]\r\nUser10=a;\r\nUser1=x\r\n");
        // The line is rebuilt from the caller's spelling: indentation, blanks around the equals
        // sign and the old letter case disappear.
        QTest::newRow("key in other case, blanks around")
            << QByteArray("[P]\r\n  function2 = 5\r\n") << "Function2"
            << QByteArray("[P]\r\nFunction2=x\r\n");
        QTest::newRow("no final line break gets one")
            << QByteArray("[P]\r\nFunction1=3") << "Function1"
            << QByteArray("[P]\r\nFunction1=x\r\n");
        // Line breaks are normalised across the file, so A=1 gains CR LF although its key was not
        // the one written.
        QTest::newRow("LF lines become CR LF")
            << QByteArray("[P]\nA=1\nB=2\n") << "B" << QByteArray("[P]\r\nA=1\r\nB=x\r\n");
    }
    void writeReplacesTheExactKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QByteArray, after);
        const QString file = m_dir.filePath(QStringLiteral("write.ini"));
        QVERIFY(writeFile(file, before));
        ScriptedMessages messages;
        // Several rows contain just a [P] section while the call names Protection, and the write
        // must still succeed. The key decides which line is replaced.
        QVERIFY(WriteIniLine(file, QStringLiteral("Protection"), key, QStringLiteral("x")));
        QCOMPARE(readFile(file), after);
        QVERIFY(messages->shown.isEmpty());
        // Rewriting again keeps the shape: the file does not grow.
        QVERIFY(WriteIniLine(file, QStringLiteral("Protection"), key, QStringLiteral("x")));
        QCOMPARE(readFile(file), after);
    }

    void writeWithoutTheKeyFailsAndKeepsTheFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("nokey.ini"));
        QVERIFY(writeFile(file, kIni));
        ScriptedMessages messages;
        QVERIFY(!WriteIniLine(file, QStringLiteral("Protection"), QStringLiteral("User9"),
                              QStringLiteral("x")));
        // Byte equality matters here: a failed write must not even normalise blanks or line
        // breaks.
        QCOMPARE(readFile(file), kIni);
        QCOMPARE(messages->texts(),
                 QStringList(QStringLiteral("Errore interno all'applicazione. Contattare "
                                            "immediatamente Corvaldix Software.")));
        QCOMPARE(messages->shown.first().request.icon, MessageIcon::Critical);
        // A file that does not exist also makes the write fail instead of being created with the
        // new key.
        QVERIFY(!WriteIniLine(m_dir.filePath(QStringLiteral("none.ini")),
                              QStringLiteral("Protection"), QStringLiteral("User0"),
                              QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
