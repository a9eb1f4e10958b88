// A user without root's privileges, for what root is never refused (file
// permissions) and what only another user sees (a process that cannot be
// dumped or traced).
#pragma once

#include <optional>
#include <string>

namespace testing_support {

struct PlainUser {
    int uid = -1;
    int gid = -1;
};

// The test's own user when it is not root; as root "quivera-test", made
// (useradd) when missing. Nothing when there is none, and why says so.
std::optional<PlainUser> find_plain_user(std::string& why);

// Whether the user can reach and run the program under test: every folder
// on the way must let it through.
bool can_run_program(const PlainUser& user);

// Hands the folder and what it holds to the user.
void give_to(const PlainUser& user, const std::string& folder);

} // namespace testing_support
