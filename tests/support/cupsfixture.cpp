/*
 * Runs a private cupsd and drives it through libcups and the command-line tools. The constructor
 * calls Start, which lays out the folders, writes the configuration, points CUPS_SERVER at the
 * socket and polls until the server takes a connection; a failure is left in m_error, not thrown.
 * AddQueue then makes queues through Admin, while Jobs, WaitUntilDone and Output follow what was
 * printed. CUPS_SERVER belongs to the whole process, so with two fixtures alive libcups talks to
 * the one made last.
 */
#include "support/cupsfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>

#include <algorithm>

namespace {

const QString DriverPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// A backend that reports the printer out of paper and stops the queue (CUPS_BACKEND_STOP).
const QString FailingBackend = QStringLiteral("qstfail");

QString Tool(const QString &name)
{
    // The folders are given because an ordinary user's PATH often lacks the sbin ones. The result
    // is empty when the tool is in none of them.
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/usr/local/sbin")});
}

bool Write(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

} // namespace

CupsFixture::CupsFixture()
{
    // qgetenv gives an empty value both for an unset and for an empty variable, so the flag is
    // what tells the destructor whether to restore or to unset.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    if (!Start())
        m_error += QStringLiteral("\n") + Log();
}

CupsFixture::~CupsFixture()
{
    // A stopped process keeps the termination signal pending.
    (void)Resume();
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        // The server gets ten seconds to end by itself before it is killed. The wait after that
        // lets the process go before the members, and with them the temporary folder, are
        // destroyed.
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
    // Makes libcups drop the server name it holds and look it up again, so this has to follow the
    // change of the environment.
    cupsSetServer(nullptr);
}

bool CupsFixture::Start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString cupsd = Tool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || !QFile::exists(DriverPpd)) {
        m_error = QStringLiteral("cupsd or the cups-pdf driver is missing: run scripts/install-deps.sh");
        return false;
    }
    const QString root = m_dir.path();
    // Run as root, cupsd starts its filters as lp, which must reach the spool inside this folder.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // mkpath creates parents as well, so "bin/backend" also makes the "bin" folder that the links
    // below are placed in.
    for (const char *folder : {"spool", "cache", "run", "log", "out", "driver", "bin/backend"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    // The system's filters and helpers, and a backend of our own that fails as a printer out of paper does.
    for (const char *part : {"filter", "daemon", "cgi-bin", "monitor", "notifier", "driver"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(part),
                    root + QStringLiteral("/bin/") + QLatin1String(part));
    const QString failing = root + QStringLiteral("/bin/backend/") + FailingBackend;
    // Called without arguments, a backend is being asked to list its devices, and this one lists
    // none. For a job it first reads all its input, so that the filter before it does not fail on
    // a broken pipe, and then reports the state on stderr, where cupsd picks up STATE and ERROR
    // lines.
    if (!Write(failing, QStringLiteral("#!/bin/sh\n"
                                       "[ $# -eq 0 ] && exit 0\n"
                                       "cat > /dev/null\n"
                                       "echo 'STATE: +media-empty-error' >&2\n"
                                       "echo 'ERROR: Out of paper' >&2\n"
                                       "exit 4\n")) ||
        !QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther)) {
        m_error = QStringLiteral("cannot write the failing backend");
        return false;
    }

    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/run\n"
                                         "DataDir /usr/share/cups\n"
                                         "ServerBin %1/bin\n"
                                         "Printcap %1/printcap\n"
                                         "DocumentRoot /usr/share/cups/doc-root\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "FileDevice Yes\n"
                                         "SystemGroup root\n")
                              .arg(root);
    // Everyone on this socket may do everything, and see every job's name.
    const QString config = QStringLiteral("Listen %1\n"
                                          "Browsing Off\n"
                                          "LogLevel info\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n"
                                          "  JobPrivateAccess all\n  JobPrivateValues none\n"
                                          "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                          "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
                                          "</Policy>\n")
                               .arg(Socket());
    if (!Write(m_dir.filePath(QStringLiteral("cups-files.conf")), files) ||
        !Write(m_dir.filePath(QStringLiteral("cupsd.conf")), config)) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }

    // Set before the first libcups call below, so that the calls of this process, such as those in
    // Jobs, reach this server.
    qputenv("CUPS_SERVER", Socket().toUtf8());
    // The user's own choice of printer would win over the server's default.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    cupsSetServer(nullptr);

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // A test that dies takes its server with it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With -f cupsd stays in the foreground, so the process QProcess knows is the server itself.
    // If it went to the background, the state checks, terminate and the signals of Freeze and
    // Resume would miss it.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                          QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    // A started process does not yet listen on its socket, so a connection is tried about every 50
    // ms for up to 20 seconds, and given up early if cupsd ends, for instance over a configuration
    // error.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_cupsd.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("cupsd stopped: ") + QString::fromUtf8(m_cupsd.readAll());
            return false;
        }
        // A server name that begins with a slash is taken as the path of a local socket. The
        // attempt itself may last 500 ms.
        if (http_t *http = httpConnect2(Socket().toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC,
                                        HTTP_ENCRYPTION_IF_REQUESTED, 1, 500, nullptr)) {
            httpClose(http);
            return true;
        }
        // Unlike a plain sleep, qWait runs the event loop, through which QProcess notices that the
        // server has ended.
        QTest::qWait(50);
    }
    m_error = QStringLiteral("cupsd does not answer on ") + Socket();
    return false;
}

bool CupsFixture::Admin(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Tool(tool), arguments);
    // A tool that cannot be started also ends up here, because waitForFinished then returns false.
    // Its output, stderr included, goes into m_error; a success leaves an earlier error standing.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                  QString::fromUtf8(process.readAll());
        return false;
    }
    return true;
}

bool CupsFixture::AddQueue(const QString &name, const QString &paper)
{
    QFile source(DriverPpd);
    if (!source.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read ") + DriverPpd;
        return false;
    }
    QStringList lines = QString::fromLatin1(source.readAll()).split(QLatin1Char('\n'));
    // The printable area of a real printer in place of the driver's whole sheet.
    const QRegularExpression area(QStringLiteral("^\\*ImageableArea ([^:]+): \"0 0 ([\\d.]+) ([\\d.]+)\""));
    for (QString &line : lines) {
        const QRegularExpressionMatch m = area.match(line);
        if (m.hasMatch())
            line = QStringLiteral("*ImageableArea %1: \"%2 %3 %4 %5\"")
                       .arg(m.captured(1))
                       .arg(MarginLeft)
                       .arg(MarginBottom)
                       .arg(m.captured(2).toDouble() - MarginRight)
                       .arg(m.captured(3).toDouble() - MarginTop);
    }
    // The job goes to the device as the program sent it (gziptoany copies what is not compressed).
    const qsizetype model = lines.indexOf(QRegularExpression(QStringLiteral("^\\*ModelName:.*")));
    lines.insert(model + 1, QStringLiteral("*cupsFilter2: \"application/pdf application/pdf 0 gziptoany\""));
    const QString ppd = m_dir.filePath(QStringLiteral("driver/%1.ppd").arg(name));
    if (!Write(ppd, lines.join(QLatin1Char('\n'))))
        return false;
    // Output builds the same path from the queue's name, so the two must change together.
    const QString device = QStringLiteral("file://") + m_dir.filePath(QStringLiteral("out/%1.pdf").arg(name));
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
    // it lpadmin would take it as a request for encryption.
    if (!Admin(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device, QStringLiteral("-P"),
                ppd, QStringLiteral("-o"), QStringLiteral("PageSize=") + paper}))
        return false;
    m_queues << name;
    // The new name is already in the list, so a size of 1 means the first queue, and only then is
    // lpadmin run again to set the default.
    return m_queues.size() > 1 || Admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

bool CupsFixture::RunOutOfPaper(const QString &queue)
{
    // Only the device changes; the queue keeps its PPD. cupsd takes the scheme of the address as
    // the name of the backend to run, here the script that Start wrote.
    return Admin(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), queue, QStringLiteral("-v"), FailingBackend + QStringLiteral(":/")});
}

bool CupsFixture::Freeze()
{
    // The state is checked first because processId is 0 without a running process, and kill with 0
    // would stop the test's own process group.
    if (m_cupsd.state() != QProcess::Running || ::kill(pid_t(m_cupsd.processId()), SIGSTOP) != 0)
        return false;
    m_frozen = true;
    return true;
}

bool CupsFixture::Resume()
{
    // Without a Freeze before it this does nothing and succeeds, so the destructor can call it in
    // any state.
    if (!m_frozen)
        return true;
    m_frozen = false;
    return ::kill(pid_t(m_cupsd.processId()), SIGCONT) == 0;
}

QList<CupsFixture::Job> CupsFixture::Jobs(const QString &queue) const
{
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users, not just one's own. On an error the count is negative,
    // the loop does not run and the list comes back empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<Job> list;
    for (int i = 0; i < count; ++i)
        list.append({jobs[i].id, QString::fromUtf8(jobs[i].title), int(jobs[i].state)});
    cupsFreeJobs(count, jobs);
    // Job ids grow as jobs are made, so sorting by id puts the oldest first.
    std::sort(list.begin(), list.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return list;
}

bool CupsFixture::WaitUntilDone(const QString &queue) const
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const QList<Job> jobs = Jobs(queue);
        // The states are ordered numbers: pending 3, held 4 and processing 5 keep the wait going,
        // while stopped 6, canceled 7, aborted 8 and completed 9 end it. A queue without jobs
        // counts as done at once, so the job must be sent before this is called.
        if (std::none_of(jobs.cbegin(), jobs.cend(), [](const Job &j) { return j.state < IPP_JSTATE_STOPPED; }))
            return true;
        QTest::qWait(100);
    }
    return false;
}

QString CupsFixture::Output(const QString &queue) const
{
    return m_dir.filePath(QStringLiteral("out/%1.pdf").arg(queue));
}

QString CupsFixture::Log() const
{
    QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
