#include "platform/db/Savepoint.h"
#include "platform/db/Database.h"

namespace zdb {

int Savepoint::s_seq = 0;

Savepoint::Savepoint(Transaction& tr) : m_tr(tr), m_name(QString("ZSP_%1").arg(++s_seq))
{
    m_tr.savepoint(m_name);
}

Savepoint::~Savepoint()
{
    if (m_done) return;
    // A lost attachment cannot roll back; the engine drops the work with it.
    try { m_tr.rollbackToSavepoint(m_name); } catch (...) {}
}

void Savepoint::release()
{
    if (m_done) return;
    m_tr.releaseSavepoint(m_name);
    m_done = true;
}

void Savepoint::commit()
{
    release();
    try {
        m_tr.commitRetaining();
    } catch (...) {
        // The commit can fail after every statement went through (a table to drop that another
        // attachment uses): nothing of the unit may stay behind for a later commit.
        try { m_tr.rollbackRetaining(); } catch (...) {}
        throw;
    }
}

} // namespace zdb
