/*
 * Relays each call as a signal that carries no details.
 */
#include "databases/cataloguenotifier.h"

namespace seqdock
{

CatalogueNotifier::CatalogueNotifier(QObject *parent) : QObject(parent) {}

void CatalogueNotifier::notifyChanged()
{
    Q_EMIT changed();
}

} // namespace seqdock
