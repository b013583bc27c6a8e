#include "ui/printsystem.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace PrintSystem {
namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// The thread gives up this long before its waiter does, so that the thread, which knows whether the server took
// the job, is the one that decides; the waiter's own limit only ends the wait for a thread stuck elsewhere.
constexpr Ms Lag{250};
// libcups wakes at least this often while it waits, so that a call of several requests keeps to the limit.
constexpr Ms Slice{100};

std::atomic<int> running{0};

// Where the print server is. libcups keeps it per thread, so it is read on the calling thread, where the
// program (or a test) set it.
struct Server
{
    std::string name;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
};

Server CurrentServer()
{
    return {cupsServer(), ippPort(), cupsEncryption()};
}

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

double Seconds(Ms ms)
{
    return double(ms.count()) / 1000.0;
}

// Drops the user's input while an errand is waited for: the windows paint, nothing else is started meanwhile.
class InputBlocker : public QObject
{
public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // The window's close button; a window the program closes itself still closes.
            return event->spontaneous();
        default:
            return false;
        }
    }
};

// One errand to the print server, shared by the thread that runs it and the thread that waits for it. The
// running thread holds a reference of its own, so that one left in libcups after its waiter gave up only ever
// touches memory it owns. Results are read only once the thread has finished.
class Errand
{
public:
    explicit Errand(Server server) : m_server(std::move(server)) { Progress(); }
    virtual ~Errand() = default;
    Errand(const Errand &) = delete;
    Errand &operator=(const Errand &) = delete;

    // Runs the errand on a thread of its own and waits for it; false when it was given up.
    static bool Run(const std::shared_ptr<Errand> &errand)
    {
        ++running;
        try {
            std::thread([errand] {
                errand->Work();
                errand->Finish();
                --running;
            }).detach();
        } catch (const std::system_error &) {
            --running;
            return false;
        }
        return errand->Wait();
    }

    const Server &server() const { return m_server; }

    // The time the thread has left. The limit counts from the start, or from the server's last sign of life.
    Ms Left() const { return WaiterLeft() - Lag; }
    void Progress()
    {
        if (!m_gaveUp)
            m_deadline = (Clock::now() + Ms(TimeoutMs)).time_since_epoch().count();
    }
    bool GaveUp() const { return m_gaveUp; }

    // A connection to the server whose every wait keeps to the limit; null with *refused when nothing listens
    // there (refused at once: no print service), or when the limit passed first.
    Connection Connect(bool *refused)
    {
        const Clock::time_point start = Clock::now();
        http_t *http = httpConnect2(m_server.name.c_str(), m_server.port, nullptr, AF_UNSPEC, m_server.encryption, 1,
                                    int(std::max(Left(), Ms(1)).count()), nullptr);
        *refused = false;
        if (!http) {
            // libcups leaves no usable errno behind, so the time tells a refusal from a server that is silent.
            *refused = Clock::now() - start < Ms(TimeoutMs / 2);
            if (!*refused)
                m_gaveUp = true;
            return nullptr;
        }
        httpSetTimeout(http, Seconds(std::clamp(Left(), Ms(1), Slice)), KeepWaiting, this);
        return Connection(http);
    }

protected:
    virtual void Work() = 0;

private:
    // libcups asks this whenever a wait has lasted a slice: go on while there is time, give up at the limit.
    static int KeepWaiting(http_t *http, void *data)
    {
        auto *errand = static_cast<Errand *>(data);
        const Ms left = errand->Left();
        if (left > Ms(0) && !errand->m_gaveUp) {
            httpSetTimeout(http, Seconds(std::min(left, Slice)), KeepWaiting, data);
            return 1;
        }
        errand->m_gaveUp = true;
        // Further requests of the same call give up at once.
        httpSetTimeout(http, 0.001, KeepWaiting, data);
        return 0;
    }

    Ms WaiterLeft() const
    {
        return std::chrono::duration_cast<Ms>(Clock::duration(m_deadline.load()) - Clock::now().time_since_epoch());
    }

    void Finish()
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        if (m_waiter)
            QMetaObject::invokeMethod(m_waiter, &QEventLoop::quit, Qt::QueuedConnection);
    }

    bool Wait()
    {
        QEventLoop loop;
        {
            const std::lock_guard lock(m_mutex);
            if (m_finished)
                return true;
            m_waiter = &loop;
        }
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            if (WaiterLeft() > Ms(0))
                limit.start(WaiterLeft());
            else
                loop.quit();
        });
        limit.start(std::max(WaiterLeft(), Ms(0)));
        {
            const InputBlocker blocker;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            loop.exec();
            QApplication::restoreOverrideCursor();
        }
        const std::lock_guard lock(m_mutex);
        m_waiter = nullptr;
        return m_finished;
    }

    const Server m_server;
    std::atomic<Clock::rep> m_deadline{0};
    std::atomic<bool> m_gaveUp{false};
    std::mutex m_mutex;
    QEventLoop *m_waiter = nullptr; // guarded by m_mutex
    bool m_finished = false;        // guarded by m_mutex
};

// Finds the printer and reads its state and paper.
class Lookup : public Errand
{
public:
    Lookup(Server server, std::string printer) : Errand(std::move(server)), printer(std::move(printer)) {}

    std::string printer; // asked for (empty: the default), then the one found
    PrinterState::Server outcome = PrinterState::Server::NotAnswering;
    bool stopped = false;
    bool acceptingJobs = false;
    std::vector<std::string> reasons;
    std::string message;
    int paper[2] = {0, 0};         // width, length, hundredths of a millimetre
    int margins[4] = {0, 0, 0, 0}; // left, top, right, bottom

private:
    void Work() override
    {
        bool refused = false;
        const Connection http = Connect(&refused);
        if (!http) {
            // No print service installed: no printer is.
            if (refused)
                outcome = PrinterState::Server::NoPrinter;
            return;
        }
        if (printer.empty()) {
            printer = DefaultOrFirstPrinter(http.get());
            if (GaveUp())
                return;
            if (printer.empty()) {
                outcome = PrinterState::Server::NoPrinter;
                return;
            }
        }
        ReadAttributes(http.get());
        if (GaveUp())
            outcome = PrinterState::Server::NotAnswering;
    }

    std::string DefaultOrFirstPrinter(http_t *http)
    {
        // The user's choice (lpoptions, PRINTER) or the server's default.
        if (cups_dest_t *dest = cupsGetNamedDest(http, nullptr, nullptr)) {
            std::string name = dest->name;
            cupsFreeDests(1, dest);
            return name;
        }
        if (GaveUp())
            return {};
        ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
        const Ipp response(cupsDoRequest(http, request, "/"));
        ipp_attribute_t *name = response ? ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME) : nullptr;
        return name ? ippGetString(name, 0, nullptr) : std::string();
    }

    void ReadAttributes(http_t *http)
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         printer.c_str());
        ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char *const wanted[] = {"printer-state", "printer-state-reasons", "printer-state-message",
                                             "printer-is-accepting-jobs", "media-col-default"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                      nullptr, wanted);
        const Ipp response(cupsDoRequest(http, request, "/"));
        if (!response || cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
            outcome = PrinterState::Server::NoPrinter;
            return;
        }
        outcome = PrinterState::Server::Answered;
        ipp_t *r = response.get();
        if (ipp_attribute_t *a = ippFindAttribute(r, "printer-state", IPP_TAG_ENUM))
            stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *a = ippFindAttribute(r, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            acceptingJobs = ippGetBoolean(a, 0);
        if (ipp_attribute_t *a = ippFindAttribute(r, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0; i < ippGetCount(a); ++i) {
                const std::string reason = ippGetString(a, i, nullptr);
                if (reason != "none")
                    reasons.push_back(reason);
            }
        }
        if (ipp_attribute_t *a = ippFindAttribute(r, "printer-state-message", IPP_TAG_TEXT))
            message = ippGetString(a, 0, nullptr);
        ReadPaper(r);
    }

    void ReadPaper(ipp_t *response)
    {
        ipp_attribute_t *col = ippFindAttribute(response, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
        ipp_t *media = col ? ippGetCollection(col, 0) : nullptr;
        ipp_attribute_t *sizeCol = media ? ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
        ipp_t *size = sizeCol ? ippGetCollection(sizeCol, 0) : nullptr;
        if (!size)
            return;
        const auto read = [](ipp_t *from, const char *name) {
            ipp_attribute_t *a = ippFindAttribute(from, name, IPP_TAG_INTEGER);
            return a ? ippGetInteger(a, 0) : 0;
        };
        paper[0] = read(size, "x-dimension");
        paper[1] = read(size, "y-dimension");
        margins[0] = read(media, "media-left-margin");
        margins[1] = read(media, "media-top-margin");
        margins[2] = read(media, "media-right-margin");
        margins[3] = read(media, "media-bottom-margin");
    }
};

// Hands a document to a printer as one job.
class Job : public Errand
{
public:
    Job(Server server, std::string printer, int document, std::string title)
        : Errand(std::move(server)), printer(std::move(printer)), document(document), title(std::move(title))
    {
    }
    ~Job() override { ::close(document); }

    const std::string printer;
    const int document; // the open PDF file, the errand's own
    const std::string title;
    bool accepted = false;

private:
    void Work() override
    {
        bool refused = false;
        const Connection http = Connect(&refused);
        if (!http)
            return;
        const int id = cupsCreateJob(http.get(), printer.c_str(), title.c_str(), 0, nullptr);
        if (id <= 0)
            return;
        Progress();
        if (!Send(http.get(), id) ||
            cupsFinishDocument(http.get(), printer.c_str()) >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
            // Nothing half-sent is left to print; a server that stopped answering is not asked again.
            if (!GaveUp())
                cupsCancelJob2(http.get(), printer.c_str(), id, 0);
            return;
        }
        accepted = !GaveUp();
    }

    bool Send(http_t *http, int id)
    {
        if (cupsStartDocument(http, printer.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
            return false;
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(document, buffer.data(), buffer.size());
            if (n == 0)
                return true;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (cupsWriteRequestData(http, buffer.data(), size_t(n)) != HTTP_STATUS_CONTINUE)
                return false;
            Progress();
        }
    }
};

} // namespace

PrinterState Ask(const QString &printer)
{
    const auto lookup = std::make_shared<Lookup>(CurrentServer(), printer.toStdString());
    PrinterState state;
    state.serverName = QString::fromStdString(lookup->server().name);
    state.printer = printer;
    if (!Errand::Run(lookup))
        return state;
    state.server = lookup->outcome;
    state.printer = QString::fromStdString(lookup->printer);
    state.stopped = lookup->stopped;
    state.acceptingJobs = lookup->acceptingJobs;
    for (const std::string &reason : lookup->reasons)
        state.reasons << QString::fromStdString(reason);
    state.message = QString::fromStdString(lookup->message);
    if (lookup->paper[0] > 0 && lookup->paper[1] > 0) {
        state.paper = QSizeF(lookup->paper[0], lookup->paper[1]) / 100.0;
        state.margins =
            QMarginsF(lookup->margins[0], lookup->margins[1], lookup->margins[2], lookup->margins[3]) / 100.0;
    }
    return state;
}

JobResult Submit(const QString &printer, const QString &pdfFile, const QString &title)
{
    JobResult result;
    // Opened here, so that the document stays whole for the errand whatever becomes of the file.
    const int document = ::open(QFile::encodeName(pdfFile).constData(), O_RDONLY | O_CLOEXEC);
    if (document < 0) {
        result.answered = true;
        return result;
    }
    const auto job = std::make_shared<Job>(CurrentServer(), printer.toStdString(), document, title.toStdString());
    if (!Errand::Run(job) || job->GaveUp())
        return result;
    result.answered = true;
    result.accepted = job->accepted;
    return result;
}

int ErrandsRunning()
{
    return running;
}

} // namespace PrintSystem
