#pragma once

#include <QByteArray>
#include <QString>

// A later `trb [MACRO-FILE]` hands its macro (or nothing) to the TRB that
// runs for the user and ends: a QUEUE request on the command channel.
namespace HandOver {

enum class Result {
    Acknowledged,
    // Nothing of ours listens there: the instance has ended.
    NobodyListening,
    // Connected, but no answer in time: the macro may still be played.
    NoAnswer,
    // The path holds a line end, which a request cannot carry; nothing was sent.
    Unsendable,
    // The running TRB answered that it cannot play it; the message says why.
    Refused,
    // Nothing to hand over, and the running TRB is trb --service, which has
    // no window to show.
    ServiceRunning,
};

struct Outcome
{
    Result result = Result::NobodyListening;
    QString message;
};

// Sends the macro the argument names, made absolute against workingFolder,
// to the instance listening on serverName and waits for its answer.
Outcome toRunning(const QString &serverName, const QByteArray &argument, const QByteArray &workingFolder,
                  int timeoutMs);

} // namespace HandOver
