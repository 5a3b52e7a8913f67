#pragma once

#include <QFileSystemModel>
#include <QIdentityProxyModel>

// The size and date columns of a file list as the program writes them: Qt's file system model
// takes both from the system's locale, which on a machine set to C shows "24 Dec 2026" and
// "4 bytes". Here the date is "dd/mm/yyyy hh:mm" and the size's unit is Italian, its number in
// the user's own locale. The other columns stay the model's.
QVariant FileColumnData(const QFileSystemModel &model, const QModelIndex &index, int role);

// A file system model with those columns, for the program's own file lists.
class ItalianFileSystemModel : public QFileSystemModel
{
    Q_OBJECT

public:
    using QFileSystemModel::QFileSystemModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// The same columns over the model of Qt's own file dialog (QFileDialog::setProxyModel).
class ItalianFileColumns : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
