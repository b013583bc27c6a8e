#include "ui/printsystem.h"

#include <QElapsedTimer>

#include <cups/cups.h>

#include <iterator>
#include <memory>

namespace PrintSystem {
namespace {

struct HttpClose
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct IppDelete
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// Set by the timeout callback, so that a request that gave up is told from one the server refused.
struct Waiting
{
    bool gaveUp = false;
};

int GiveUp(http_t *, void *data)
{
    static_cast<Waiting *>(data)->gaveUp = true;
    return 0;
}

QString DefaultOrFirstPrinter(http_t *http)
{
    if (cups_dest_t *dest = cupsGetNamedDest(http, nullptr, nullptr)) {
        const QString name = QString::fromUtf8(dest->name);
        cupsFreeDests(1, dest);
        return name;
    }
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    const QString name = count > 0 ? QString::fromUtf8(dests[0].name) : QString();
    cupsFreeDests(count, dests);
    return name;
}

void ReadAttributes(http_t *http, PrinterState &state)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     state.printer.toUtf8().constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-state-reasons", "printer-state-message",
                                         "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    const Ipp response(cupsDoRequest(http, request, "/"));
    if (!response || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
        state.server = PrinterState::Server::NoPrinter;
        return;
    }
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.acceptingJobs = ippGetBoolean(a, 0);
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(a); ++i) {
            const QString reason = QString::fromUtf8(ippGetString(a, i, nullptr));
            if (reason != QLatin1String("none"))
                state.reasons << reason;
        }
    }
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        state.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
}

} // namespace

PrinterState Ask(const QString &printer)
{
    PrinterState state;
    const char *server = cupsServer();
    state.serverName = QString::fromUtf8(server);
    QElapsedTimer connecting;
    connecting.start();
    Connection http(httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, TimeoutMs, nullptr));
    if (!http) {
        // Refused at once (no socket, nothing on the port): no print service is installed, so no printer is.
        // A connection that waited out the limit is a server that does not answer. (libcups leaves no usable
        // errno behind, so the time tells the two apart.)
        if (connecting.elapsed() < TimeoutMs / 2)
            state.server = PrinterState::Server::NoPrinter;
        return state;
    }
    Waiting waiting;
    httpSetTimeout(http.get(), TimeoutMs / 1000.0, GiveUp, &waiting);

    state.printer = printer.isEmpty() ? DefaultOrFirstPrinter(http.get()) : printer;
    if (waiting.gaveUp)
        return state;
    if (state.printer.isEmpty()) {
        state.server = PrinterState::Server::NoPrinter;
        return state;
    }
    state.server = PrinterState::Server::Answered;
    ReadAttributes(http.get(), state);
    if (waiting.gaveUp)
        state.server = PrinterState::Server::NotAnswering;
    return state;
}

bool LastJobAccepted(QString *reason)
{
    // Qt hands the finished document to cupsPrintFile and drops its result; the status stays with the thread.
    const bool accepted = cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
    if (!accepted && reason)
        *reason = QString::fromUtf8(cupsLastErrorString());
    return accepted;
}

} // namespace PrintSystem
