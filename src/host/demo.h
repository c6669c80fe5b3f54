#pragma once
// The demo database: a small, believable liquor maker and distributor, deterministic, so that
// every report prints something worth looking at; `scale` multiplies the data for load tests.
#include <string>

namespace dara::host {

// Creates the schema at `url` (when missing) and replaces the demo rows.
void create_demo_database(const std::string& url, int scale);

// What the host reads of a user and a company for the run's context.
struct UserProfile {
  std::string name;   // shown in report headings; empty when the user has no profile
  std::string group;  // for control security
  bool known = false;  // the user has a row in the users' table
};
UserProfile read_user_profile(const std::string& user);
std::string read_company_name(const std::string& company);

}  // namespace dara::host
