#pragma once
// Keeps a dataset's afterPost (a data module's save at every post) out of the way for a scope:
// the caller posts rows and saves them itself, in one unit with the messages of its own.
#include "platform/db/DataSet.h"
#include <functional>
#include <utility>

namespace zdb {

class WithoutAfterPost {
public:
    explicit WithoutAfterPost(DataSet& ds) : m_ds(ds), m_saved(std::exchange(ds.afterPost, {})) {}
    ~WithoutAfterPost() { m_ds.afterPost = std::move(m_saved); }
    WithoutAfterPost(const WithoutAfterPost&) = delete;
    WithoutAfterPost& operator=(const WithoutAfterPost&) = delete;

private:
    DataSet& m_ds;
    std::function<bool(DataSet&)> m_saved;
};

} // namespace zdb
