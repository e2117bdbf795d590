#pragma once

#include <QtGlobal>
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// For its lifetime this process acts as another user (by default nobody, in no further group),
// as far as files are concerned; only root can, and anyone else stays who they are.
class AsUser {
  public:
    explicit AsUser(uid_t uid = 65534, gid_t gid = 65534, const std::vector<gid_t> &groups = {})
    {
        if (geteuid() != 0) return;
        saved_.resize(getgroups(0, nullptr));
        getgroups(int(saved_.size()), saved_.data());
        switched_ = setgroups(groups.size(), groups.data()) == 0 && setegid(gid) == 0 && seteuid(uid) == 0;
        if (!switched_) back();
    }
    ~AsUser()
    {
        if (switched_) back();
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;

    bool switched() const { return switched_; }

  private:
    void back()
    {
        if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(saved_.size(), saved_.data()) != 0)
            qFatal("cannot return to root");
    }

    std::vector<gid_t> saved_;
    bool switched_ = false;
};
