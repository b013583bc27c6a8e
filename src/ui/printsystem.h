#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What the print system (CUPS) says of its printers, and the jobs handed to it, asked directly: Qt reports a
// stopped or refusing queue as idle, and its own calls wait on a server that does not answer for a minute at
// every step.
//
// Each errand (finding the printer, handing over a job) runs on a thread of its own while the calling thread
// waits in an event loop: windows go on painting, the user's input is dropped so that nothing else starts
// meanwhile. A thread that libcups still holds when the wait has given up is left to end on its own; it never
// touches the caller's memory, so it holds up neither the window nor the program's exit.
namespace PrintSystem {

// An errand is given up after this long without an answer, all its requests together.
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
    // The printer's default paper and the margins of its printable area in millimetres; empty when not told.
    QSizeF paper;
    QMarginsF margins;
};

// The printer named, or the user's default printer (the first one when there is no default) when the name is
// empty. Connecting, finding the default, the list and the printer's attributes share one limit.
PrinterState Ask(const QString &printer = QString());

struct JobResult
{
    bool answered = false; // false: the server stopped answering and the job was given up
    bool accepted = false;
};

// Hands the PDF file to the printer as a job under the title. The limit counts from the server's last sign of
// life, so that a long document still goes through to a server that takes it.
JobResult Submit(const QString &printer, const QString &pdfFile, const QString &title);

// Errands whose thread has not ended yet, those given up included.
int ErrandsRunning();

} // namespace PrintSystem
