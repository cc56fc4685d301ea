#include "backoffice/foundation/navigation.h"
#include "backoffice/foundation/czygl.h"
#include "backoffice/foundation/djcx.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/foundation/main.h"
#include "backoffice/foundation/rights.h"
#include "backoffice/foundation/xtsz.h"
#include "backoffice/foundation/xtwh.h"
#include "backoffice/masterdata/cksz.h"
#include "backoffice/masterdata/ghsgl.h"
#include "backoffice/masterdata/hygl.h"
#include "backoffice/masterdata/khgl.h"
#include "backoffice/masterdata/spgl.h"
#include "backoffice/masterdata/sptj.h"
#include "backoffice/masterdata/ygsz.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QDialog>
#include <QHash>
#include <exception>
#include <functional>

// The windows the buttons open. Wiring a window is one line in the table below (plus its
// #include), e.g.
//     {QStringLiteral("btn15"), window<TForm2>},
//     {QStringLiteral("btn16"), tagged<TForm3, 0>},
//     {QStringLiteral("btn33"), titled<TForm4>(QStringLiteral("供应商统计"))},
// The rights of every button stay in rights.cpp, which the operators window shares.

namespace nav {

namespace {

using Factory = std::function<QDialog *(QWidget *parent)>;

template <class W> QDialog *window(QWidget *parent) { return new W(parent); }

template <class W, int tag> QDialog *tagged(QWidget *parent)
{
    auto *w = new W(parent);
    w->Tag = tag;
    return w;
}

template <class W> Factory titled(const QString &caption)
{
    return [caption](QWidget *parent) -> QDialog * {
        auto *w = new W(parent);
        w->setWindowTitle(caption);
        return w;
    };
}

const QHash<QString, Factory> &openers()
{
    static const QHash<QString, Factory> table = {
        // page 1 采购: btn15 TForm2, btn16 TForm3 (Tag 0), btn17 TForm4, btn18 TForm5, btn19 TForm6
        // page 2 销售: btn20 TForm7, btn21 TForm8, btn22 TForm9 (Tag 0), btn23 TForm10, btn24 TForm11,
        //              btn25 TForm6, btn26 TForm13
        // page 3 库存: btn27 TForm14, btn28 TForm15, btn29 TForm16, btn30 TForm17, btn31 TForm18, btn32 TForm19
        // page 4 统计: btn33 TForm4 (caption "供应商统计"), btn34 TForm21, btn35 TForm22, btn36 TForm23,
        //              btn37 TForm18, btn38 TForm10, btn39 TForm26, btn40 TForm27, btn41 TForm28, btn42 TForm29
        // page 5 日常: btn43 TForm30 ... btn50 TForm37
        // page 6 设置: btn51 TForm38, btn52 TForm39, btn53 TForm40, btn54 TForm41, btn55 TForm47, btn56 TForm42,
        //              btn57 TForm43, btn58 TForm44, btn59 TForm45, btn60 TForm46
        // toolbar:     btn8 TForm49, btn9 TForm29
        {QStringLiteral("btn51"), window<TForm38>},
        {QStringLiteral("btn52"), window<TForm39>},
        {QStringLiteral("btn53"), window<TForm40>},
        {QStringLiteral("btn54"), window<TForm41>},
        {QStringLiteral("btn55"), window<TForm47>},
        {QStringLiteral("btn56"), window<TForm42>},
        {QStringLiteral("btn57"), window<TForm43>},
        {QStringLiteral("btn58"), window<TForm44>},
        {QStringLiteral("btn59"), window<TForm45>},
        {QStringLiteral("btn60"), window<TForm46>},
        {QStringLiteral("btn8"), window<TForm49>},
    };
    return table;
}

QString operatorIdOf(QWidget *mainWindow)
{
    if (auto *main = qobject_cast<TForm1 *>(mainWindow))
        return main->operatorId();
    return shop::operatorId();
}

} // namespace

bool hasWindow(const QString &button) { return openers().contains(button); }

QString notAvailableText(const QString &caption)
{
    return QStringLiteral("“%1”窗口在本版本中尚未提供，暂时无法打开。").arg(caption);
}

void openTask(QWidget *mainWindow, const QString &button)
{
    const rights::Task *task = rights::taskForButton(button);
    const QString caption = task ? task->caption : button;
    try {
        if (task && !rights::allowed(DataModule1->con(), operatorIdOf(mainWindow), task->anyOf)) {
            ui::information(mainWindow, rights::refusalText(caption));
            return;
        }
        const Factory factory = openers().value(button);
        if (!factory) {
            ui::information(mainWindow, notAvailableText(caption));
            return;
        }
        ui::showModal(factory(mainWindow));
    } catch (const db::Error &e) {
        ui::error(mainWindow, e.message());
    } catch (const std::exception &e) {
        ui::error(mainWindow, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace nav
