-- Stock totals per warehouse, kept by the engine as kc changes.
--
-- kchz holds, for every warehouse that has stock rows, the quantity Σ kc.sl and the value
-- Σ kc.sl × kc.cbj of its rows, so that a save recomputes a warehouse's month ledger row
-- (kcjs.sl, kcjs.zje) without reading the warehouse's stock rows. The triggers below keep it
-- with every insert, update and delete of kc, whichever program writes (the till's checkout
-- too), inside the writer's own transaction.
--
-- Each total is a pair: the running sum (sl, zje) and the rounding error of its additions
-- (slwc, zjewc), gathered by an error-free addition (TwoSum: s = a + b, t = s - a,
-- err = (a - (s - t)) + (b - t)). Read a total as sl + slwc and zje + zjewc: it stays equal to
-- the full sum over the rows after any number of changes.
--
-- A warehouse's totals row is made by a plain INSERT guarded by NOT EXISTS: an OR IGNORE inside
-- a trigger would yield to the conflict policy of the statement that fired it (an UPSERT's).
-- A stock row without a warehouse (ck NULL) counts nowhere. Never rewrite kc with
-- INSERT OR REPLACE on a connection without recursive_triggers (every db::Connection sets it):
-- there the rows that REPLACE deletes bypass the delete trigger. A rebuild of kc drops
-- these triggers with it: run this script again after one and refill kchz.
CREATE TABLE kchz (
    ck INTEGER NOT NULL PRIMARY KEY,
    sl REAL NOT NULL DEFAULT 0 CHECK (typeof(sl) IN ('integer', 'real')),
    slwc REAL NOT NULL DEFAULT 0 CHECK (typeof(slwc) IN ('integer', 'real')),
    zje REAL NOT NULL DEFAULT 0 CHECK (typeof(zje) IN ('integer', 'real')),
    zjewc REAL NOT NULL DEFAULT 0 CHECK (typeof(zjewc) IN ('integer', 'real'))
);

CREATE TRIGGER kc_totals_insert AFTER INSERT ON kc WHEN new.ck IS NOT NULL
BEGIN
    INSERT INTO kchz (ck) SELECT new.ck WHERE NOT EXISTS (SELECT 1 FROM kchz WHERE ck = new.ck);
    UPDATE kchz SET
        sl = sl + ifnull(new.sl, 0),
        slwc = slwc + ((sl - ((sl + ifnull(new.sl, 0)) - ((sl + ifnull(new.sl, 0)) - sl)))
                       + (ifnull(new.sl, 0) - ((sl + ifnull(new.sl, 0)) - sl))),
        zje = zje + ifnull(new.sl * new.cbj, 0),
        zjewc = zjewc + ((zje - ((zje + ifnull(new.sl * new.cbj, 0)) - ((zje + ifnull(new.sl * new.cbj, 0)) - zje)))
                         + (ifnull(new.sl * new.cbj, 0) - ((zje + ifnull(new.sl * new.cbj, 0)) - zje)))
    WHERE ck = new.ck;
END;

CREATE TRIGGER kc_totals_delete AFTER DELETE ON kc WHEN old.ck IS NOT NULL
BEGIN
    UPDATE kchz SET
        sl = sl + -ifnull(old.sl, 0),
        slwc = slwc + ((sl - ((sl + -ifnull(old.sl, 0)) - ((sl + -ifnull(old.sl, 0)) - sl)))
                       + (-ifnull(old.sl, 0) - ((sl + -ifnull(old.sl, 0)) - sl))),
        zje = zje + -ifnull(old.sl * old.cbj, 0),
        zjewc = zjewc + ((zje - ((zje + -ifnull(old.sl * old.cbj, 0)) - ((zje + -ifnull(old.sl * old.cbj, 0)) - zje)))
                         + (-ifnull(old.sl * old.cbj, 0) - ((zje + -ifnull(old.sl * old.cbj, 0)) - zje)))
    WHERE ck = old.ck;
END;

-- An update takes the old row out of its warehouse's totals and puts the new one in (the
-- warehouse may have changed).
CREATE TRIGGER kc_totals_update AFTER UPDATE OF sl, cbj, ck ON kc
BEGIN
    UPDATE kchz SET
        sl = sl + -ifnull(old.sl, 0),
        slwc = slwc + ((sl - ((sl + -ifnull(old.sl, 0)) - ((sl + -ifnull(old.sl, 0)) - sl)))
                       + (-ifnull(old.sl, 0) - ((sl + -ifnull(old.sl, 0)) - sl))),
        zje = zje + -ifnull(old.sl * old.cbj, 0),
        zjewc = zjewc + ((zje - ((zje + -ifnull(old.sl * old.cbj, 0)) - ((zje + -ifnull(old.sl * old.cbj, 0)) - zje)))
                         + (-ifnull(old.sl * old.cbj, 0) - ((zje + -ifnull(old.sl * old.cbj, 0)) - zje)))
    WHERE ck = old.ck;
    INSERT INTO kchz (ck) SELECT new.ck WHERE new.ck IS NOT NULL AND NOT EXISTS (SELECT 1 FROM kchz WHERE ck = new.ck);
    UPDATE kchz SET
        sl = sl + ifnull(new.sl, 0),
        slwc = slwc + ((sl - ((sl + ifnull(new.sl, 0)) - ((sl + ifnull(new.sl, 0)) - sl)))
                       + (ifnull(new.sl, 0) - ((sl + ifnull(new.sl, 0)) - sl))),
        zje = zje + ifnull(new.sl * new.cbj, 0),
        zjewc = zjewc + ((zje - ((zje + ifnull(new.sl * new.cbj, 0)) - ((zje + ifnull(new.sl * new.cbj, 0)) - zje)))
                         + (ifnull(new.sl * new.cbj, 0) - ((zje + ifnull(new.sl * new.cbj, 0)) - zje)))
    WHERE ck = new.ck;
END;
