#pragma once

#include "measure.h"

#include <QString>

#include <functional>

class BareConnection;
class QWidget;
class RawConnection;

// A window opened by `open` (through Window::Load), from the call to its first frame, against the reads
// it ran on the bare side's connection. The reads are recorded in an untimed first run, so both sides
// read the same rows with the same statements.
void WindowLine(const QString &name, const std::function<void()> &open, BareConnection &bare, const Target &target,
                const QString &note = QString(), int runs = 15);

// An action on the shown `window`, to the frame that shows its result, against its reads on the kept
// bare connection `raw` (the window's own connection is open too). `prepare` sets the window up before
// every run and is not timed.
void ActionLine(const QString &name, QWidget *window, const std::function<void()> &action,
                const std::function<void()> &prepare, RawConnection &raw, const Target &target,
                const QString &note = QString(), int runs = 15);

QString ConnectionNote(const BareConnection &bare);
