// Finds a named child widget of a window under test; a missing one ends the test program,
// since every step after it would only fail on a null pointer.
#pragma once

#include <QObject>
#include <QString>

namespace seqdock
{

template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

template <typename T> T *child(QObject &parent, const char *name)
{
    return child<T>(&parent, name);
}

} // namespace seqdock
