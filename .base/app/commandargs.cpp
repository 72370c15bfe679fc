/*
 * Cuts a command line into arguments in one pass with a three-state scanner; whatever argument is
 * still open when the text ends is closed there.
 */
#include "app/commandargs.h"

namespace seqdock
{

QStringList splitCommandArgs(QStringView text, int limit)
{
    enum class State { Between, Plain, Quoted };
    QStringList args;
    State state = State::Between;
    QString current;
    int counted = 0;
    auto close = [&] {
        // Arguments past the limit are still scanned, so quotes and blanks keep their meaning, but
        // are dropped here.
        if (counted <= limit)
            args.append(current);
        current.clear();
    };
    for (QChar c : text) {
        switch (state) {
        case State::Between:
            if (c == u' ')
                break;
            ++counted;
            current.append(c);
            // A quote opens a quoted argument only as its first character: x"y z" splits into x"y
            // and z".
            state = c == u'"' ? State::Quoted : State::Plain;
            break;
        case State::Plain:
            if (c == u' ') {
                close();
                state = State::Between;
            } else {
                current.append(c);
            }
            break;
        case State::Quoted:
            current.append(c);
            if (c == u'"') {
                close();
                state = State::Between;
            }
            break;
        }
    }
    if (state != State::Between)
        close();
    return args;
}

QString removeQuotes(QString argument)
{
    argument.remove(u'"');
    return argument;
}

} // namespace seqdock
