/*
 * Turns the questionnaire's report settings into a list of output files, then completes and tests
 * their paths before anything is written. BuildReportOutputList comes first, since the other
 * functions look kinds up in the list it fills. On an interruption, WalkInterruptReports only
 * reads the list, and DropLostReports then sets DoNotCreate on the kinds it found lost.
 * CheckReportFiles passes over outputs with that flag and stores the completed folder and name
 * back in the list, where ReportOutputPath joins them.
 */
#include "ReportOutputs.h"

#include "core/DriveMap.h"
#include "core/Files.h"
#include "core/TextHelpers.h"
#include "engine/ReportFiles.h"
#include "engine/services/ReportErrorDialog.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString questionnaireFolder(const QString &questionnairePath)
{
    const QString local = ToLocalReportPath(questionnairePath);
    const int at = local.lastIndexOf(QLatin1Char('/'));
    // For "/exam.qrl" the separator is at 0, and left(0) would give the empty text that stands for
    // no folder.
    if (at == 0)
        return QStringLiteral("/");
    return at < 0 ? QString() : local.left(at);
}

QString defaultStem(const QString &questionnairePath)
{
    const QString title = ReportFileTitle(questionnairePath);
    // exam.qrl gives "exam.": the title less its three-letter extension, full stop kept.
    if (title.size() > 3 && title.at(title.size() - 4) == QLatin1Char('.'))
        return title.chopped(3);
    // Other lengths of extension: "exam.html" and "exam" both give "exam.". A full stop in first
    // place is part of the name, so ".ab" gives ".ab.".
    const int dot = title.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? title.left(dot) : title) + QLatin1Char('.');
}

// An author's or respondent's path as a path of this machine: "/" between folders, and a drive
// or share that the settings map replaced by its folder.
QString localReportPath(const QString &path)
{
    return ToLocalReportPath(MapDrivePath(path));
}

} // namespace

ReportOutputList &AppReportOutputs()
{
    static ReportOutputList list;
    return list;
}

void BuildReportOutputList(const Questionnaire &questionnaire, ReportOutputList &list)
{
    // The blank record goes in even when no kind is enabled, so the 0 that FindReportOutput
    // answers can be used as an index.
    list.Outputs = {ReportOutput()};
    const QString folder = questionnaireFolder(questionnaire.QuestionnairePath);
    const QString stem = defaultStem(questionnaire.QuestionnairePath);
    const ReportSettings &settings = questionnaire.ReportSettings;
    for (int kind = 0; kind < ReportKindCount; ++kind) {
        // A disabled kind leaves no gap: with kinds 0 and 2 enabled, kind 2 stands at index 2, but
        // with only kind 2 enabled it stands at index 1. An index is therefore never a kind.
        if (settings.ReportKindEnabled[std::size_t(kind)] == 0)
            continue;
        const ReportKindSettings &kindSettings = settings.KindSettings[std::size_t(kind)];
        ReportOutput output;
        output.Kind = qint16(kind);
        if (!kindSettings.FixedPath.isEmpty()) {
            output.ShowInWizard = false;
            // Converted before the test for a folder, which looks for "/" alone: "out\a.txt"
            // becomes "out/a.txt" and leaves Folder empty, while "a.txt" goes into the
            // questionnaire's folder.
            output.FileName = localReportPath(kindSettings.FixedPath);
            // A fixed path with a folder of its own is the whole path.
            output.Folder = output.FileName.contains(QLatin1Char('/')) ? QString() : folder;
        } else {
            output.ShowInWizard = true;
            // The stem brings the full stop and the extension has none: "exam." and "txt" give
            // "exam.txt".
            output.FileName = kindSettings.DefaultFileName.isEmpty()
                ? stem + ReportDefaultExtension(kind)
                : localReportPath(kindSettings.DefaultFileName);
            output.Folder = kindSettings.DefaultFolder.isEmpty()
                ? folder
                : localReportPath(kindSettings.DefaultFolder);
        }
        output.AllowSkip = kindSettings.AllowSkip;
        output.FolderEditable = kindSettings.FolderEditable;
        output.NameEditable = kindSettings.NameEditable;
        output.KeepOnInterrupt = questionnaire.InterruptKeepsReport[std::size_t(kind)] != 0;
        list.Outputs << output;
    }
    const BoundedArray<UserDataField> &fields = questionnaire.UserDataFields;
    list.UserDataValues.reset(fields.lower(), fields.upper());
}

int FindReportOutput(const ReportOutputList &list, int kind)
{
    // Starts at 1 because the blank record has Kind 0 and would be taken for an output of kind 0.
    for (int i = 1; i < list.Outputs.size(); ++i) {
        if (list.Outputs.at(i).Kind == kind)
            return i;
    }
    return 0;
}

InterruptReportWalk WalkInterruptReports(const Questionnaire &questionnaire,
                                         const ReportOutputList &list)
{
    InterruptReportWalk walk;
    for (int kind = 0; kind < ReportKindCount; ++kind) {
        if (questionnaire.ReportSettings.ReportKindEnabled[std::size_t(kind)] == 0)
            continue;
        // An enabled kind that is not in the list reads the blank record, whose initial flags make
        // it count as lost.
        const ReportOutput output = list.Outputs.value(FindReportOutput(list, kind));
        if (output.DoNotCreate)
            continue;
        if (output.KeepOnInterrupt) {
            walk.reportSurvives = true;
        } else {
            walk.reportLost = true;
            walk.lostKinds.append(kind);
        }
    }
    return walk;
}

void DropLostReports(ReportOutputList &list, const InterruptReportWalk &walk)
{
    for (int kind : walk.lostKinds) {
        // The blank record must stay as it is: marked here, it would make a kind without an output
        // look like one the respondent declined.
        if (const int i = FindReportOutput(list, kind); i > 0)
            list.Outputs[i].DoNotCreate = true;
    }
}

QString ReportOutputPath(const ReportOutput &output)
{
    return JoinReportPath(output.Folder, output.FileName);
}

bool CheckReportFiles(const Questionnaire &questionnaire, ReportOutputList &list,
                      ReportErrorDialog *dialog)
{
    for (int i = 1; i < list.Outputs.size(); ++i) {
        ReportOutput &output = list.Outputs[i];
        if (output.DoNotCreate)
            continue;
        // The wizard may have been given a drive of the settings' map.
        output.Folder = MapDrivePath(output.Folder);
        output.FileName = MapDrivePath(output.FileName);
        // An empty folder stays empty; a "/" added to it would move a bare file name to the root.
        if (!output.Folder.isEmpty() && !output.Folder.endsWith(QLatin1Char('/'))
            && !output.Folder.endsWith(QLatin1Char('\\')))
            output.Folder += QLatin1Char('/');

        QString title = ReportFileTitle(output.FileName);
        // Two characters at least, so that a lone "." does not serve as both ends of a
        // placeholder.
        if (title.size() >= 2 && title.startsWith(QLatin1Char('.'))
            && title.endsWith(QLatin1Char('.'))) {
            // With "out/.code." and a final title of "A12", only the title's six characters are
            // cut off, giving "out/A12"; the extension step below then completes it.
            QString value = ResolveUserFieldPlaceholder(title, questionnaire.UserDataFields,
                                                        list.UserDataValues);
            title = MakeValidFileName(value);
            // An author's path ending in a placeholder keeps its folder.
            output.FileName
                = output.FileName.chopped(ReportFileTitle(output.FileName).size()) + title;
        }
        // Only the title is tested, after the placeholder is replaced: a full stop in a folder, as
        // in "v1.2/report", does not count as an extension.
        if (!title.contains(QLatin1Char('.')))
            output.FileName += QLatin1Char('.') + ReportDefaultExtension(output.Kind);

        const QString path = ReportOutputPath(output);
        // The path is fixed before the loop, so each retry tests the same file; what can change
        // between attempts is the state of the disk.
        while (!CanWriteFile(path)) {
            if (!dialog || !dialog->askToContinue(0, path))
                return false;
            const QString folder = ReportFolderPart(path);
            // A missing folder is created only after the respondent chose to continue. The result
            // of mkpath is not needed, because the loop tests the file again and asks once more if
            // it still cannot be written.
            if (!folder.isEmpty() && !IsWindowsPath(folder) && !QFileInfo::exists(folder))
                QDir().mkpath(folder);
        }
    }
    return true;
}
