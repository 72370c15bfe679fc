#include "databases/cataloguenotifier.h"

CatalogueNotifier::CatalogueNotifier(QObject *parent) : QObject(parent) {}

void CatalogueNotifier::notifyChanged()
{
    Q_EMIT changed();
}
