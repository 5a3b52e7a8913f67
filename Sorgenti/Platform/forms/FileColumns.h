#pragma once

#include <QFileSystemModel>
#include <QIdentityProxyModel>

class QFileDialog;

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

// Makes the list of Qt's own file dialog show its columns whole, once the dialog has these
// columns (setProxyModel) and its starting folder: Qt sizes them for English headings and dates
// ("Size", "10/29/81 02:02PM"), which cuts "Dimensione", "Data di modifica" and
// "24/12/2026 22:05". The size, type and date columns get their headings' width, the widest
// size and date and the types of the starting folder's files, and the dialog grows, as far as
// its screen allows, to show them all; in other folders they widen to what they show, and the
// list scrolls. The names keep the width Qt gives them, cut where they are longer.
void FitFileColumns(QFileDialog &dialog);
