#include "FileColumns.h"

#include "Platform/ProgramLocale.h"

namespace {

// The columns of QFileSystemModel.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;

QString sizeText(qint64 bytes)
{
    // Both locales pick the same unit for a size; the number is the user's, the unit Italian.
    const QString number = NumberLocale().formattedDataSize(bytes).section(u' ', 0, 0);
    const QString unit = ItalianLocale().formattedDataSize(bytes).section(u' ', 1);
    return number + u' ' + unit;
}

} // namespace

QVariant FileColumnData(const QFileSystemModel &model, const QModelIndex &index, int role)
{
    if (role == Qt::DisplayRole && index.isValid()) {
        if (index.column() == dateColumn)
            return model.lastModified(index).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        if (index.column() == sizeColumn && !model.isDir(index))
            return sizeText(model.size(index));
    }
    return model.QFileSystemModel::data(index, role);
}

QVariant ItalianFileSystemModel::data(const QModelIndex &index, int role) const
{
    return FileColumnData(*this, index, role);
}

QVariant ItalianFileColumns::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (!files)
        return QIdentityProxyModel::data(index, role);
    return FileColumnData(*files, mapToSource(index), role);
}
