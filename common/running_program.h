#pragma once
#include <QString>

namespace shop
{

// Which running program holds something in the database (a document number its window shows,
// see docno.h), told well enough that another program on the same computer can see whether
// the holder still runs: a process id alone may be given to another process once the holder
// has stopped, so its start is kept too (the boot of the computer and the moment of that boot
// the process started at).
struct ProgramIdentity {
    QString host;    // the computer's name
    qint64 pid = 0;  // the process id
    QString started; // "<boot id>/<start time in clock ticks since boot>"; empty when unknown
    QString program; // the program's name (POS, tillfront)
};

// This program.
ProgramIdentity thisProgram();

// The start of process `pid` as ProgramIdentity::started gives it; empty when no such process
// runs (or the system does not tell).
QString processStart(qint64 pid);

enum class Liveness {
    Running, // the holder runs
    Gone,    // it has stopped (killed, crashed, or the computer was restarted since)
    Unknown, // it cannot be told from here (another computer, or no start recorded)
};

// Whether the holder still runs, seen from this program.
Liveness livenessOf(const ProgramIdentity &holder);

} // namespace shop
