/*
 * Lets the user pick one existing file and keeps its path. ShowOpen converts the stored filter to
 * Qt's form, then asks the installed hook or, without one, a dialog drawn by Qt; an empty path
 * means nothing was chosen. The icon provider and the proxy model change only the texts that
 * dialog shows. The hook is shared by all FileDialog objects.
 */
#include "ui/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>
#include <QTreeView>

namespace {
FileDialog::OpenHook &Hook()
{
    static FileDialog::OpenHook hook;
    return hook;
}

// Qt's file list names a folder in English whatever the translation.
class ChineseFileTypes : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("文件夹") : QFileIconProvider::type(info);
    }
};

// Qt's file list writes sizes and dates in the system's locale, whatever the program's: in the program's here.
class ProgramLocaleFiles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (files && role == Qt::DisplayRole) {
            // The file model understands only its own indexes, not the proxy's.
            const QModelIndex source = mapToSource(index);
            if (index.column() == SizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (index.column() == DateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

} // namespace

QString FileDialog::QtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes whole pairs: "a|*.x;*.y|b" gives "a (*.x *.y)", and the unpaired "b" is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

bool FileDialog::ShowOpen()
{
    const QString filter = QtFilter(m_filter);
    // Cleared first, so that Cancel does not leave an earlier choice in FileName().
    m_fileName.clear();
    if (Hook()) {
        m_fileName = Hook()(filter, m_directory);
        return !m_fileName.isEmpty();
    }
    // Qt's own dialog, so that it speaks Chinese with the rest of the program.
    ChineseFileTypes types;
    QFileDialog dialog(QApplication::activeModalWidget(), m_title, m_directory, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog does not own the provider; declared before the dialog, it is destroyed after it.
    dialog.setIconProvider(&types);
    dialog.setProxyModel(new ProgramLocaleFiles(&dialog));
    // Sizes, types and dates shown whole; the name takes what is left.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        // Sets every column, so it must come before the exception for column 0.
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->header()->setStretchLastSection(false);
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileName = dialog.selectedFiles().constFirst();
    return !m_fileName.isEmpty();
}

FileDialog::OpenHook FileDialog::SetOpenHook(OpenHook hook)
{
    // After the swap the parameter holds the previous hook, which a caller can put back later;
    // installing an empty one brings the dialog back.
    std::swap(Hook(), hook);
    return hook;
}
