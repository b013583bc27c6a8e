#include "ui/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {
FileDialog::OpenHook &Hook()
{
    static FileDialog::OpenHook hook;
    return hook;
}
} // namespace

QString FileDialog::QtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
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
    if (Hook()) {
        m_fileName = Hook()(filter, m_directory);
    } else {
        // Qt's own dialog, so that it speaks Chinese with the rest of the program.
        m_fileName = QFileDialog::getOpenFileName(QApplication::activeModalWidget(), m_title, m_directory, filter,
                                                  nullptr, QFileDialog::DontUseNativeDialog);
    }
    return !m_fileName.isEmpty();
}

FileDialog::OpenHook FileDialog::SetOpenHook(OpenHook hook)
{
    std::swap(Hook(), hook);
    return hook;
}
