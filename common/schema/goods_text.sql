-- The goods texts that the till's lookup searches (number, barcode, short code, name), cut
-- into runs of three characters, so that the goods whose texts contain a typed text of three
-- characters or more are found without reading every goods item. It holds no copy of the
-- texts: its entries point at the goods rows by their rowid. The triggers keep it current for
-- every program that writes goods; an update that changes none of the four texts (stock,
-- prices, counters) leaves it alone.
CREATE VIRTUAL TABLE spxx_text USING fts5(id, tm, jm, spmc, content='spxx', content_rowid='rowid', tokenize='trigram');
CREATE TRIGGER spxx_text_insert AFTER INSERT ON spxx BEGIN
    INSERT INTO spxx_text (rowid, id, tm, jm, spmc) VALUES (new.rowid, new.id, new.tm, new.jm, new.spmc);
END;
CREATE TRIGGER spxx_text_delete AFTER DELETE ON spxx BEGIN
    INSERT INTO spxx_text (spxx_text, rowid, id, tm, jm, spmc) VALUES ('delete', old.rowid, old.id, old.tm, old.jm, old.spmc);
END;
CREATE TRIGGER spxx_text_update AFTER UPDATE OF id, tm, jm, spmc ON spxx BEGIN
    INSERT INTO spxx_text (spxx_text, rowid, id, tm, jm, spmc) VALUES ('delete', old.rowid, old.id, old.tm, old.jm, old.spmc);
    INSERT INTO spxx_text (rowid, id, tm, jm, spmc) VALUES (new.rowid, new.id, new.tm, new.jm, new.spmc);
END;
