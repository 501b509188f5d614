#pragma once
// Runs a stretch of a test as an ordinary user. Root passes every permission
// check, so where a test is about what a user may not write, root switches
// its effective ids to nobody for that stretch; a test that already runs as
// an ordinary user runs as itself.

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quillrush::test {

constexpr uid_t kTestUser = 65534;   // nobody
constexpr gid_t kTestGroup = 65534;  // nogroup

class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
        if (::geteuid() != 0) return;
        const int count = ::getgroups(0, nullptr);
        groups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
        if (count > 0 && ::getgroups(count, groups_.data()) < 0) throw std::runtime_error("getgroups failed");
        if (::setgroups(0, nullptr) != 0 || ::setegid(kTestGroup) != 0 || ::seteuid(kTestUser) != 0) {
            Restore();
            throw std::runtime_error("cannot switch to the test user");
        }
        switched_ = true;
    }
    ~AsUnprivilegedUser() {
        if (switched_) Restore();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    void Restore() {
        (void)::seteuid(0);
        (void)::setegid(0);
        (void)::setgroups(groups_.size(), groups_.data());
    }
    std::vector<gid_t> groups_;
    bool switched_ = false;
};

// Makes `path` belong to the user that AsUnprivilegedUser runs as (nothing
// to do when the test is not root).
inline void GiveToTestUser(const std::string& path) {
    if (::geteuid() != 0) return;
    if (::lchown(path.c_str(), kTestUser, kTestGroup) != 0) throw std::runtime_error("cannot hand over " + path);
}

}  // namespace quillrush::test
