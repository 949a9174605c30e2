/*
 * Keeps entries in a flat list, compared by hash first and by key second, and asks the parent for
 * what the list lacks. Find takes the hash ready-made, so one computation serves the whole chain
 * of parents.
 */
#include "core/dictionary.h"

namespace kestrune {

const Dictionary::Entry* Dictionary::Find(std::string_view key, std::size_t hash) const {
  for (const Entry& entry : entries_) {
    if (entry.hash == hash && entry.key == key) return &entry;
  }
  return parent_ ? parent_->Find(key, hash) : nullptr;
}

const Value& Dictionary::Get(std::string_view key) const {
  // Get returns a reference, so a missing key needs a value that outlives the call.
  static const Value absent;
  const Entry* entry = Find(key, Hash(key));
  return entry ? entry->value : absent;
}

void Dictionary::Put(std::string_view key, Value value, Kind kind) {
  const std::size_t hash = Hash(key);
  // Replaces this dictionary's own entries, not the parent's: a key set here hides the parent's
  // value without changing it.
  for (Entry& entry : entries_) {
    if (entry.hash != hash || entry.key != key) continue;
    entry.value = std::move(value);
    entry.kind = kind;
    return;
  }
  if (entries_.empty()) entries_.reserve(16);
  // Growth may move the entries, so a pointer from Find must not be kept across a Put.
  entries_.push_back({hash, std::string(key), std::move(value), kind});
}

}  // namespace kestrune
