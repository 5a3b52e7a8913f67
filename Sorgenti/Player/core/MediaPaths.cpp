/*
 * Rewrites the media paths of a loaded questionnaire in place, so that they point into the working
 * folder or beside the questionnaire file, and warns when a file is not found. ResolveMediaPaths
 * walks the timers, scales, questions and hints and sends their paths through rewriteAndCheck,
 * which reduces a path to its title, joins that to the chosen folder and checks the result. A
 * rewritten path stays in the questionnaire even when its file is missing.
 */
#include "MediaPaths.h"

#include "Platform/MessageService.h"
#include "Platform/Pointer.h"
#include "core/AppFolders.h"
#include "core/Files.h"
#include "core/NumericValue.h"
#include "core/Questionnaire.h"
#include "core/StatusBar.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Shows the warning for a missing file; shownTitle names it (the title of the rewritten path,
// or the title the author wrote when the path was refused).
void checkRequired(const QString &path, const QString &shownTitle)
{
    // An empty path is how the rewriting functions refuse a title, so it counts as missing.
    if (!path.isEmpty() && FileExists(path))
        return;
    setPointer(PointerShape::Normal);
    messageService().beep();
    MsgBox(QStringLiteral("Il file %1 necessario al corretto svolgimento del questionario non è "
                          "stato trovato e pertanto non sarà possibile utilizzarlo.")
               .arg(shownTitle),
           MessageButtons::Ok, MessageIcon::Warning);
    // The pointer is set to busy here, not to the shape it had before the warning.
    setPointer(PointerShape::Busy);
}

void rewriteAndCheck(QString &path, bool besideQuestionnaire, const QString &questionnaireFile)
{
    // Taken before path is overwritten: a refused path becomes empty, and the warning could then
    // no longer name it.
    const QString written = GetFileTitle(path, true);
    path = besideQuestionnaire ? BesideQuestionnairePath(path, questionnaireFile)
                               : WorkingFolderPath(path);
    checkRequired(path, path.isEmpty() ? written : GetFileTitle(path, true));
}

void resolveObject(MediaObject &object, const QString &questionnaireFile, bool skipMessages)
{
    // Kinds 2 and 6 are always left alone; kind 9 is passed over only with skipMessages, which is
    // set for hints.
    if (object.FileName.isEmpty() || object.ObjectKind == 2 || object.ObjectKind == 6
        || (skipMessages && object.ObjectKind == 9))
        return;
    rewriteAndCheck(object.FileName, object.RelativePath != 0, questionnaireFile);
}

} // namespace

QString MediaTitle(const QString &path)
{
    const QString title = GetFileTitle(path, true);
    // Joined to a folder, "." and ".." would name the folder itself or its parent, not a file in
    // it.
    if (title.isEmpty() || title == QStringLiteral(".") || title == QStringLiteral(".."))
        return {};
    return title;
}

QString WorkingFolderPath(const QString &path)
{
    const QString title = MediaTitle(path);
    // The title is put in lower case, so "Foto.JPG" is sought as "foto.jpg"; where case counts,
    // the file must bear that name.
    return title.isEmpty() ? QString() : JoinPath(TempFolder(), title.toLower());
}

QString BesideQuestionnairePath(const QString &path, const QString &questionnaireFile)
{
    const QString title = MediaTitle(path);
    if (title.isEmpty())
        return {};
    const QString folder = QFileInfo(questionnaireFile).absolutePath();
    const QString exact = JoinPath(folder, title);
    if (FileExists(exact))
        return exact;
    // Reached when no name matches exactly. The list is sorted, so if several names differ only in
    // case, the first in name order is taken.
    const QStringList names
        = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (name.compare(title, Qt::CaseInsensitive) == 0)
            return JoinPath(folder, name);
    }
    // Answering the path that was not found, and not an empty one, keeps the title the author
    // wrote.
    return exact;
}

void CheckRequiredFile(const QString &path)
{
    checkRequired(path, GetFileTitle(path, true));
}

void ResolveMediaPaths(const QString &questionnaireFile, Questionnaire &q)
{
    AppStatusBar().Message(QStringLiteral("Controllo dei files in corso..."));

    if (!q.QuestionnaireTimer.AlertSound.isEmpty())
        rewriteAndCheck(q.QuestionnaireTimer.AlertSound, false, questionnaireFile);

    // The ranges of the questionnaire's scales, from scale 0 and range 0; indexes the ranges
    // do not hold are passed over.
    const int lastScale = qMin(q.ScoreScales.upper(), q.EvaluationRanges.upper1());
    // lastScale is the lower of two upper bounds, so a scale that only one of the arrays holds is
    // not read.
    for (int s = qMax(0, q.EvaluationRanges.lower1()); s <= lastScale; ++s)
        for (int r = qMax(0, q.EvaluationRanges.lower2()); r <= q.EvaluationRanges.upper2(); ++r)
            resolveObject(q.EvaluationRanges(s, r).Object, questionnaireFile, false);

    const int count = q.QuestionCount;
    // Questions count from 1, and the loop also stops at the array's end should QuestionCount be
    // larger.
    for (int n = 1; n <= count && n <= q.Questions.upper(); ++n) {
        QuestionRecord &question = q.Questions[n];
        for (MediaObject &object : question.Objects)
            resolveObject(object, questionnaireFile, false);

        if (question.QuestionType == QuestionType::ImageAreas) {
            // Four digits give the picture path's length; the area definitions follow it. A
            // length beyond the text takes what is there.
            const QString &data = question.TypeData;
            // In "0008foto.jpg1,2" the length is 8, the picture "foto.jpg" and the rest "1,2". The
            // bounds keep the length between 0 and the characters after the digits, or at 0 when
            // the text is shorter than four.
            const qsizetype length = qBound<qsizetype>(
                0, qsizetype(LeadingWholeValue(data.left(4))), qMax<qsizetype>(0, data.size() - 4));
            QString picture = data.mid(4, length);
            const QString rest = data.mid(4 + length);
            rewriteAndCheck(picture, false, questionnaireFile);
            // The new path usually has another length, so the digits are made anew: 27 characters
            // give "0027", a refused path "0000".
            question.TypeData = QString::number(picture.size()).rightJustified(4, QLatin1Char('0'))
                + picture + rest;
        }

        for (int h = 1; h <= question.Hints.upper(); ++h)
            resolveObject(question.Hints[h].Object, questionnaireFile, true);

        if (!question.Timer.AlertSound.isEmpty())
            rewriteAndCheck(question.Timer.AlertSound, false, questionnaireFile);

        // Whole-number division: question 3 of 8 shows 37. The loop body runs only when count is
        // at least 1, so it never divides by zero.
        AppStatusBar().FillPercent(n * 100 / count);
    }
}

void ResolveMediaPaths(const QString &questionnaireFile)
{
    ResolveMediaPaths(questionnaireFile, AppQuestionnaire().data());
}
