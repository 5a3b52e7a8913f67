#pragma once

#include "reports/ReportModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <unistd.h>

// Small report models for the writers' tests, built by hand so that each row's texts are known.

inline ReportInfoRow headingRow(const QString &heading)
{
    ReportInfoRow row;
    row.kind = ReportInfoRow::Kind::Heading;
    row.heading = heading;
    return row;
}

inline ReportInfoRow dataRow(const QString &label, const QString &value)
{
    ReportInfoRow row;
    row.kind = ReportInfoRow::Kind::Data;
    row.label = label;
    row.value = value;
    return row;
}

inline ReportInfoRow spacerRow()
{
    ReportInfoRow row;
    row.spacerHeight = 105;
    return row;
}

inline ReportAnswerRow answerRow(int questionIndex, bool checked, ResultClass resultClass,
                                 const QString &question, const QString &given,
                                 const QString &right)
{
    ReportAnswerRow row;
    row.position = questionIndex;
    row.questionIndex = questionIndex;
    row.checked = checked;
    row.resultClass = resultClass;
    row.questionText = question;
    row.given = given;
    row.right = right;
    return row;
}

// Monday 2 March 2026, 09:00:00.
inline QDateTime pinnedCreation()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0));
}

// Two information sections, the second with a two-line value, and five answers: a checked
// right one with two given and three right items, one not checked, a wrong one with nothing
// given, a null cloze (its list ends with an empty item) and a typed answer of two lines.
inline ReportModel sampleReportModel()
{
    ReportModel model;
    model.hasCheckedAnswers = true;
    model.infoRows = {headingRow(QStringLiteral("Informazioni sul questionario")),
                      dataRow(QStringLiteral("Nome file:"), QStringLiteral("C:\\test\\prova.qrl")),
                      spacerRow(),
                      headingRow(QStringLiteral("Dati dell'utente")),
                      dataRow(QStringLiteral("Nome:"), QStringLiteral("Anna\r\n*** Falso")),
                      dataRow(QStringLiteral("Città:"), QStringLiteral("Forlì"))};
    model.answers = {
        answerRow(1, true, ResultClass::Correct, QStringLiteral("Quali colori?"),
                  QStringLiteral("Rosso\tVerde"), QStringLiteral("Rosso\tVerde\tBlu")),
        answerRow(2, false, ResultClass::Wrong, QStringLiteral("Un parere"),
                  QStringLiteral("Bello"), QStringLiteral("-")),
        answerRow(3, true, ResultClass::Wrong, QStringLiteral("La capitale?"), QString(),
                  QStringLiteral("Roma")),
        answerRow(4, true, ResultClass::Null, QStringLiteral("Completa"),
                  QStringLiteral("a. casa\t"), QStringLiteral("a. casa")),
        answerRow(5, true, ResultClass::Correct, QStringLiteral("Descrivi"),
                  QStringLiteral("prima\nseconda"), QStringLiteral("libera")),
    };
    return model;
}

// Makes a file one that this process cannot open for writing, or writable again. Root writes
// past the permission bits, so for root the file is made immutable instead (ext4 and most local
// file systems); false when neither can be done here.
inline bool setUnwritable(const QString &path, bool unwritable)
{
    if (::geteuid() != 0) {
        return QFile::setPermissions(
            path, unwritable ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
    }
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"),
                 {unwritable ? QStringLiteral("+i") : QStringLiteral("-i"), path});
    return chattr.waitForFinished(10000) && chattr.exitStatus() == QProcess::NormalExit
        && chattr.exitCode() == 0;
}
