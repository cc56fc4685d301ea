/*
 * Runs the digest rounds on a worker thread, one at a time, begun by start() and then by the
 * hourly timer. The running flag keeps a new round from starting over an old one, and the stop
 * flag lets the destructor cut a round short before it joins the thread.
 */
#include "backoffice/core/logic/sales_digest_packer.h"
#include "common/sales_digest/sales_digest.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"

#include <QDate>
#include <QDebug>

SalesDigestPacker::SalesDigestPacker(const QString &path, const db::Cipher &cipher, QObject *parent)
    : QObject(parent), m_path(path), m_cipher(cipher)
{
    m_timer.setInterval(60 * 60 * 1000);
    connect(&m_timer, &QTimer::timeout, this, &SalesDigestPacker::beginRound);
}

SalesDigestPacker::~SalesDigestPacker()
{
    m_stop = true;
    if (m_round.joinable())
        m_round.join();
}

void SalesDigestPacker::start()
{
    m_timer.start();
    beginRound();
}

void SalesDigestPacker::waitForRound()
{
    if (m_round.joinable())
        m_round.join();
}

void SalesDigestPacker::beginRound()
{
    if (m_running)
        return;
    // A finished thread stays joinable until it is joined, and assigning a new one over it would
    // end the program.
    if (m_round.joinable())
        m_round.join();
    m_running = true;
    // Taken once, so a round that runs past midnight keeps its date.
    const QDate today = sys::Clock::today();
    m_round = std::thread([this, today] {
        try {
            db::Connection connection(m_path, m_cipher);
            m_packed += shop::refreshSalesDigest(connection, today, [this] { return !m_stop; });
            // Once per program: the current year read as the first report will read it.
            if (!m_warmed && !m_stop) {
                shop::warmSalesDigest(connection, today, [this] { return !m_stop; });
                m_warmed = !m_stop;
            }
        } catch (const std::exception &e) {
            qWarning("sales digest: %s", e.what());
        }
        // Also reached after a caught failure; otherwise no later round could start.
        m_running = false;
    });
}
