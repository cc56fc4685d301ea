#pragma once
#include "platform/db/connection.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <thread>

// Packs the sales lines digest (see common/sales_digest/sales_digest.h) of the days before today on a thread
// of its own, with a connection of its own to the shop file: once at start, then every hour
// (a day is packed once it is past). After the first round it reads the current year's totals
// once (shop::warmSalesDigest()), so that the first report finds them at hand. Each day is packed in a write
// transaction of its own, so a save of either program waits at most for one day. A round that fails is left for the
// next: the lists read the lines of a day without a block meanwhile.
class SalesDigestPacker : public QObject
{
    Q_OBJECT
  public:
    SalesDigestPacker(const QString &path, const db::Cipher &cipher, QObject *parent = nullptr);
    // Stops a round in progress (after the day it is packing) and waits for it.
    ~SalesDigestPacker() override;

    // Begins a round now unless one is running; rounds follow every hour.
    void start();
    // Waits until the round in progress has ended (tests).
    void waitForRound();
    // Days packed since start, over every round.
    int packedDays() const { return m_packed; }

  private:
    void beginRound();
    QString m_path;
    db::Cipher m_cipher;
    QTimer m_timer;
    std::thread m_round;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    bool m_warmed = false; // read by the round's thread only (rounds never overlap)
    std::atomic<int> m_packed{0};
};
