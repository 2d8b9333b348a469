/*
 * Reports on a scheduled upload run through one line of output at a time: progress lines no closer
 * than ten seconds apart, a closing summary, and an exit status. TScheduledRun keeps the latest
 * counts, the stamp and the time of the last line written. Its output and clock can be passed in,
 * and fall back to standard output and a steady clock. UploadStarted restarts the timer,
 * ArticleDone may write a line, and Stamped records the stamp that ExitStatus and the summary
 * read. TAfterHandler queues an action on its window's event loop when it is destroyed.
 */
#include "forms/scheduled_run.h"

#include "platform/system/command_line.h"
#include "platform/system/one_line.h"
#include "platform/ui/form.h"

#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// Ten seconds at least between two progress lines.
constexpr qint64 kProgressEveryMs = 10000;

void StandardOutputLine(const QString& line) {
    WriteLine(stdout, line);
}

// A steady clock is used because only differences are taken, so a change of the wall clock cannot
// make a progress line come early or never.
qint64 SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

QString UploadProgressLine(const TUploadCounts& counts) {
    return QStringLiteral("Subiendo artículos: %1 de %2...").arg(counts.done).arg(counts.read);
}

QString UploadSummaryLine(const TUploadCounts& counts, const QString& company,
                          const QString& stamp) {
    // An empty stamp gives the unstamped wording.
    const QString stampPart =
        stamp.isEmpty() ? QStringLiteral("compañía %1 sin sellar").arg(company)
                        : QStringLiteral("compañía %1 sellada con %2").arg(company, stamp);
    return QStringLiteral("Artículos leídos: %1; subidos: %2; rechazados: %3; imágenes escritas: "
                          "%4; %5")
        .arg(counts.read)
        .arg(counts.Written())
        .arg(counts.refused)
        .arg(counts.photos)
        .arg(stampPart);
}

// True only when parameters 10, 11 and 12 are all non-empty.
bool TScheduledRun::Requested() {
    return !ParamStr(10).isEmpty() && !ParamStr(11).isEmpty() && !ParamStr(12).isEmpty();
}

// An empty output or clock is replaced by the default. lastLine_ starts at construction, so the
// first progress line comes no sooner than ten seconds later.
TScheduledRun::TScheduledRun(const QString& company, Output output, Clock clock)
    : company_(company), output_(output ? std::move(output) : StandardOutputLine),
      clock_(clock ? std::move(clock) : SteadyMilliseconds) {
    lastLine_ = clock_();
}

void TScheduledRun::UploadStarted(const TUploadCounts& counts) {
    counts_ = counts;
    lastLine_ = clock_();
}

void TScheduledRun::ArticleDone(const TUploadCounts& counts) {
    counts_ = counts;
    // The counts are stored even when no line is written, so Summary always sees the latest.
    // Example: with lastLine_ at 1000, a call at 10999 gives 9999 < 10000 and writes nothing; a
    // call at 11000 writes a line and moves lastLine_ to 11000.
    const qint64 now = clock_();
    if (now - lastLine_ < kProgressEveryMs)
        return;
    lastLine_ = now;
    output_(UploadProgressLine(counts_));
}

void TScheduledRun::Stamped(const QString& date, const QString& time) {
    stamp_ = date + u' ' + time;
}

int TScheduledRun::ExitStatus() const {
    // A run that was never stamped counts as stopped, whatever its counts; a stamped one is told
    // apart only by whether any article was refused.
    if (!IsStamped())
        return kStopped;
    return counts_.refused > 0 ? kCompletedWithRefusals : kCompleted;
}

QString TScheduledRun::Summary() const {
    return UploadSummaryLine(counts_, company_, stamp_);
}

void TScheduledRun::WriteSummary() const {
    output_(Summary());
}

TAfterHandler::TAfterHandler(TForm* window, std::function<void()> action)
    : window_(window), action_(std::move(action)) {}

TAfterHandler::~TAfterHandler() {
    if (!window_)
        return;
    // Queued: the handler returns first, or the exception that ends it
    // reaches the error hook first. Nothing runs once the window is gone.
    QWidget* widget = window_->Widget();
    // The action is copied into the lambda because this handler is destroyed before the lambda
    // runs. A window that is still alive but hidden also skips the action.
    QTimer::singleShot(0, widget, [widget, action = action_] {
        if (widget->isVisible())
            action();
    });
}
