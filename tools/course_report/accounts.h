#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace course_report {

// A user of the host, as the account database gives it.
struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
  std::string full_name;  // the comment field up to its first comma; empty where not set
  std::string home;
};

// The account database, read once when first asked and then looked up in memory: a class of
// thousands asks for as many owners, and each lookup of the C library reads the database again.
class Accounts {
 public:
  static Accounts& Shared();

  std::optional<Account> ByUid(uid_t uid);
  std::optional<Account> ByName(const std::string& name);
  // The members of the group: the accounts it is the primary group of, and those it lists;
  // nothing when there is no such group.
  std::optional<std::vector<Account>> GroupMembers(const std::string& group);

 private:
  void Load();

  bool loaded_ = false;
  std::vector<Account> all_;
  std::map<uid_t, std::size_t> by_uid_;
  std::map<std::string, std::size_t> by_name_;
};

// The full name in an account's comment field: the text before the first comma.
std::string FullNameOf(const char* comment);

}  // namespace course_report
