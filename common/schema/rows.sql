-- Rows a new shop database holds.
INSERT INTO czy (id, mc, mm, pos, gz) VALUES ('01', '系统管理员', '', 0, 0);
