#pragma once

#include <QString>

#include <functional>

// The file-open dialog. Filters may be written as "数据库文件(*.mdb)|*.mdb" (text and pattern pairs)
// or in Qt's own form.
class FileDialog
{
public:
    void SetFilter(const QString &filter) { m_filter = filter; }
    void SetInitialDirectory(const QString &directory) { m_directory = directory; }
    void SetTitle(const QString &title) { m_title = title; }
    // True when the user chose a file; FileName() then names it.
    bool ShowOpen();
    QString FileName() const { return m_fileName; }

    // "a|*.x|b|*.y" as "a (*.x);;b (*.y)"; a filter without "|" is kept.
    static QString QtFilter(const QString &filter);

    // Answers ShowOpen in place of the dialog (tests): gets the Qt filter and the directory, returns the
    // chosen path or an empty text for Cancel. Returns the hook it replaces.
    using OpenHook = std::function<QString(const QString &filter, const QString &directory)>;
    static OpenHook SetOpenHook(OpenHook hook);

private:
    QString m_filter;
    QString m_directory;
    QString m_title;
    QString m_fileName;
};
