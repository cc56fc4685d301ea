-- The texts a goods search looks in (code, barcode, short code, name) joined into one, with the
-- unit separator (char 31) between them, one row per goods item in the order of the goods list
-- that a search shows (name, then code; goods without a name first). A search too short for the
-- trigram indexes reads every goods item: here that is one narrow row and one value per goods
-- item instead of four columns of the goods name index. It is filled from the goods already
-- there; the triggers keep it current for every program that writes goods, and an update that
-- leaves these columns alone leaves it alone.
CREATE TABLE goods_search_text (
    named INTEGER NOT NULL,
    spmc TEXT COLLATE NOCASE NOT NULL,
    id TEXT COLLATE NOCASE NOT NULL,
    texts TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (named, spmc, id)
) WITHOUT ROWID;
INSERT INTO goods_search_text (named, spmc, id, texts)
    SELECT spmc IS NOT NULL, IFNULL(spmc, ''), id,
        IFNULL(id, '') || char(31) || IFNULL(tm, '') || char(31) || IFNULL(jm, '') || char(31) || IFNULL(spmc, '')
    FROM spxx;
CREATE TRIGGER goods_search_text_insert AFTER INSERT ON spxx BEGIN
    INSERT INTO goods_search_text (named, spmc, id, texts) VALUES (new.spmc IS NOT NULL, IFNULL(new.spmc, ''), new.id,
        IFNULL(new.id, '') || char(31) || IFNULL(new.tm, '') || char(31) || IFNULL(new.jm, '') || char(31) || IFNULL(new.spmc, ''));
END;
CREATE TRIGGER goods_search_text_delete AFTER DELETE ON spxx BEGIN
    DELETE FROM goods_search_text WHERE named = (old.spmc IS NOT NULL) AND spmc = IFNULL(old.spmc, '') AND id = old.id;
END;
CREATE TRIGGER goods_search_text_update AFTER UPDATE OF id, tm, jm, spmc ON spxx BEGIN
    DELETE FROM goods_search_text WHERE named = (old.spmc IS NOT NULL) AND spmc = IFNULL(old.spmc, '') AND id = old.id;
    INSERT INTO goods_search_text (named, spmc, id, texts) VALUES (new.spmc IS NOT NULL, IFNULL(new.spmc, ''), new.id,
        IFNULL(new.id, '') || char(31) || IFNULL(new.tm, '') || char(31) || IFNULL(new.jm, '') || char(31) || IFNULL(new.spmc, ''));
END;
