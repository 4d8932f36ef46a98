/*
 * Shares each process's open loan documents with other running instances of the same user over
 * local sockets, and collects them for a picker. Controllers register themselves in a process-wide
 * list of guarded pointers. serveOpenDocuments listens on a socket named by the process id inside
 * a private folder. Each connection is answered with every live document serialised through its
 * own file format. otherOpenDocuments merges this process's documents (as work copies) with those
 * read back from every other socket in that folder, removing socket files left by processes that
 * no longer exist.
 */
#include "report_windows/open_documents.h"

#include "buf_tamsel.h"
#include "cash_work_copy.h"
#include "classic/calc_controller.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x544d3144; // "TM1D", then a count and the documents
// Waits in milliseconds: a short one to connect to a peer, a longer one for each chunk of its
// answer.
constexpr int kConnectMs = 300;
constexpr int kAnswerMs = 3000;

// Function-local static, so the list exists before any controller registers. QPointer entries turn
// null when their controller is destroyed.
QList<QPointer<TcalcController>>& registered() {
    static QList<QPointer<TcalcController>> list;
    return list;
}

// The environment variable overrides the location; otherwise the platform runtime folder is used,
// or the temp folder when the system gives none.
QString socketFolder() {
    const QString own = qEnvironmentVariable("TAMSEL_RUNTIME_DIR");
    if (!own.isEmpty())
        return own;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime + QStringLiteral("/tamsel-documents");
}

// Documents are served and read only in a folder that is the user's own and closed to
// everyone else: a folder another user made (a shared temporary folder) could hold a
// socket of theirs that serves us a document, or catch ours.
bool privateFolder(const QString& folder) {
    // Requires a real folder, not a symlink, owned by the current user, with no group or other
    // permission bits set.
    const QFileInfo info(folder);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid() &&
           (info.permissions() & others) == 0;
}

// The document as its file holds it; empty when it cannot be written.
QByteArray fileBytes(const TbufTamsel& doc) {
    // The file is written to a private temporary folder and read back. The folder and file are
    // deleted when `dir` goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.tm1"));
    try {
        doc.saveToFile(path.toStdString());
    } catch (const std::exception&) {
        return {};
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void answer(QLocalSocket* socket) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Only controllers still alive are counted, so the count written matches the documents that
    // follow.
    QList<TcalcController*> live;
    for (const QPointer<TcalcController>& c : registered())
        if (c)
            live << c.data();
    out << kMagic << qint32(live.size());
    for (TcalcController* c : live)
        out << QFileInfo(c->filePath()).fileName() << c->isModified() << fileBytes(c->document());
    // disconnectFromServer lets pending bytes finish writing before the socket closes; the
    // disconnected signal then deletes it.
    socket->write(bytes);
    socket->disconnectFromServer();
}

} // namespace

void serveOpenDocuments() {
    static QPointer<QLocalServer> server;
    // The static pointer prevents a second server. If listen fails it is deleted and becomes null,
    // so a later call can try again.
    if (server || QCoreApplication::instance() == nullptr)
        return;
    const QString folder = socketFolder();
    if (!QDir().mkpath(folder))
        return;
    // Narrows the folder to owner-only before checking, because mkpath may have created it with
    // wider rights.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
    if (!privateFolder(folder))
        return;
    server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = folder + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid());
    QLocalServer::removeServer(name); // left by an earlier process of the same id
    if (!server->listen(name)) {
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [] {
        // Answers synchronously, draining every queued connection on each signal.
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            answer(socket);
        }
    });
}

namespace {

// A socket whose process is gone: nothing answers on it again.
bool processGone(const QString& socketName) {
    bool ok = false;
    const qint64 pid = QFileInfo(socketName).fileName().toLongLong(&ok);
    // Signal 0 only probes the process; ESRCH means no such process exists, while any other
    // failure keeps the socket.
    return ok && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

void readInstance(const QString& socketName, std::vector<TOpenDocument>& out) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kConnectMs)) {
        if (processGone(socketName))
            QFile::remove(socketName);
        return;
    }
    QByteArray bytes;
    // Reads until the peer disconnects or stays silent for kAnswerMs, then collects anything left
    // in the buffer.
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(kAnswerMs))
        bytes += socket.readAll();
    bytes += socket.readAll();
    QDataStream in(bytes);
    quint32 magic = 0;
    qint32 count = 0;
    in >> magic >> count;
    if (magic != kMagic)
        return;
    // Stops at the declared count or at the first stream error, so a short or damaged answer
    // yields only the documents read so far.
    for (qint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
        TOpenDocument d;
        QByteArray file;
        in >> d.fileName >> d.modified >> file;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("document.tm1"));
        QFile f(path);
        // Entries whose bytes are empty, because the sender could not save them, are skipped.
        if (in.status() != QDataStream::Ok || file.isEmpty() || !f.open(QIODevice::WriteOnly))
            continue;
        f.write(file);
        f.close();
        auto doc = std::make_unique<TbufTamsel>(nullptr);
        try {
            doc->openFromFile(path.toStdString());
        } catch (const std::exception&) {
            continue;
        }
        d.label = firstLabelLine(*doc);
        d.doc = std::move(doc);
        out.push_back(std::move(d));
    }
}

} // namespace

std::string firstLabelLine(const TbufTamsel& doc) {
    return doc.labelLines().empty() ? std::string() : doc.labelLines().front();
}

void registerOpenDocument(TcalcController& c) {
    // Drops entries whose controllers are gone before adding the new one.
    registered().removeAll(nullptr);
    registered().append(&c);
}

std::vector<TOpenDocument> otherOpenDocuments(const TcalcController* self) {
    std::vector<TOpenDocument> out;
    for (const QPointer<TcalcController>& c : registered()) {
        if (!c || c == self)
            continue;
        // Documents from this process are handed over as work copies, not as the live document.
        out.push_back({QFileInfo(c->filePath()).fileName(), c->isModified(),
                       firstLabelLine(c->document()),
                       std::make_unique<TCashWorkCopy>(c->document())});
    }
    const QString own = QString::number(QCoreApplication::applicationPid());
    // When the folder fails the ownership and permission check, only this process's documents are
    // returned.
    if (!privateFolder(socketFolder()))
        return out;
    const QDir folder(socketFolder());
    // Sockets are listed as system entries, in name order, and this process's own socket is
    // skipped by its pid.
    for (const QString& name : folder.entryList(QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name != own)
            readInstance(folder.filePath(name), out);
    }
    return out;
}
