#pragma once
// Values kept for the whole program (measured sizes, laid-out texts, shared by every list),
// freed with the application object: their keys and values may hold its fonts.

#include <QCoreApplication>
#include <QHash>

template <typename Key, typename Value>
QHash<Key, Value>& keptForProgram()
{
    static QHash<Key, Value>* kept = nullptr;
    if (!kept) {
        kept = new QHash<Key, Value>;
        qAddPostRoutine([]() {
            delete kept;
            kept = nullptr;
        });
    }
    return *kept;
}

// The value kept under `key`, else the one `make` gives, kept from then on (all those kept
// are dropped at once beyond `maximum`).
template <typename Key, typename Value, typename Make>
Value keptOrMade(const Key& key, int maximum, Make make)
{
    QHash<Key, Value>& kept = keptForProgram<Key, Value>();
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    if (kept.size() >= maximum)
        kept.clear();
    const Value value = make();
    kept.insert(key, value);
    return value;
}
