#include "tools/course_report/accounts.h"

#include <grp.h>
#include <pwd.h>

#include <set>

namespace course_report {
namespace {

Account FromEntry(const passwd& entry) {
  return {entry.pw_name, entry.pw_uid, entry.pw_gid, FullNameOf(entry.pw_gecos),
          entry.pw_dir != nullptr ? entry.pw_dir : ""};
}

}  // namespace

std::string FullNameOf(const char* comment) {
  if (comment == nullptr) return "";
  std::string text = comment;
  return text.substr(0, text.find(','));
}

Accounts& Accounts::Shared() {
  static Accounts accounts;
  return accounts;
}

void Accounts::Load() {
  if (loaded_) return;
  loaded_ = true;
  ::setpwent();
  while (const passwd* entry = ::getpwent()) {
    // The first entry of a name or number counts, as the C library's own lookups take it.
    by_uid_.emplace(entry->pw_uid, all_.size());
    by_name_.emplace(entry->pw_name, all_.size());
    all_.push_back(FromEntry(*entry));
  }
  ::endpwent();
}

std::optional<Account> Accounts::ByUid(uid_t uid) {
  Load();
  const auto found = by_uid_.find(uid);
  if (found != by_uid_.end()) return all_[found->second];
  // A database that cannot be listed (a directory service) still answers a lookup.
  passwd entry;
  passwd* result = nullptr;
  char buffer[16384];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &result) != 0 || result == nullptr)
    return std::nullopt;
  return FromEntry(entry);
}

std::optional<Account> Accounts::ByName(const std::string& name) {
  Load();
  const auto found = by_name_.find(name);
  if (found != by_name_.end()) return all_[found->second];
  passwd entry;
  passwd* result = nullptr;
  char buffer[16384];
  if (::getpwnam_r(name.c_str(), &entry, buffer, sizeof buffer, &result) != 0 || result == nullptr)
    return std::nullopt;
  return FromEntry(entry);
}

std::optional<std::vector<Account>> Accounts::GroupMembers(const std::string& name) {
  struct group entry;
  struct group* result = nullptr;
  std::vector<char> buffer(1 << 20);
  if (::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
      result == nullptr)
    return std::nullopt;
  Load();
  std::vector<Account> members;
  std::set<std::string> named;
  for (const Account& account : all_) {
    if (account.gid == entry.gr_gid && named.insert(account.name).second)
      members.push_back(account);
  }
  for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (!named.insert(*member).second) continue;
    if (std::optional<Account> account = ByName(*member)) members.push_back(*account);
  }
  return members;
}

}  // namespace course_report
