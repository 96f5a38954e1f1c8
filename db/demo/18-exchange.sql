-- Outside-system files: an invented fiscal printer of the demo company with its box, and the
-- companies' default AIDF for forms that carry none.
INSERT IGNORE INTO qbx.GlobusImpressoraFiscal (Serial, Caixa) VALUES
    ('DM990000000000000001', '0001'),
    ('DM990000000000000002', '0002');
INSERT IGNORE INTO qbx.GlobusEmpresaAIDF (Empresa_Codigo, NumeroAIDF) VALUES
    ('00001', '01'), ('00002', '03'), ('00016', '05'), ('00053', '09');
