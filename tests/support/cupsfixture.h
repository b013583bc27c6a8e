#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print server of the test's own: a cupsd from the cups package with its own configuration folder, spool and
// socket in a temporary folder, reached through CUPS_SERVER while the fixture lives. It never reads /etc/cups
// nor talks to the system's cupsd, and runs as whoever runs the tests (as root in CI).
//
// Its queues take the cups-pdf driver's PPD (paper sizes, default paper) with the printable area of a real
// printer, and write each job's PDF, as the program sent it, to a file: the cups-pdf backend itself writes
// where /etc/cups/cups-pdf.conf says and only as root.
class CupsFixture
{
public:
    CupsFixture();
    ~CupsFixture();
    CupsFixture(const CupsFixture &) = delete;
    CupsFixture &operator=(const CupsFixture &) = delete;

    // Why the server did not start; empty when it runs.
    QString Error() const { return m_error; }
    QString Socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

    // Margins of the printable area of every queue's paper, in points: left, bottom, right, top.
    static constexpr int MarginLeft = 18;
    static constexpr int MarginBottom = 24;
    static constexpr int MarginRight = 18;
    static constexpr int MarginTop = 30;

    // A queue that takes jobs, with its default paper ("A4", "A5", ...); the first one becomes the default printer.
    bool AddQueue(const QString &name, const QString &paper = QStringLiteral("A4"));
    // Runs one of the administration tools (lpadmin, cupsreject, cupsdisable, ...) against this server.
    bool Admin(const QString &tool, const QStringList &arguments);
    // Connects the queue to a printer out of paper: its next job fails and stops the queue in an error state.
    bool RunOutOfPaper(const QString &queue);
    // Stops the server's process (SIGSTOP), as a server that hangs: connections are still taken, nothing is
    // answered. Resume lets it go on; the fixture resumes it before it ends.
    bool Freeze();
    bool Resume();

    struct Job
    {
        int id = 0;
        QString name;
        int state = 0; // ipp_jstate_t
    };
    // The queue's jobs, finished or not, oldest first.
    QList<Job> Jobs(const QString &queue) const;
    // Waits until no job of the queue is pending or printing; false when one still is after a while.
    bool WaitUntilDone(const QString &queue) const;
    // The PDF the queue wrote last.
    QString Output(const QString &queue) const;
    // The server's log, for messages of failing tests.
    QString Log() const;

private:
    bool Start();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_error;
    QByteArray m_previousServer;
    bool m_hadServer = false;
    QStringList m_queues;
    bool m_frozen = false;
};
