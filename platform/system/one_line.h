#pragma once
// Text made to fit one line of a log or of standard error, and such a line
// written out.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <cstdio>

// `text` with each run of line breaks, and the blanks around it, made one blank.
inline QString OneLine(QString text) {
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return text.replace(breaks, QStringLiteral(" "));
}

// Writes `line` and a line break to `out` in the local encoding, at once.
inline void WriteLine(std::FILE* out, const QString& line) {
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    std::fflush(out);
}
