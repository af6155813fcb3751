#include "components/TEmbeddedWB.h"

#include <QDir>

TEmbeddedWB::TEmbeddedWB(QWidget *parent) : QWebEngineView(parent) { }

QUrl TEmbeddedWB::urlForAddress(const QString &address)
{
    if (QDir::isAbsolutePath(address) && !address.contains(u"://"))
        return QUrl::fromLocalFile(QDir::fromNativeSeparators(address));
    return QUrl(address, QUrl::TolerantMode);
}

void TEmbeddedWB::Navigate(const QString &address)
{
    load(urlForAddress(address));
}
