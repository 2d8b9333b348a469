/*
 * Replaces a file's contents as a whole: the bytes go to a locked temporary beside the target, are
 * synced, the temporary is renamed over the target, and then the folder is synced so the rename
 * lasts through a crash. Open, write, fsync, close, rename and unlink go through the
 * fileWriteCalls table, which SetFileWriteCalls can swap; stat, access and fchmod are called
 * directly. Paths arrive in Windows form and are mapped through LocalPath. Temporaries left behind
 * by killed runs are found by a name pattern and removed only when no live process holds their
 * lock.
 */
#include "platform/system/file_write.h"

#include "platform/system/file_write_calls.h"
#include "platform/system/paths.h"
#include "platform/system/temporary_lock.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The message carries the system's text for the errno value.
EFCreateError::EFCreateError(const QString& fileName, int systemError)
    : Exception(QStringLiteral("Cannot create file \"%1\". %2")
                    .arg(fileName, QString::fromLocal8Bit(std::strerror(systemError)))) {}

namespace {

// open takes a variable argument list, so it cannot be converted to the three-argument pointer
// directly; the lambda gives it that fixed signature.
constexpr FileWriteCalls kSystemCalls{
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::write,
    ::fsync,
    ::close,
    ::rename,
    ::unlink,
};

} // namespace

const FileWriteCalls* fileWriteCalls = &kSystemCalls;

void SetFileWriteCalls(const FileWriteCalls* calls) {
    // Passing null restores the real system calls.
    fileWriteCalls = calls ? calls : &kSystemCalls;
}

void WriteWholeFile(const QString& fileName, QByteArrayView bytes) {
    WriteWholeFileLocal(LocalPath(fileName), bytes, fileName);
}

void RemoveLeftoverTemporaries(const QString& folder, QStringView suffix) {
    const QString local = LocalPath(folder);
    // A path that maps to nothing removes nothing, and this is not reported.
    if (!local.isEmpty())
        RemoveLeftoverTemporariesLocal(local, suffix);
}

namespace {

// A temporary is "<name>.<kTemporaryRandomLength letters or digits>.tmp".
bool IsTemporaryName(QStringView name, QStringView suffix) {
    // Example with suffix ".dat" and name "a.dat.Xy12Ab.tmp" (16 characters): randomAt is 16 - 4 -
    // 6 = 6, name[5] is '.', and "a.dat" ends in ".dat". The first test asks for at least one
    // character before the suffix.
    const qsizetype randomAt = name.size() - kTemporaryEnd.size() - kTemporaryRandomLength;
    // "<at least one character><suffix>.<random><end>"
    if (randomAt - 1 <= suffix.size() || !name.endsWith(kTemporaryEnd) ||
        name[randomAt - 1] != u'.' || !name.first(randomAt - 1).endsWith(suffix))
        return false;
    return AreRandomLetters(name.sliced(randomAt, kTemporaryRandomLength));
}

// A new temporary beside `target`, open for writing and locked.
LockedTemporary CreateTemporary(const QByteArray& target, const QString& shownName) {
    const FileWriteCalls& sys = *fileWriteCalls;
    const LockedTemporary temporary =
        CreateLockedTemporary(target + '.', O_WRONLY, 0666, sys.open, sys.close);
    if (temporary.fd < 0)
        throw EFCreateError(shownName, errno);
    return temporary;
}

// The folder that holds `path`, for syncing the rename.
QByteArray FolderOf(const QByteArray& path) {
    // "file" gives ".", "/file" gives "/", and "/a/b" gives "/a".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

bool WriteAll(int fd, QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Each write is capped at 2^30 bytes. A short write moves on by what was written, and
        // EINTR retries the same chunk.
        const size_t chunk = static_cast<size_t>(std::min<qsizetype>(left, qsizetype{1} << 30));
        const ssize_t n = fileWriteCalls->write(fd, p, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

void SyncFolder(const QByteArray& folder, const QString& shownName) {
    const FileWriteCalls& sys = *fileWriteCalls;
    const int fd = sys.open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        throw EFCreateError(shownName, errno);
    // errno is taken before close, which could change it.
    const int failed = sys.fsync(fd) != 0 ? errno : 0;
    sys.close(fd);
    if (failed)
        throw EFCreateError(shownName, failed);
}

} // namespace

void RemoveLeftoverTemporariesLocal(const QString& localFolder, QStringView suffix) {
    const QString pattern = u'*' + suffix.toString() + u'.' +
                            QString(kTemporaryRandomLength, u'?') + kTemporaryEnd.toString();
    RemoveLeftoversIn(
        localFolder, pattern, [suffix](QStringView name) { return IsTemporaryName(name, suffix); },
        false);
}

void WriteWholeFileLocal(const QString& localPath, QByteArrayView bytes, const QString& shownName) {
    // A path that could not be mapped is reported as a missing file.
    if (localPath.isEmpty())
        throw EFCreateError(shownName, ENOENT);
    const FileWriteCalls& sys = *fileWriteCalls;
    const QByteArray target = QFile::encodeName(localPath);

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    // A rename replaces a file whatever its mode, so an existing regular file the user cannot
    // write is refused here, before anything is created.
    if (exists && S_ISREG(old.st_mode) && ::access(target.constData(), W_OK) != 0)
        throw EFCreateError(shownName, errno);

    const LockedTemporary temporary = CreateTemporary(target, shownName);
    // Removed while still open and locked, so that no removal of leftovers
    // takes the name meanwhile.
    auto fail = [&](int error) {
        sys.unlink(temporary.name.constData());
        sys.close(temporary.fd);
        throw EFCreateError(shownName, error);
    };
    // The temporary takes the old file's permission bits, so the replaced file keeps its mode.
    if (exists && S_ISREG(old.st_mode) && ::fchmod(temporary.fd, old.st_mode & 07777) != 0)
        fail(errno);
    // The data is synced before the rename, so after a crash the name never leads to unwritten
    // contents.
    if (!WriteAll(temporary.fd, bytes) || sys.fsync(temporary.fd) != 0)
        fail(errno);
    // Still locked while it is renamed.
    if (sys.rename(temporary.name.constData(), target.constData()) != 0)
        fail(errno);
    // The target has already been replaced here, so a failed close or folder sync reports an error
    // for a file that does hold the new bytes.
    if (sys.close(temporary.fd) != 0 && errno != EINTR)
        throw EFCreateError(shownName, errno);
    SyncFolder(FolderOf(target), shownName);
}
