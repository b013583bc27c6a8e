#pragma once

#include <QString>
#include <QStringList>

// What the print system (CUPS) says of its printers, asked directly: Qt reports a stopped or refusing queue
// as idle, and its own calls wait without a limit on a server that does not answer.
namespace PrintSystem {

// Every question to the print server gives up after this long.
inline constexpr int TimeoutMs = 4000;

struct PrinterState
{
    enum class Server { Answered, NotAnswering, NoPrinter };
    Server server = Server::NotAnswering;
    QString serverName; // the server asked, for the user's message
    QString printer;    // the printer asked about
    bool stopped = false;
    bool acceptingJobs = false;
    QStringList reasons; // printer-state-reasons, "none" left out
    QString message;     // printer-state-message
};

// The printer named, or the user's default printer (the first one when there is no default) when the name is
// empty.
PrinterState Ask(const QString &printer = QString());

// False when the job that Qt handed to the print server last on this thread was not accepted.
bool LastJobAccepted(QString *reason = nullptr);

} // namespace PrintSystem
