// One running copy per user and application folder.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace seqdock
{

class SingleInstance
{
public:
    /// Takes the lock for appDir; held until the object is destroyed. Touches nothing in the
    /// application folder.
    explicit SingleInstance(const QString &appDir);
    ~SingleInstance();
    /// False when another copy holds the lock.
    bool isFirst() const { return m_first; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};

} // namespace seqdock
