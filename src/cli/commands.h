#pragma once

// The commands of zentu-cli, one unit each, and what they share.

#include "arguments.h"
#include "cli.h"

#include <QString>

namespace Cli {

// Writes text as UTF-8.
void print(QIODevice *device, const QString &text);

// The usage message with the synopsis on the error stream; returns 2.
int usageError(const Io &io, const QString &message);

// The synopsis and the help text.
QString usageText();
QString helpText();

// The levels the critical z table has, as the options take them.
bool isLevel(const QString &text);

// ki, kd1p, kd2p, rci.
int runAnalysis(const Arguments &args, const Io &io);
// norm.
int runNorm(const Arguments &args, const Io &io);
// stapel.
int runBatch(const Arguments &args, const Io &io);

} // namespace Cli
