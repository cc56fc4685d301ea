#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace testing
{

// The control under `window` whose object name is `name`. A missing control ends the test
// program at once, naming what was looked for, instead of crashing on a null pointer later.
template <class T> T *child(const QObject *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no %s named \"%s\" under \"%s\"", T::staticMetaObject.className(), qPrintable(name),
               qPrintable(window->objectName()));
    return found;
}

} // namespace testing
