// Configuring the sanitized and the fuzzing builds where clang's runtime is missing (a resource
// folder without it stands in for a machine without libclang-rt-dev): the configuration stops at
// once and says what to install, instead of every link failing later.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void aMissingSanitizerRuntimeStopsTheConfiguration_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("said");
        QTest::newRow("sanitized build") << QStringLiteral("-DQUORILO_SANITIZE=ON")
                                         << QStringLiteral("the sanitizer runtime is missing");
        QTest::newRow("fuzz targets") << QStringLiteral("-DQUORILO_FUZZ=ON")
                                      << QStringLiteral("the fuzzer runtime is missing");
    }
    void aMissingSanitizerRuntimeStopsTheConfiguration()
    {
        QFETCH(QString, option);
        QFETCH(QString, said);
        if (QStandardPaths::findExecutable(QStringLiteral("clang++")).isEmpty())
            QSKIP("clang++ is not installed");
        QTemporaryDir build;
        QProcess cmake;
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(QStringLiteral(QUORILO_CMAKE_COMMAND),
                    {QStringLiteral("-S"), qEnvironmentVariable("QUORILO_SOURCE_DIR"),
                     QStringLiteral("-B"), build.path(), QStringLiteral("-G"),
                     QStringLiteral("Ninja"), QStringLiteral("-DCMAKE_CXX_COMPILER=clang++"),
                     QStringLiteral("-DQUORILO_BUILD_TESTS=OFF"), option,
                     QStringLiteral("-DCMAKE_EXE_LINKER_FLAGS=-resource-dir=") + build.path()});
        QVERIFY(cmake.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(cmake.readAll()).simplified();
        QVERIFY2(cmake.exitCode() != 0, qPrintable(output));
        QVERIFY2(output.contains(said), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("install libclang-rt-dev")), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
