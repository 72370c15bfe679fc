// Building result values and the names the history keeps for their kinds.
#include "search/searchresult.h"

#include <array>
#include <utility>

namespace seqdock::search
{

namespace
{

// Written into the history file: never change a name once written, add new ones.
constexpr std::array<std::pair<ResultKind, const char *>, 3> kKindNames{{
    {ResultKind::BlastHits, "blast"},
    {ResultKind::HmmDomains, "hmm"},
    {ResultKind::Batch, "batch"},
}};

} // namespace

SearchResult SearchResult::blastHits(const QString &page, const QString &json)
{
    return {ResultKind::BlastHits, page, json, QString()};
}

SearchResult SearchResult::hmmDomains(const QString &page, const QString &table,
                                      const QString &database)
{
    // A bare name is a database in data/db/, as the HMM dialog lists them.
    const bool bare = !database.isEmpty() && !database.contains(QLatin1Char('/'));
    return {ResultKind::HmmDomains, page, table,
            bare ? QStringLiteral("data/db/") + database : database};
}

SearchResult SearchResult::batch(const QString &list)
{
    return {ResultKind::Batch, list, list, QString()};
}

QString kindName(ResultKind kind)
{
    for (const auto &[k, name] : kKindNames) {
        if (k == kind)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<ResultKind> kindNamed(const QString &name)
{
    for (const auto &[kind, known] : kKindNames) {
        if (name == QLatin1String(known))
            return kind;
    }
    return std::nullopt;
}

} // namespace seqdock::search
