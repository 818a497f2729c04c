#pragma once

#include "calculation.h"

#include <QList>

namespace Calculation {

// One completed run of a session: what was asked, what came out, and its
// number in the result text.
struct Run {
    int number = 0;
    Input input;
    QString title;
    QString block; // CR LF line ends, as the run wrote it
    Figures figures;
};

// The completed runs of one opening of the wizard, in order: the one source
// from which the result window, a report or an export take the figures.
// The result window's text box shows the blocks, and the user may edit that
// text; the runs stay as computed.
class Session
{
public:
    // Runs `input` as number `number` (the caller's counter; nextNumber()
    // for a caller without one); a run that the field checks refuse is
    // returned but not kept.
    Result run(const Input &input, int number);

    const QList<Run> &runs() const { return m_runs; }
    bool isEmpty() const { return m_runs.isEmpty(); }
    // The number the next completed run carries: 1 in a new session.
    int nextNumber() const { return m_runs.isEmpty() ? 1 : m_runs.last().number + 1; }

private:
    QList<Run> m_runs;
};

} // namespace Calculation
