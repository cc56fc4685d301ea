-- Every run of one or two characters of the goods texts a search looks in (number, barcode,
-- short code, name, size and model), for the searches with a text too short for the runs of
-- three of spxx_text and spxx_spec_text: the index names the few goods that contain such a text
-- (or none), where reading every goods item would take as long as the goods are many. Cut by the
-- tokenizer goods_runs (common/goods_text_search.cpp: letters A-Z made small as LIKE folds them),
-- which every program registers on its connections; it keeps only which columns a run is in, not
-- where. Its entries point at the goods rows by their rowid; the triggers keep it current for
-- every program that writes goods, and an update that leaves these texts alone leaves it alone.
CREATE VIRTUAL TABLE spxx_runs USING fts5(id, tm, jm, spmc, ggxh, content='spxx', content_rowid='rowid',
    tokenize='goods_runs', detail='column');
CREATE TRIGGER spxx_runs_insert AFTER INSERT ON spxx BEGIN
    INSERT INTO spxx_runs (rowid, id, tm, jm, spmc, ggxh) VALUES (new.rowid, new.id, new.tm, new.jm, new.spmc, new.ggxh);
END;
CREATE TRIGGER spxx_runs_delete AFTER DELETE ON spxx BEGIN
    INSERT INTO spxx_runs (spxx_runs, rowid, id, tm, jm, spmc, ggxh)
        VALUES ('delete', old.rowid, old.id, old.tm, old.jm, old.spmc, old.ggxh);
END;
CREATE TRIGGER spxx_runs_update AFTER UPDATE OF id, tm, jm, spmc, ggxh ON spxx BEGIN
    INSERT INTO spxx_runs (spxx_runs, rowid, id, tm, jm, spmc, ggxh)
        VALUES ('delete', old.rowid, old.id, old.tm, old.jm, old.spmc, old.ggxh);
    INSERT INTO spxx_runs (rowid, id, tm, jm, spmc, ggxh) VALUES (new.rowid, new.id, new.tm, new.jm, new.spmc, new.ggxh);
END;
