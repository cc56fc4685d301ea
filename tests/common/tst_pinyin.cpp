#include "common/pinyin.h"

#include <QtTest>

class TestPinyin : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");

        QTest::newRow("first-level characters") << "笔记本"
                                                << "BJB";
        QTest::newRow("ascii copied") << "A4纸"
                                      << "A4Z";
        QTest::newRow("ascii copied as typed") << "a4纸"
                                               << "a4Z";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("full-width comma dropped") << "笔，本"
                                                  << "BB";
        QTest::newRow("full-width digits dropped") << "１２笔"
                                                   << "B";
        // 亍 is D8A1: zone 56, the first of the second level.
        QTest::newRow("second-level character dropped") << "亍本"
                                                        << "B";
        // 們 is 8283 in GBK (not in GB2312): its first byte is below A0.
        QTest::newRow("GBK-only character copied") << "我們"
                                                   << "W們";
        // 丂 is 8140, the first GBK extension character.
        QTest::newRow("first GBK extension copied") << "丂"
                                                    << "丂";
        // Characters GBK cannot encode at all.
        QTest::newRow("CJK extension A copied") << "㐀本"
                                                << "㐀B";
        QTest::newRow("emoji copied") << "笔😀"
                                      << "B😀";
        // The edges of the table: 啊 (1601) is the first A, 座 (5589) the last Z.
        QTest::newRow("first and last first-level") << "啊座"
                                                    << "AZ";
        QTest::newRow("blanks and punctuation copied") << "A-B 笔"
                                                       << "A-B B";
        QTest::newRow("mixed") << "联想ThinkPad笔记本电脑"
                               << "LXThinkPadBJBDN";
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(GetPinyinInitials(name), code);
    }
};

QTEST_APPLESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
