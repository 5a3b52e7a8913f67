#pragma once

#include <QFileSystemModel>
#include <QIdentityProxyModel>

class QFileDialog;
class QTreeView;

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

// Widens the size, type and date columns of a file list over these columns to their headings,
// the widest size and date and the types given, and, whenever the list changes, to what they
// show: the model's widths were chosen for English headings and dates ("Size", "10/29/81
// 02:02PM"), which cut "Dimensione", "Data di modifica" and "24/12/2026 22:05". The names keep
// their width, cut where they are longer; a list wider than its view scrolls. Called once the
// view has its model.
void FitFileListColumns(QTreeView *view, const QStringList &types = {});

// The same for the list of Qt's own file dialog, once it has these columns (setProxyModel) and
// its starting folder, with the types of that folder's files; the dialog opens as wide as the
// list then needs, as far as its screen allows.
void FitFileColumns(QFileDialog &dialog);
