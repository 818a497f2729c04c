// zentu-cli: the calculation run of the desktop program for scripts and for
// checking figures without a display.

#include "cli.h"

#include <QFile>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QFile in, out, err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    return Cli::run(arguments, {&in, &out, &err});
}
