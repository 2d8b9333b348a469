/*
 * Creates temporary files that only the owner can read (mode 0600) and that have no name in the
 * folder. Where O_TMPFILE works, the file is created without a name; otherwise a locked file
 * "<prefix>.<pid>.<random>.tmp" is created and unlinked at once. The removal of leftovers finds
 * named ones that a killed run left before the unlink, and touches only this user's.
 */
#include "platform/system/private_temporary.h"

#include "platform/system/temporary_lock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// "<prefix>.<pid>.<random><end>"
bool IsTemporaryName(QStringView name, QStringView prefix) {
    if (!name.startsWith(prefix) || !name.endsWith(kTemporaryEnd))
        return false;
    const QStringView middle =
        name.sliced(prefix.size(), name.size() - prefix.size() - kTemporaryEnd.size());
    // ".<pid>.<random>"
    const qsizetype dot = middle.lastIndexOf(u'.');
    // Example: middle ".123.Ab3dEf" has its last dot at 4. It starts with '.', dot >= 2 asks for
    // at least one pid character, and 11 - 4 - 1 = 6 random characters remain.
    if (!middle.startsWith(u'.') || dot < 2 || middle.size() - dot - 1 != kTemporaryRandomLength)
        return false;
    bool number = false;
    // The pid part must parse as a positive number.
    const uint pid = middle.sliced(1, dot - 1).toUInt(&number);
    return number && pid > 0 && AreRandomLetters(middle.sliced(dot + 1));
}

int CreateNamed(const QByteArray& folder, QStringView prefix) {
    const QByteArray start = folder + '/' + QFile::encodeName(prefix.toString()) + '.' +
                             QByteArray::number(::getpid()) + '.';
    const LockedTemporary temporary = CreateLockedTemporary(
        start, O_RDWR, 0600,
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::close);
    // The descriptor is returned either when creation failed (-1, with errno set) or when the
    // unlink left the file without a name. Otherwise the file is closed and the unlink's errno is
    // kept for the caller.
    if (temporary.fd < 0 || ::unlink(temporary.name.constData()) == 0)
        return temporary.fd;
    const int error = errno;
    ::close(temporary.fd);
    errno = error;
    return -1;
}

} // namespace

int CreatePrivateTemporary(const QString& folder, QStringView prefix, bool unnamed) {
    const QByteArray path = QFile::encodeName(folder);
#ifdef O_TMPFILE
    if (unnamed) {
        // O_EXCL: it can never be given a name afterwards.
        const int fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
        // The named form is used only when errno says the file system or kernel does not support
        // O_TMPFILE; any other failure is returned as it is.
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
#else
    (void)unnamed;
#endif
    return CreateNamed(path, prefix);
}

void RemoveLeftoverPrivateTemporaries(const QString& folder, QStringView prefix) {
    // Only this user's: the folder may be shared with others.
    RemoveLeftoversIn(
        folder, prefix.toString() + QStringLiteral(".*") + kTemporaryEnd.toString(),
        [prefix](QStringView name) { return IsTemporaryName(name, prefix); }, true);
}
