-- Tables of the shop database, shared by the back office and the till.
--
-- Conventions:
--   * every text column is COLLATE NOCASE: document kinds 'CJ' and 'cj', names and codes
--     compare ignoring letter case, and indexes on them serve those comparisons;
--   * yes/no columns are INTEGER 0/1, NOT NULL DEFAULT 0;
--   * money, prices, rates and quantities are REAL; dates are TEXT ("yyyy-mm-dd",
--     "yyyy-mm-dd hh:nn:ss" or "yyyy-mm");
--   * every REAL column refuses text and blobs: CHECK (typeof(x) IN ('integer', 'real', 'null'))
--     (a text that reads as a number is stored as that number; "1,234.50" is refused);
--   * columns that later statements add to after an insert that does not name them
--     (stock, counts, balances, statistics figures) are DEFAULT 0;
--   * tables without a key of their own keep SQLite's implicit rowid.
--
-- Goods search by short-code prefix: write it as a range on the NOCASE index of spxx.jm,
--     WHERE jm >= :prefix AND jm < :prefix || x'FFFF'
-- which uses idx_spxx_jm for any bound prefix, and treats '%' and '_' typed by the user as
-- plain characters. `jm LIKE :pattern` with :pattern = prefix || '%' also uses the index
-- (case_sensitive_like stays off, the column and index are NOCASE and the statement is
-- re-planned once the pattern is bound), but the range form does not depend on that.
-- The same holds for spxx.spmc, spxx.id and spxx.tm.

-- ---------------------------------------------------------------------------------------
-- Master data and administration
-- ---------------------------------------------------------------------------------------

-- Automatic backup settings (one row, id 1).
CREATE TABLE bf (
    id INTEGER NOT NULL PRIMARY KEY,
    zdbf INTEGER NOT NULL DEFAULT 0,
    sj INTEGER NOT NULL DEFAULT 0,
    lj TEXT COLLATE NOCASE
);

-- Operation log.
CREATE TABLE rz (
    sj TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    nr TEXT COLLATE NOCASE
);
CREATE INDEX idx_rz_sj ON rz (sj);

-- Operators.
CREATE TABLE czy (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    mc TEXT COLLATE NOCASE,
    zw TEXT COLLATE NOCASE,
    mm TEXT COLLATE NOCASE,
    pos INTEGER NOT NULL DEFAULT 0,
    gz INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_czy_mc ON czy (mc);

-- Operator rights: six strings of '0'/'1' flags.
CREATE TABLE qx (
    czyid TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    cggl TEXT COLLATE NOCASE,
    xsgl TEXT COLLATE NOCASE,
    kcgl TEXT COLLATE NOCASE,
    tjbb TEXT COLLATE NOCASE,
    rcgl TEXT COLLATE NOCASE,
    qtcz TEXT COLLATE NOCASE
);

-- System parameters (exactly one row).
CREATE TABLE xtcs (
    cgdj INTEGER NOT NULL DEFAULT 0,
    xjyh INTEGER NOT NULL DEFAULT 0,
    xgdj INTEGER NOT NULL DEFAULT 0,
    xs INTEGER NOT NULL DEFAULT 0,
    ysdh INTEGER NOT NULL DEFAULT 0,
    spbh INTEGER NOT NULL DEFAULT 0,
    ct INTEGER NOT NULL DEFAULT 0,
    tjcyjf INTEGER NOT NULL DEFAULT 0,
    shtc INTEGER NOT NULL DEFAULT 0,
    posblur INTEGER NOT NULL DEFAULT 0,
    xt INTEGER NOT NULL DEFAULT 0,
    posfkws INTEGER DEFAULT 2,
    xsws INTEGER DEFAULT 2
);

-- Company.
CREATE TABLE gsxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    gsmc TEXT COLLATE NOCASE,
    gsjc TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    lxdz TEXT COLLATE NOCASE
);

-- Goods categories (tree; parentid NULL for a top-level category).
CREATE TABLE lb (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    parentid INTEGER
);
CREATE INDEX idx_lb_parentid ON lb (parentid);

-- Goods.
CREATE TABLE spxx (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    lbid INTEGER,
    spmc TEXT COLLATE NOCASE,
    tm TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    ggxh TEXT COLLATE NOCASE,
    ys TEXT COLLATE NOCASE,
    jj REAL CHECK (typeof(jj) IN ('integer', 'real', 'null')),
    sj REAL CHECK (typeof(sj) IN ('integer', 'real', 'null')),
    pf REAL CHECK (typeof(pf) IN ('integer', 'real', 'null')),
    zdkc REAL CHECK (typeof(zdkc) IN ('integer', 'real', 'null')),
    sccs TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE,
    kc REAL DEFAULT 0 CHECK (typeof(kc) IN ('integer', 'real', 'null')),
    scjj REAL DEFAULT 0 CHECK (typeof(scjj) IN ('integer', 'real', 'null')),
    zhghs INTEGER,
    xspl INTEGER DEFAULT 0,
    cgpl INTEGER DEFAULT 0,
    tjsp INTEGER NOT NULL DEFAULT 0,
    tj REAL CHECK (typeof(tj) IN ('integer', 'real', 'null')),
    hyj REAL CHECK (typeof(hyj) IN ('integer', 'real', 'null')),
    tjqx INTEGER NOT NULL DEFAULT 0,
    ks TEXT COLLATE NOCASE,
    js TEXT COLLATE NOCASE,
    dzll REAL CHECK (typeof(dzll) IN ('integer', 'real', 'null')),
    sy INTEGER NOT NULL DEFAULT 0,
    dxdz INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_spxx_tm ON spxx (tm);
CREATE INDEX idx_spxx_jm ON spxx (jm);
-- The name index also carries the other columns the goods searches read (code, barcode, short
-- code and, for the purchase receipt's goods picker, specification containing a text): those
-- searches scan this index, far fewer pages than the table.
CREATE INDEX idx_spxx_spmc ON spxx (spmc, id, tm, jm, ggxh);
CREATE INDEX idx_spxx_lbid ON spxx (lbid);
-- The goods of a category with their purchase price: the category page of the sales statistics
-- goes through a category's goods item by goods item. (The goods picker lists a category in the
-- order the goods were entered, which the index above gives.)
CREATE INDEX idx_spxx_category ON spxx (lbid, id, jj);
-- The sales goods picker lists the most sold goods first: read backwards, this index gives that
-- order (ties: the goods entered last first) without sorting every goods item.
CREATE INDEX idx_spxx_xspl ON spxx (xspl);
-- The sums of sale lines per goods item over a period (line_totals()) meet the goods through
-- this index alone: cost, supplier, maker and category without a page of the table.
CREATE INDEX idx_spxx_cost ON spxx (id, jj, zhghs, sccs, lbid);
-- The goods of a supplier (with their category): the supplier pages of the sales statistics go
-- through a supplier's goods item by goods item.
CREATE INDEX idx_spxx_zhghs ON spxx (zhghs, id, lbid);

-- Units, colours, payment methods (rows store the names).
CREATE TABLE dw (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dwmc TEXT COLLATE NOCASE
);
CREATE TABLE ys (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ys TEXT COLLATE NOCASE
);
CREATE TABLE fkfs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fkfs TEXT COLLATE NOCASE
);

-- Warehouses.
CREATE TABLE ckxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ckmc TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    fzr TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    dz TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE,
    mrck INTEGER NOT NULL DEFAULT 0,
    posck INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_ckxx_ckmc ON ckxx (ckmc);

-- Suppliers.
CREATE TABLE ghsxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ghsmc TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    lxr TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    lxdz TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE,
    lwje REAL DEFAULT 0 CHECK (typeof(lwje) IN ('integer', 'real', 'null')),
    mrghs INTEGER NOT NULL DEFAULT 0,
    pl INTEGER DEFAULT 0
);
CREATE INDEX idx_ghsxx_ghsmc ON ghsxx (ghsmc);

-- Customers.
CREATE TABLE khxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    khmc TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    lxr TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    lxdz TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE,
    lwje REAL DEFAULT 0 CHECK (typeof(lwje) IN ('integer', 'real', 'null')),
    mrkh INTEGER NOT NULL DEFAULT 0,
    pl INTEGER DEFAULT 0
);
CREATE INDEX idx_khxx_khmc ON khxx (khmc);

-- Employees (handlers and salesmen).
CREATE TABLE ygxx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ygmc TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    zw TEXT COLLATE NOCASE,
    lxdh TEXT COLLATE NOCASE,
    lxdz TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE,
    cg INTEGER NOT NULL DEFAULT 0,
    xs INTEGER NOT NULL DEFAULT 0,
    kc INTEGER NOT NULL DEFAULT 0,
    cgs INTEGER DEFAULT 0,
    xss INTEGER DEFAULT 0
);
CREATE INDEX idx_ygxx_ygmc ON ygxx (ygmc);

-- Member levels.
CREATE TABLE hyjbxx (
    jbid TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    jbmc TEXT COLLATE NOCASE,
    zkl REAL CHECK (typeof(zkl) IN ('integer', 'real', 'null')),
    jfxx INTEGER,
    jfsx INTEGER
);

-- Members.
CREATE TABLE hyxx (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    mc TEXT COLLATE NOCASE,
    jb TEXT COLLATE NOCASE,
    zt INTEGER NOT NULL DEFAULT 0,
    jf REAL DEFAULT 0 CHECK (typeof(jf) IN ('integer', 'real', 'null')),
    mm TEXT COLLATE NOCASE,
    dh TEXT COLLATE NOCASE,
    jrrq TEXT COLLATE NOCASE,
    dqrq TEXT COLLATE NOCASE,
    qx INTEGER NOT NULL DEFAULT 0,
    sj INTEGER NOT NULL DEFAULT 0,
    sr TEXT COLLATE NOCASE,
    zhje REAL DEFAULT 0 CHECK (typeof(zhje) IN ('integer', 'real', 'null')),
    zje REAL DEFAULT 0 CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    ye REAL DEFAULT 0 CHECK (typeof(ye) IN ('integer', 'real', 'null')),
    cs INTEGER DEFAULT 0,
    cg INTEGER DEFAULT 0,
    bz TEXT COLLATE NOCASE
);
CREATE INDEX idx_hyxx_mc ON hyxx (mc);

-- Points rule (exactly one row).
CREATE TABLE jfsz (
    mfje REAL DEFAULT 1 CHECK (typeof(mfje) IN ('integer', 'real', 'null')),
    yelj INTEGER NOT NULL DEFAULT 0
);

-- Member top-ups.
CREATE TABLE czxf (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    hy TEXT COLLATE NOCASE,
    je REAL CHECK (typeof(je) IN ('integer', 'real', 'null')),
    rq TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE
);
CREATE INDEX idx_czxf_hy ON czxf (hy);

-- Gifts.
CREATE TABLE zpxx (
    zpid TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    zpmc TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    zpjf REAL CHECK (typeof(zpjf) IN ('integer', 'real', 'null')),
    zpsl REAL DEFAULT 0 CHECK (typeof(zpsl) IN ('integer', 'real', 'null'))
);

-- Gift stock-ins.
CREATE TABLE zpjh (
    jhrq TEXT COLLATE NOCASE,
    zpid TEXT COLLATE NOCASE,
    zpmc TEXT COLLATE NOCASE,
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);

-- Gift redemption headers and lines.
CREATE TABLE dhd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    hy TEXT COLLATE NOCASE,
    dhrq TEXT COLLATE NOCASE,
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    jf REAL CHECK (typeof(jf) IN ('integer', 'real', 'null')),
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_dhd_hy ON dhd (hy);
CREATE TABLE dhzp (
    dhid TEXT COLLATE NOCASE,
    zpid TEXT COLLATE NOCASE,
    zpjf REAL CHECK (typeof(zpjf) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    jf REAL CHECK (typeof(jf) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_dhzp_dhid ON dhzp (dhid);

-- Price-change log.
CREATE TABLE spdjb (
    djrq TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    spmc TEXT COLLATE NOCASE,
    nr TEXT COLLATE NOCASE
);
CREATE INDEX idx_spdjb_spid ON spdjb (spid);

-- Single-item discounts per member level (jbid '' = ordinary customers).
CREATE TABLE dxdz (
    spid TEXT COLLATE NOCASE NOT NULL,
    jbid TEXT COLLATE NOCASE NOT NULL,
    dxdz REAL CHECK (typeof(dxdz) IN ('integer', 'real', 'null')),
    PRIMARY KEY (spid, jbid)
);

-- ---------------------------------------------------------------------------------------
-- Documents: purchases, sales, till
-- ---------------------------------------------------------------------------------------

-- Lines of documents being edited; idate is the line's key (unique, drawn by shop::newLineKey).
CREATE TABLE tmp (
    dh TEXT COLLATE NOCASE,
    idate TEXT COLLATE NOCASE,
    tag INTEGER DEFAULT 0,
    bz TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    spmc TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    ggxh TEXT COLLATE NOCASE,
    ys TEXT COLLATE NOCASE,
    sccs TEXT COLLATE NOCASE,
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    jj REAL CHECK (typeof(jj) IN ('integer', 'real', 'null')),
    sj REAL CHECK (typeof(sj) IN ('integer', 'real', 'null')),
    cbj REAL CHECK (typeof(cbj) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    rq TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_tmp_dh ON tmp (dh);
CREATE UNIQUE INDEX idx_tmp_idate ON tmp (idate);

-- Document numbers that a window shows before its document has a line (shop::previewDocumentNumber),
-- with the time they were shown: another program's window never shows the same one, so two
-- windows never put their lines under one number. A save takes its number's row away; rows
-- older than a day that no working line (tmp.dh) carries are dropped at the next preview.
-- The program whose window shows the number: its computer (jsj), process id (jcid), the start
-- of that process (jcqd, see common/running_program.h) and name (cx). The back office's start
-- gives back the working lines under numbers whose program has stopped (lines::giveBackAbandonedLines).
CREATE TABLE dhyl (
    dh TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    sj TEXT COLLATE NOCASE,
    jsj TEXT COLLATE NOCASE,
    jcid INTEGER,
    jcqd TEXT COLLATE NOCASE,
    cx TEXT COLLATE NOCASE
);

-- Purchase receipts.
CREATE TABLE jhd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ghs INTEGER,
    ck INTEGER,
    jhrq TEXT COLLATE NOCASE,
    yfje REAL CHECK (typeof(yfje) IN ('integer', 'real', 'null')),
    sfje REAL CHECK (typeof(sfje) IN ('integer', 'real', 'null')),
    yhje REAL CHECK (typeof(yhje) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    bid TEXT COLLATE NOCASE
);
CREATE INDEX idx_jhd_jhrq ON jhd (jhrq);
CREATE INDEX idx_jhd_ghs ON jhd (ghs);
CREATE INDEX idx_jhd_jbr ON jhd (jbr, jhrq);
CREATE TABLE jhsp (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    jhid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_jhsp_jhid ON jhsp (jhid);
CREATE INDEX idx_jhsp_spid ON jhsp (spid);

-- Purchase returns (header amounts negative, line figures positive).
CREATE TABLE thd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ghs INTEGER,
    ck INTEGER,
    thrq TEXT COLLATE NOCASE,
    yfje REAL CHECK (typeof(yfje) IN ('integer', 'real', 'null')),
    sfje REAL CHECK (typeof(sfje) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    -- The purchase receipt a whole-receipt return returned (NULL for a line return): a
    -- receipt is returned whole once.
    bid TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX idx_thd_bid ON thd (bid) WHERE bid IS NOT NULL;
CREATE INDEX idx_thd_thrq ON thd (thrq);
CREATE INDEX idx_thd_ghs ON thd (ghs);
CREATE INDEX idx_thd_jbr ON thd (jbr, thrq);
CREATE TABLE thsp (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    thid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_thsp_thid ON thsp (thid);
CREATE INDEX idx_thsp_spid ON thsp (spid);

-- Supplier payment vouchers.
CREATE TABLE ghsfk (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ghs INTEGER,
    fkrq TEXT COLLATE NOCASE,
    fkje REAL CHECK (typeof(fkje) IN ('integer', 'real', 'null')),
    fkfs TEXT COLLATE NOCASE,
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_ghsfk_fkrq ON ghsfk (fkrq);
CREATE INDEX idx_ghsfk_ghs ON ghsfk (ghs);
CREATE INDEX idx_ghsfk_jbr ON ghsfk (jbr, fkrq);

-- Purchase ('j') and return ('t') plans.
CREATE TABLE ckjth (
    spid TEXT COLLATE NOCASE NOT NULL,
    jt TEXT COLLATE NOCASE NOT NULL,
    cksl REAL CHECK (typeof(cksl) IN ('integer', 'real', 'null')),
    PRIMARY KEY (spid, jt)
);

-- Retail sales (back office "LS", till bills "XS", loan conversions).
CREATE TABLE lsxsd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    kh INTEGER,
    ck INTEGER,
    xsrq TEXT COLLATE NOCASE,
    yfje REAL CHECK (typeof(yfje) IN ('integer', 'real', 'null')),
    sfje REAL CHECK (typeof(sfje) IN ('integer', 'real', 'null')),
    yhje REAL CHECK (typeof(yhje) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    bid TEXT COLLATE NOCASE,
    hy TEXT COLLATE NOCASE,
    rjid TEXT COLLATE NOCASE
);
-- The sales lists read a period's documents by date, with the amounts their footers sum (also by
-- customer, warehouse and handler).
CREATE INDEX idx_lsxsd_xsrq ON lsxsd (xsrq, id, yfje, sfje, yhje, kh, ck, jbr);
CREATE INDEX idx_lsxsd_kh ON lsxsd (kh);
-- A customer's documents with the warehouse, handler and amounts the customer overview sums:
-- its totals are read from this index alone, grouped by warehouse and handler (the list itself
-- goes by idx_lsxsd_kh, in the order the documents were written).
CREATE INDEX idx_lsxsd_kh_totals ON lsxsd (kh, ck, jbr, yfje, sfje);
CREATE INDEX idx_lsxsd_jbr ON lsxsd (jbr, xsrq);
CREATE TABLE lsxssp (
    xsid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    dzl REAL DEFAULT 1 CHECK (typeof(dzl) IN ('integer', 'real', 'null')),
    zhje REAL CHECK (typeof(zhje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
-- A document's lines with what the line lists sum, read without the table.
CREATE INDEX idx_lsxssp_xsid ON lsxssp (xsid, spid, dj, sl, zje);
CREATE INDEX idx_lsxssp_spid ON lsxssp (spid);

-- Wholesale sales.
CREATE TABLE pfxsd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    kh INTEGER,
    ck INTEGER,
    xsrq TEXT COLLATE NOCASE,
    yfje REAL CHECK (typeof(yfje) IN ('integer', 'real', 'null')),
    sfje REAL CHECK (typeof(sfje) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_pfxsd_xsrq ON pfxsd (xsrq, id, yfje, sfje);
CREATE INDEX idx_pfxsd_kh ON pfxsd (kh);
CREATE INDEX idx_pfxsd_jbr ON pfxsd (jbr, xsrq);
CREATE TABLE pfxssp (
    xsid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    dzl REAL DEFAULT 1 CHECK (typeof(dzl) IN ('integer', 'real', 'null')),
    zhje REAL CHECK (typeof(zhje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_pfxssp_xsid ON pfxssp (xsid, spid, dj, sl, zje);
CREATE INDEX idx_pfxssp_spid ON pfxssp (spid);

-- Customer returns ("XT" retail, "PT" wholesale; header amounts negative).
CREATE TABLE xsthd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    kh INTEGER,
    ck INTEGER,
    xsrq TEXT COLLATE NOCASE,
    yfje REAL CHECK (typeof(yfje) IN ('integer', 'real', 'null')),
    sfje REAL CHECK (typeof(sfje) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_xsthd_xsrq ON xsthd (xsrq);
CREATE INDEX idx_xsthd_kh ON xsthd (kh);
CREATE INDEX idx_xsthd_jbr ON xsthd (jbr, xsrq);
CREATE TABLE xsthsp (
    xsid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    dzl REAL DEFAULT 1 CHECK (typeof(dzl) IN ('integer', 'real', 'null')),
    zhje REAL CHECK (typeof(zhje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_xsthsp_xsid ON xsthsp (xsid);
CREATE INDEX idx_xsthsp_spid ON xsthsp (spid);

-- Customer receipt vouchers.
CREATE TABLE khfk (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    kh INTEGER,
    fkrq TEXT COLLATE NOCASE,
    fkje REAL CHECK (typeof(fkje) IN ('integer', 'real', 'null')),
    fkfs TEXT COLLATE NOCASE,
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_khfk_fkrq ON khfk (fkrq);
CREATE INDEX idx_khfk_kh ON khfk (kh);
CREATE INDEX idx_khfk_jbr ON khfk (jbr, fkrq);

-- Till bills (bz 'gd' = suspended); jbr holds the handler's name.
CREATE TABLE posxsd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    hy TEXT COLLATE NOCASE,
    xsrq TEXT COLLATE NOCASE,
    yfje REAL CHECK (typeof(yfje) IN ('integer', 'real', 'null')),
    sfje REAL CHECK (typeof(sfje) IN ('integer', 'real', 'null')),
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    jbr TEXT COLLATE NOCASE,
    rjid TEXT COLLATE NOCASE
);
-- Bills by time with what the bill, takings and line lists read of them.
CREATE INDEX idx_posxsd_xsrq ON posxsd (xsrq, id, czy, yfje, sfje);
-- Bills by cashier and time with the amounts: the takings per cashier over a period read each
-- cashier's bills of the period from here, already grouped, without sorting the period's bills.
CREATE INDEX idx_posxsd_czy ON posxsd (czy, xsrq, yfje, sfje);
CREATE TABLE posxssp (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    xsid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    dzl REAL DEFAULT 1 CHECK (typeof(dzl) IN ('integer', 'real', 'null')),
    zhje REAL CHECK (typeof(zhje) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_posxssp_xsid ON posxssp (xsid, spid, dj, sl, zje);

-- Till returns.
CREATE TABLE posthd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    hy TEXT COLLATE NOCASE,
    xsrq TEXT COLLATE NOCASE,
    yfje REAL CHECK (typeof(yfje) IN ('integer', 'real', 'null')),
    sfje REAL CHECK (typeof(sfje) IN ('integer', 'real', 'null')),
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    rjid TEXT COLLATE NOCASE,
    jbr TEXT COLLATE NOCASE
);
CREATE INDEX idx_posthd_xsrq ON posthd (xsrq);
CREATE TABLE posthsp (
    xsid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    xssl REAL CHECK (typeof(xssl) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    dzl REAL CHECK (typeof(dzl) IN ('integer', 'real', 'null')),
    zhje REAL CHECK (typeof(zhje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_posthsp_xsid ON posthsp (xsid);

-- Member sales at the till.
CREATE TABLE hyxsd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    hy TEXT COLLATE NOCASE,
    xsrq TEXT COLLATE NOCASE,
    je REAL CHECK (typeof(je) IN ('integer', 'real', 'null')),
    zh REAL CHECK (typeof(zh) IN ('integer', 'real', 'null')),
    ew REAL CHECK (typeof(ew) IN ('integer', 'real', 'null')),
    jf REAL CHECK (typeof(jf) IN ('integer', 'real', 'null')),
    ye REAL CHECK (typeof(ye) IN ('integer', 'real', 'null')),
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_hyxsd_hy ON hyxsd (hy);
CREATE INDEX idx_hyxsd_xsrq ON hyxsd (xsrq);
CREATE TABLE hyxssp (
    id INTEGER,
    xsid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    dzl REAL CHECK (typeof(dzl) IN ('integer', 'real', 'null')),
    zhje REAL CHECK (typeof(zhje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_hyxssp_xsid ON hyxssp (xsid);

-- Till cash in ('r') and cash out ('c').
CREATE TABLE crk (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    rq TEXT COLLATE NOCASE,
    je REAL CHECK (typeof(je) IN ('integer', 'real', 'null')),
    cr TEXT COLLATE NOCASE,
    syy TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_crk_rq ON crk (rq);

-- ---------------------------------------------------------------------------------------
-- Stock, statistics, daily management
-- ---------------------------------------------------------------------------------------

-- Stock per goods item and warehouse; spxx.kc holds the total over all warehouses.
CREATE TABLE kc (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    spid TEXT COLLATE NOCASE,
    ck INTEGER,
    sl REAL DEFAULT 0 CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    cbj REAL DEFAULT 0 CHECK (typeof(cbj) IN ('integer', 'real', 'null')),
    xssl REAL DEFAULT 0 CHECK (typeof(xssl) IN ('integer', 'real', 'null')),
    UNIQUE (spid, ck)
);
CREATE INDEX idx_kc_ck ON kc (ck);

-- Monthly stock ledger per warehouse.
CREATE TABLE kcjs (
    rq TEXT COLLATE NOCASE NOT NULL,
    ck INTEGER NOT NULL,
    sl REAL DEFAULT 0 CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL DEFAULT 0 CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    cgsl REAL DEFAULT 0 CHECK (typeof(cgsl) IN ('integer', 'real', 'null')),
    cgje REAL DEFAULT 0 CHECK (typeof(cgje) IN ('integer', 'real', 'null')),
    xssl REAL DEFAULT 0 CHECK (typeof(xssl) IN ('integer', 'real', 'null')),
    xsje REAL DEFAULT 0 CHECK (typeof(xsje) IN ('integer', 'real', 'null')),
    xscb REAL DEFAULT 0 CHECK (typeof(xscb) IN ('integer', 'real', 'null')),
    xslr REAL DEFAULT 0 CHECK (typeof(xslr) IN ('integer', 'real', 'null')),
    PRIMARY KEY (rq, ck)
);

-- Transfers.
CREATE TABLE kcdbd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    dcck INTEGER,
    drck INTEGER,
    dbrq TEXT COLLATE NOCASE,
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_kcdbd_dbrq ON kcdbd (dbrq);
CREATE TABLE dbsp (
    dbid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    sl REAL DEFAULT 0 CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_dbsp_dbid ON dbsp (dbid);
CREATE INDEX idx_dbsp_spid ON dbsp (spid);

-- Splits.
CREATE TABLE cfd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ck INTEGER,
    cfrq TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    cbj REAL CHECK (typeof(cbj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    czy TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE
);
CREATE INDEX idx_cfd_cfrq ON cfd (cfrq);
CREATE INDEX idx_cfd_spid ON cfd (spid);
CREATE TABLE cfsp (
    cfid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_cfsp_cfid ON cfsp (cfid);
CREATE INDEX idx_cfsp_spid ON cfsp (spid);

-- Bundles.
CREATE TABLE kbd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ck INTEGER,
    kbrq TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    cbj REAL CHECK (typeof(cbj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    czy TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE
);
CREATE INDEX idx_kbd_kbrq ON kbd (kbrq);
CREATE INDEX idx_kbd_spid ON kbd (spid);
CREATE TABLE kbsp (
    kbid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_kbsp_kbid ON kbsp (kbid);
CREATE INDEX idx_kbsp_spid ON kbsp (spid);

-- Losses.
CREATE TABLE bsd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ck INTEGER,
    bsrq TEXT COLLATE NOCASE,
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_bsd_bsrq ON bsd (bsrq);
CREATE TABLE bssp (
    bsid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null'))
);
CREATE INDEX idx_bssp_bsid ON bssp (bsid);
CREATE INDEX idx_bssp_spid ON bssp (spid);

-- Overflows.
CREATE TABLE byd (
    id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    ck INTEGER,
    byrq TEXT COLLATE NOCASE,
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_byd_byrq ON byd (byrq);
CREATE TABLE bysp (
    byid TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    sl REAL CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    zje REAL CHECK (typeof(zje) IN ('integer', 'real', 'null'))
);
CREATE INDEX idx_bysp_byid ON bysp (byid);
CREATE INDEX idx_bysp_spid ON bysp (spid);

-- Stocktaking counts.
CREATE TABLE kcpd (
    spid TEXT COLLATE NOCASE NOT NULL,
    ck INTEGER NOT NULL,
    pdsl REAL CHECK (typeof(pdsl) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE,
    PRIMARY KEY (spid, ck)
);

-- Goods movements by day: each row sets one of cg, ct, xs, xt; the others stay 0.
CREATE TABLE tempspbd (
    rq TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    spmc TEXT COLLATE NOCASE,
    cg REAL DEFAULT 0 CHECK (typeof(cg) IN ('integer', 'real', 'null')),
    ct REAL DEFAULT 0 CHECK (typeof(ct) IN ('integer', 'real', 'null')),
    xs REAL DEFAULT 0 CHECK (typeof(xs) IN ('integer', 'real', 'null')),
    xt REAL DEFAULT 0 CHECK (typeof(xt) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE INDEX idx_tempspbd_rq ON tempspbd (rq);
CREATE INDEX idx_tempspbd_spid ON tempspbd (spid);

-- Document lines for statistics (bz 'xs', 'xt', 'CJ', 'cj', 'ct'; compared ignoring case).
CREATE TABLE tempxsph (
    bz TEXT COLLATE NOCASE,
    djh TEXT COLLATE NOCASE,
    kdrq TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    spmc TEXT COLLATE NOCASE,
    jm TEXT COLLATE NOCASE,
    dw TEXT COLLATE NOCASE,
    ggxh TEXT COLLATE NOCASE,
    ys TEXT COLLATE NOCASE,
    dj REAL DEFAULT 0 CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL DEFAULT 0 CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    zje REAL DEFAULT 0 CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    lr REAL DEFAULT 0 CHECK (typeof(lr) IN ('integer', 'real', 'null')),
    jbr TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    ck TEXT COLLATE NOCASE,
    ywf TEXT COLLATE NOCASE,
    fdbz TEXT COLLATE NOCASE
);
-- The statistics read document lines by date and group them by goods: this index holds every
-- column they read, so a date range is read from the index alone, in date order.
CREATE INDEX idx_tempxsph_kdrq ON tempxsph (kdrq, bz, spid, spmc, sl, zje, lr);
CREATE INDEX idx_tempxsph_spid ON tempxsph (spid);
CREATE INDEX idx_tempxsph_djh ON tempxsph (djh);
-- The purchase rows alone (a few of the lines) by date, with what the statistics by supplier sum.
CREATE INDEX idx_tempxsph_purchases ON tempxsph (kdrq, bz, spid, sl, zje) WHERE bz NOT IN ('xs', 'xt');
-- The statistics lines summed per day, kind (bz), handler (jbr), warehouse (ck) and supplier or
-- customer (ywf), kept by the stock book with every line it writes or deletes; absent names are
-- ''. cost is zje less lr; lines counts the lines summed (a row without lines is deleted).
CREATE TABLE statistics_summary (
    day TEXT NOT NULL COLLATE NOCASE,
    kind TEXT NOT NULL COLLATE NOCASE,
    handler TEXT NOT NULL COLLATE NOCASE,
    warehouse TEXT NOT NULL COLLATE NOCASE,
    partner TEXT NOT NULL COLLATE NOCASE,
    quantity REAL NOT NULL DEFAULT 0 CHECK (typeof(quantity) IN ('integer', 'real', 'null')),
    amount REAL NOT NULL DEFAULT 0 CHECK (typeof(amount) IN ('integer', 'real', 'null')),
    cost REAL NOT NULL DEFAULT 0 CHECK (typeof(cost) IN ('integer', 'real', 'null')),
    profit REAL NOT NULL DEFAULT 0 CHECK (typeof(profit) IN ('integer', 'real', 'null')),
    lines INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (day, kind, handler, warehouse, partner)
);
-- The sale and return lines of the statistics (tempxsph bz not 'cj' nor 'ct') whose goods item
-- exists and has a category, summed per day, kind (bz), customer (ywf, absent: '') and the goods
-- item's category (spxx.lbid): kept by the stock book with every line it writes or deletes, and
-- by triggers on spxx when a goods item is added, deleted, renumbered or moved to another
-- category. lines counts the lines summed (a row without lines is deleted).
CREATE TABLE customer_category_summary (
    category INTEGER NOT NULL,
    day TEXT NOT NULL COLLATE NOCASE,
    kind TEXT NOT NULL COLLATE NOCASE,
    partner TEXT NOT NULL COLLATE NOCASE,
    quantity REAL NOT NULL DEFAULT 0 CHECK (typeof(quantity) IN ('integer', 'real', 'null')),
    amount REAL NOT NULL DEFAULT 0 CHECK (typeof(amount) IN ('integer', 'real', 'null')),
    profit REAL NOT NULL DEFAULT 0 CHECK (typeof(profit) IN ('integer', 'real', 'null')),
    lines INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (category, day, kind, partner)
);

-- Business totals by day.
CREATE TABLE tempyyfx (
    rq TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    cgsl REAL DEFAULT 0 CHECK (typeof(cgsl) IN ('integer', 'real', 'null')),
    cgje REAL DEFAULT 0 CHECK (typeof(cgje) IN ('integer', 'real', 'null')),
    xssl REAL DEFAULT 0 CHECK (typeof(xssl) IN ('integer', 'real', 'null')),
    xsje REAL DEFAULT 0 CHECK (typeof(xsje) IN ('integer', 'real', 'null')),
    xscb REAL DEFAULT 0 CHECK (typeof(xscb) IN ('integer', 'real', 'null')),
    xslr REAL DEFAULT 0 CHECK (typeof(xslr) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);

-- Report scratch tables.
CREATE TABLE tempjbr (
    khid INTEGER,
    ygid INTEGER,
    xsje REAL DEFAULT 0 CHECK (typeof(xsje) IN ('integer', 'real', 'null')),
    thje REAL DEFAULT 0 CHECK (typeof(thje) IN ('integer', 'real', 'null')),
    czy TEXT COLLATE NOCASE
);
CREATE TABLE tj (
    ghs TEXT COLLATE NOCASE,
    jhsl REAL DEFAULT 0 CHECK (typeof(jhsl) IN ('integer', 'real', 'null')),
    jhje REAL DEFAULT 0 CHECK (typeof(jhje) IN ('integer', 'real', 'null')),
    xssl REAL DEFAULT 0 CHECK (typeof(xssl) IN ('integer', 'real', 'null')),
    xsje REAL DEFAULT 0 CHECK (typeof(xsje) IN ('integer', 'real', 'null')),
    lr REAL DEFAULT 0 CHECK (typeof(lr) IN ('integer', 'real', 'null')),
    tag INTEGER DEFAULT 0
);

-- Cash and bank journal (je positive in, negative out).
CREATE TABLE xjyh (
    rq TEXT COLLATE NOCASE,
    did TEXT COLLATE NOCASE,
    dlx TEXT COLLATE NOCASE,
    je REAL DEFAULT 0 CHECK (typeof(je) IN ('integer', 'real', 'null')),
    jbr TEXT COLLATE NOCASE,
    gkmc TEXT COLLATE NOCASE,
    ckmc TEXT COLLATE NOCASE,
    kmmc TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE,
    zhid INTEGER
);
CREATE INDEX idx_xjyh_rq ON xjyh (rq);
CREATE INDEX idx_xjyh_did ON xjyh (did);
CREATE INDEX idx_xjyh_kmmc ON xjyh (kmmc, rq);

-- Cash and bank accounts (id 1 = "现金").
CREATE TABLE yhzh (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kmlb TEXT COLLATE NOCASE,
    kmmc TEXT COLLATE NOCASE,
    zje REAL DEFAULT 0 CHECK (typeof(zje) IN ('integer', 'real', 'null')),
    bz TEXT COLLATE NOCASE
);

-- Income (positive) and expense (negative) rows, and their types.
CREATE TABLE yyfy (
    rq TEXT COLLATE NOCASE,
    lx TEXT COLLATE NOCASE,
    je REAL DEFAULT 0 CHECK (typeof(je) IN ('integer', 'real', 'null')),
    jbr INTEGER,
    bz TEXT COLLATE NOCASE,
    czy TEXT COLLATE NOCASE,
    sc TEXT COLLATE NOCASE
);
CREATE INDEX idx_yyfy_rq ON yyfy (rq);
CREATE INDEX idx_yyfy_lx ON yyfy (lx, rq);
CREATE TABLE fylx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lxmc TEXT COLLATE NOCASE,
    fyfx INTEGER DEFAULT 0,
    bz TEXT COLLATE NOCASE
);

-- Fixed assets: journal and totals (one row, id 1).
CREATE TABLE zcmx (
    rq TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE,
    je REAL DEFAULT 0 CHECK (typeof(je) IN ('integer', 'real', 'null')),
    jbr TEXT COLLATE NOCASE,
    lx TEXT COLLATE NOCASE
);
CREATE TABLE gdzc (
    id INTEGER NOT NULL PRIMARY KEY,
    qcje REAL DEFAULT 0 CHECK (typeof(qcje) IN ('integer', 'real', 'null')),
    ljje REAL DEFAULT 0 CHECK (typeof(ljje) IN ('integer', 'real', 'null'))
);

-- Goods lent to customers.
CREATE TABLE jhgl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    jhid TEXT COLLATE NOCASE,
    jh TEXT COLLATE NOCASE,
    khid INTEGER,
    rq TEXT COLLATE NOCASE,
    spid TEXT COLLATE NOCASE,
    dj REAL CHECK (typeof(dj) IN ('integer', 'real', 'null')),
    sl REAL DEFAULT 0 CHECK (typeof(sl) IN ('integer', 'real', 'null')),
    ckid INTEGER,
    jbr INTEGER,
    czy TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE
);
CREATE INDEX idx_jhgl_jhid ON jhgl (jhid);
CREATE INDEX idx_jhgl_khid ON jhgl (khid);

-- Supplier and customer contracts.
CREATE TABLE htgl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    rq TEXT COLLATE NOCASE,
    htmc TEXT COLLATE NOCASE,
    htjm TEXT COLLATE NOCASE,
    lj TEXT COLLATE NOCASE,
    jbr INTEGER,
    ghs INTEGER
);
CREATE TABLE khhtgl (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    rq TEXT COLLATE NOCASE,
    htmc TEXT COLLATE NOCASE,
    htjm TEXT COLLATE NOCASE,
    lj TEXT COLLATE NOCASE,
    jbr INTEGER,
    kh INTEGER
);

-- Supplier and customer contact logs.
CREATE TABLE ghslx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ghs INTEGER,
    rq TEXT COLLATE NOCASE,
    nr TEXT COLLATE NOCASE,
    jbr INTEGER
);
CREATE INDEX idx_ghslx_ghs ON ghslx (ghs);
CREATE TABLE khlx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kh INTEGER,
    rq TEXT COLLATE NOCASE,
    nr TEXT COLLATE NOCASE,
    jbr INTEGER
);
CREATE INDEX idx_khlx_kh ON khlx (kh);

-- Quotations from suppliers and to customers.
CREATE TABLE ghsbj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    spid TEXT COLLATE NOCASE,
    bj REAL CHECK (typeof(bj) IN ('integer', 'real', 'null')),
    ghs INTEGER,
    bjrq TEXT COLLATE NOCASE,
    jbr INTEGER,
    czy TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE
);
CREATE TABLE khbj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    spid TEXT COLLATE NOCASE,
    bj REAL CHECK (typeof(bj) IN ('integer', 'real', 'null')),
    kh INTEGER,
    bjrq TEXT COLLATE NOCASE,
    jbr INTEGER,
    czy TEXT COLLATE NOCASE,
    bz TEXT COLLATE NOCASE
);

-- Salesmen's work log.
CREATE TABLE ywyrz (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    rq TEXT COLLATE NOCASE,
    nr TEXT COLLATE NOCASE,
    ywy INTEGER
);
CREATE INDEX idx_ywyrz_ywy ON ywyrz (ywy);
