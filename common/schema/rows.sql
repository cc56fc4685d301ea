-- Rows a new shop database holds.

-- Backup settings: read and updated with id 1; no automatic backup.
INSERT INTO bf (id, zdbf, sj, lj) VALUES (1, 0, 0, '');

-- System parameters: read as the first row, updated without a condition.
INSERT INTO xtcs (cgdj, xjyh, xgdj, xs, ysdh, spbh, ct, tjcyjf, shtc, posblur, xt, posfkws, xsws)
VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2);

-- Points rule: one point per 1 of purchase, no carrying of the remainder.
INSERT INTO jfsz (mfje, yelj) VALUES (1, 0);

-- Company: read as the first row, edited in the system settings.
INSERT INTO gsxx (gsmc, gsjc, lxdh, lxdz) VALUES ('我的商店', '我的商店', '', '');

-- The administrator: listed by the back-office login (pos 0), with an empty password that
-- the first login replaces by its hash, and every right.
INSERT INTO czy (id, mc, zw, mm, pos, gz) VALUES ('01', '系统管理员', '系统管理员', '', 0, 0);
INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz)
VALUES ('01', '11111', '111111', '1111', '1111111111', '111111', '1111111111');

-- The generic supplier and the ordinary customer (the till books every sale to customer 11).
INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, bz, lwje, mrghs, pl)
VALUES ('普通供货商', 'PTGHS', '', '', '', '', 0, 0, 0);
INSERT INTO khxx (id, khmc, jm, lxr, lxdh, lxdz, bz, lwje, mrkh, pl)
VALUES (11, '普通客户', 'PTKH', '', '', '', '', 0, 1, 0);

-- One employee, usable as handler of every kind of document.
INSERT INTO ygxx (ygmc, jm, zw, lxdh, lxdz, bz, cg, xs, kc, cgs, xss)
VALUES ('默认员工', 'MRYG', '', '', '', '', 1, 1, 1, 0, 0);

-- The root of the goods category tree.
INSERT INTO lb (name, jm, parentid) VALUES ('全部类别', 'QBLB', NULL);

-- The default warehouse, also the till's warehouse.
INSERT INTO ckxx (ckmc, jm, fzr, lxdh, dz, bz, mrck, posck) VALUES ('主仓库', 'ZCK', '', '', '', '', 1, 1);

-- The cash account: every document save moves the account named "现金", the till account 1.
INSERT INTO yhzh (id, kmlb, kmmc, zje, bz) VALUES (1, '现金', '现金', 0, '');

-- The income and expense types of the overflow and loss saves.
INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('商品报溢收入', 1, '');
INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('商品报损支出', 0, '');

-- Fixed-asset totals: updated with id 1.
INSERT INTO gdzc (id, qcje, ljje) VALUES (1, 0, 0);
