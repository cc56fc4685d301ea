-- The goods' size and model (ggxh), cut into runs of three characters like the goods texts of
-- goods_text.sql, for the back office's goods searches that look in it too. Kept apart from
-- spxx_text, which the till's lookup reads, so that index stays as small as it is. Its entries
-- point at the goods rows by their rowid; the triggers keep it current for every program that
-- writes goods, and an update that leaves the size and model alone leaves it alone.
CREATE VIRTUAL TABLE spxx_spec_text USING fts5(ggxh, content='spxx', content_rowid='rowid', tokenize='trigram');
CREATE TRIGGER spxx_spec_text_insert AFTER INSERT ON spxx BEGIN
    INSERT INTO spxx_spec_text (rowid, ggxh) VALUES (new.rowid, new.ggxh);
END;
CREATE TRIGGER spxx_spec_text_delete AFTER DELETE ON spxx BEGIN
    INSERT INTO spxx_spec_text (spxx_spec_text, rowid, ggxh) VALUES ('delete', old.rowid, old.ggxh);
END;
CREATE TRIGGER spxx_spec_text_update AFTER UPDATE OF ggxh ON spxx BEGIN
    INSERT INTO spxx_spec_text (spxx_spec_text, rowid, ggxh) VALUES ('delete', old.rowid, old.ggxh);
    INSERT INTO spxx_spec_text (rowid, ggxh) VALUES (new.rowid, new.ggxh);
END;
